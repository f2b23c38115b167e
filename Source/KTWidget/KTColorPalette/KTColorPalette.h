#pragma once
// The program's modal colour chooser. A caller hands in its colour, may preview every colour the
// user tries through ColorChanged, runs exec() and on OK reads the current colour entry.

#include "KTWidget/KTColorSwatchPalette/KTColorSwatchFile.h"
#include "KTWidget/KTDialog.h"

#include <QColor>
#include <QSize>
#include <vector>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QDialogButtonBox;

namespace Tessaly {

class KTColorLuminancePicker;
class KTColorPaletteColorView;
class KTColorPicker;
class KTColorSwatchPaletteFrame;
class KTCustomColorPalette;
class KTPushButton;
class KTSpoidColorPicker;
class TitleBar;

// Which channel the channel strip shows; the colour field shows the other two.
enum PickerChannel : int {
    PickerHue = 0,
    PickerSaturation = 1,
    PickerValue = 2,
    PickerRed = 3,
    PickerGreen = 4,
    PickerBlue = 5,
};

class KTColorPalette : public KTDialog
{
    Q_OBJECT

public:
    KTColorPalette(QWidget* parent, QColor color);
    ~KTColorPalette() override;

    // The one road by which the current colour changes; every view follows it.
    void SetCurrentColor(const QColor& color, const QString& name);
    const ColorSwatchEntry& CurrentEntry() const { return *currentEntry; }
    QColor CurrentColor() const { return currentEntry->color; }
    // Clears the selected mark of every entry and restyles the chips that show them.
    void DeselectAllColors();
    // Writes the custom colours as "Custom_Palette.aco" in the custom palette folder, asking for
    // another folder while writing fails; false when the user gave up.
    bool SaveCustomPalette();
    void ReleaseColorLists();
    // The folder of "Custom_Palette.aco": the stored one, else the per-user palette folder.
    static QString CustomPaletteFolder();

    ColorSwatchList customColors;
    std::vector<ColorSwatchList> swatchLists;
    KTColorPicker* colorField = nullptr;
    KTColorLuminancePicker* channelStrip = nullptr;
    KTColorPaletteColorView* numericView = nullptr;
    KTCustomColorPalette* customPalette = nullptr;
    KTSpoidColorPicker* eyedropper = nullptr;
    KTColorSwatchPaletteFrame* swatchLibrary = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QHBoxLayout* rowLayout = nullptr;
    QVBoxLayout* frameLayout = nullptr;
    QHBoxLayout* stripLayout = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* spoidButton = nullptr;
    KTPushButton* libraryToggle = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    TitleBar* titleBar = nullptr;
    QSize storedSize = QSize(-1, -1);
    ColorSwatchEntry* currentEntry = nullptr;
    bool chipDragging = false;
    QFrame* outerFrame = nullptr;
    int selectedChannel = PickerHue;

signals:
    void ColorChanged(QColor color);

private slots:
    void OnSpoidButtonClick(bool checked);
    void OnSwatchButtonClick(bool checked);
    void OnOKButtonClicked();
    void OnCancelButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Finish(bool accepted);
};

} // namespace Tessaly
