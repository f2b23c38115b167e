#pragma once
// A labelled colour swatch of the property grid; pressing the swatch opens the colour palette
// dialog, and every colour tried there reaches the field at once.

#include <QColor>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Tessaly {

class KTColorPalette;

using ColorType = int;

class KTEditColor : public QWidget
{
    Q_OBJECT

public:
    KTEditColor(QString title, QWidget* parent);
    KTEditColor(QString title, int colorType, QWidget* parent);
    ~KTEditColor() override;

    // Shows the colour fully opaque; an invalid colour changes nothing.
    void SetColor(QColor colour);

    QGridLayout* baseLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lbColorName = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* lbNormal = nullptr;

    int paletteAccepted = 0;
    KTColorPalette* paletteDialog = nullptr;
    QColor colorBeforeEdit;
    QColor currentColor;
    ColorType colorType = 0;

signals:
    void colorChanged(QColor color);
    void ColorSubItemShow(bool bShow);
    void ShowPalette(ColorType type);
    void HidePalette(ColorType type);

private slots:
    void OnPushToolButton() { }
    virtual void OnDoubleClicked(QColor color);

public slots:
    virtual void OnChangedColor(QColor colour);
    virtual void OnChangeColorSpectrum(QColor color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupUi(const QString& title);
};

} // namespace Tessaly
