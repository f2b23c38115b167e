#pragma once
// The palette dialog's numbers: new and old colour side by side, the channel choice, RGB, HSV and
// CMYK spin boxes and the six-digit hex code. Every edit becomes the dialog's current colour, and
// every change of that colour rewrites all values.

#include <QWidget>

class KTColorShow;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace Tessaly {

class KTColorLabel;
class KTColorPalette;

class KTColorPaletteColorView : public QWidget
{
    Q_OBJECT

public:
    explicit KTColorPaletteColorView(KTColorPalette* parent);

    void SetColor(const QColor& color);
    void ConnectSignals();
    void DisconnectSignals();
    void ApplyColorCode();
    static QString ByteToHex(int value);
    static int HexToInt(const QString& text);

    KTColorPalette* dialog = nullptr;
    int red = 0, green = 0, blue = 0;
    int hue = 0, saturation = 0, value = 0;
    int cyan = 0, magenta = 0, yellow = 0, black = 0;
    QString codeText;
    KTColorShow* newColorSwatch = nullptr;
    KTColorLabel* oldColorSwatch = nullptr;
    QRadioButton* radioRed = nullptr;
    QRadioButton* radioGreen = nullptr;
    QRadioButton* radioBlue = nullptr;
    QRadioButton* radioHue = nullptr;
    QRadioButton* radioSat = nullptr;
    QRadioButton* radioVal = nullptr;
    QSpinBox* spRed = nullptr;
    QSpinBox* spGreen = nullptr;
    QSpinBox* spBlue = nullptr;
    QSpinBox* spHue = nullptr;
    QSpinBox* spSat = nullptr;
    QSpinBox* spVal = nullptr;
    QSpinBox* spCyan = nullptr;
    QSpinBox* spMagenta = nullptr;
    QSpinBox* spYellow = nullptr;
    QSpinBox* spBlack = nullptr;
    QLineEdit* codeField = nullptr;
    QGridLayout* outerGrid = nullptr;
    QGridLayout* swatchGrid = nullptr;

private slots:
    void OnChangedValue_RGB();
    void OnChangedValue_HSV();
    void OnChangedValue_CMYK();
    void OnChangedText_ColorCode(const QString& text);
    void OnChangedRadioButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitView();
    void UpdateSpinBoxes();
    void UpdateColorCode();
    void Send(const QColor& color);
    QList<QMetaObject::Connection> connections;
};

} // namespace Tessaly
