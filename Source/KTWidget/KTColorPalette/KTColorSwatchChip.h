#pragma once
// One colour of a palette in the colour palette dialog: a square of the colour, optionally its name.
// Pressing it makes its colour the dialog's; it can be dragged, and the custom palette's chips take
// drops and let the user rename their colour in place.

#include <QPoint>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace Tessaly {

class KTColorPalette;
struct ColorSwatchEntry;

class KTColorSwatchChip : public QWidget
{
    Q_OBJECT

public:
    enum Kind { CustomChip = 0, LibraryChip = 1 };

    KTColorSwatchChip(QWidget* owner, int index, float zoom, int nameWidth, int kind, const int& displayMode);

    void ApplyZoom(float zoom);
    void UpdateColorPixmap(float zoom);
    void UpdateName();
    ColorSwatchEntry* GetEntry() const;

    KTColorPalette* owner = nullptr;
    int kind = CustomChip;
    int displayMode = 0;
    int index = -1;
    bool nameEdited = false;
    QPoint pressPosition;
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* guideLine = nullptr;
    QLabel* colorLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameEditor = nullptr;
    bool pressed = false;

private slots:
    void OntextChanged(const QString& text);
    void OnreturnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetupUi();
    float PaletteZoom() const;
    float zoom = 1.0f;
};

} // namespace Tessaly
