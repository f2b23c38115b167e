#include "KTWidget/KTColorPalette/KTColorPaletteColorView.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/KTMessage.h"
#include "KTWidget/KTColorPalette/KTColorPalette.h"
#include "KTWidget/KTColorPalette/KTColorShow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace Tessaly {

namespace {

int ToPercent(int v)
{
    const float part = float(v) / 255.0f * 100.0f;
    return int(double(part) + 0.5);
}

int FromPercent(int percent)
{
    return int(float(percent) / 100.0f * 255.0f);
}

} // namespace

KTColorPaletteColorView::KTColorPaletteColorView(KTColorPalette* parent)
    : QWidget(parent)
    , dialog(qobject_cast<KTColorPalette*>(parent))
{
    InitView();
    KT_ASSERT(dialog != nullptr);
    if (dialog)
        oldColorSwatch->color = dialog->CurrentColor();
    oldColorSwatch->update();
    for (QSpinBox* box : findChildren<QSpinBox*>())
        box->setContextMenuPolicy(Qt::NoContextMenu);
}

void KTColorPaletteColorView::InitView()
{
    outerGrid = new QGridLayout(this);
    outerGrid->setSpacing(0);
    outerGrid->setContentsMargins(0, 0, 0, 0);
    outerGrid->setAlignment(Qt::AlignLeft);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("colorViewerBackGroundWidget"));
    background->setFixedSize(45, 75);
    background->setStyleSheet(QStringLiteral("background: %1").arg(g_colorAndStyleSheet.KT_BORDER_BASE_NORMAL_COLOR));
    swatchGrid = new QGridLayout(background);
    swatchGrid->setSpacing(1);
    swatchGrid->setContentsMargins(1, 1, 1, 1);
    newColorSwatch = new KTColorShow(background);
    newColorSwatch->setObjectName(QStringLiteral("ColorShow"));
    newColorSwatch->setMinimumSize(43, 36);
    newColorSwatch->setContentsMargins(0, 0, 0, 0);
    oldColorSwatch = new KTColorLabel(this);
    oldColorSwatch->setObjectName(QStringLiteral("colorLabel"));
    oldColorSwatch->setMinimumSize(43, 36);
    oldColorSwatch->setContentsMargins(0, 0, 0, 0);
    swatchGrid->addWidget(newColorSwatch, 0, 0, 2, 2);
    swatchGrid->addWidget(oldColorSwatch, 2, 0, 2, 2);

    auto dummy = [this](const char* name, QSizePolicy::Policy horizontal, int width, bool fixed) {
        auto* w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        w->setSizePolicy(horizontal, QSizePolicy::Fixed);
        if (fixed)
            w->setFixedWidth(width);
        else
            w->setMinimumWidth(width);
        return w;
    };
    QWidget* dummy1 = dummy("ColorPaletteDummyWidget", QSizePolicy::Fixed, 25, true);
    QWidget* dummy2 = dummy("ColorPaletteDummyWidget2", QSizePolicy::MinimumExpanding, 20, false);
    QWidget* dummy3 = dummy("ColorPaletteDummyWidget3", QSizePolicy::MinimumExpanding, 20, false);
    QWidget* dummy4 = dummy("ColorPaletteDummyWidget4", QSizePolicy::MinimumExpanding, 19, false);

    auto* group = new QButtonGroup(this);
    auto radio = [this, group](const char* name, const char* text) {
        auto* r = new QRadioButton(QLatin1String(text), this);
        r->setObjectName(QLatin1String(name));
        r->setFixedWidth(35);
        group->addButton(r);
        return r;
    };
    radioRed = radio("RadioRed", "R");
    radioGreen = radio("RadioGreen", "G");
    radioBlue = radio("RadioBlue", "B");
    radioHue = radio("RadioHue", "H");
    radioSat = radio("RadioSat", "S");
    radioVal = radio("RadioVal", "V");
    auto spin = [this](const char* name, int maximum, int start) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, maximum);
        s->setValue(start);
        s->setSingleStep(1);
        s->setFixedSize(38, 17);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setContextMenuPolicy(Qt::NoContextMenu);
        return s;
    };
    spRed = spin("Sp_Red", 255, 255);
    spGreen = spin("Sp_Green", 255, 255);
    spBlue = spin("Sp_Blue", 255, 255);
    spHue = spin("Sp_Hue", 360, 0);
    spSat = spin("Sp_Sat", 100, 0);
    spVal = spin("Sp_Val", 100, 100);
    spCyan = spin("Sp_Cyan", 100, 0);
    spMagenta = spin("Sp_Magenta", 100, 0);
    spYellow = spin("Sp_Yellow", 100, 0);
    spBlack = spin("Sp_Black", 100, 0);
    auto label = [this](const QString& text, bool unit) {
        auto* l = new QLabel(text, this);
        l->setFixedSize(17, 17);
        if (unit)
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    auto* codeLabel = new QLabel(QStringLiteral(" #"), this);
    codeLabel->setFixedWidth(17);
    codeField = new QLineEdit(this);
    codeField->setFixedSize(56, 17);
    codeField->setMaxLength(6);
    codeField->setContextMenuPolicy(Qt::NoContextMenu);

    outerGrid->addWidget(background, 0, 0, 3, 2);
    outerGrid->addWidget(dummy1, 0, 2, 4, 1);
    outerGrid->addWidget(radioRed, 0, 3, 1, 2);
    outerGrid->addWidget(radioGreen, 1, 3, 1, 2);
    outerGrid->addWidget(radioBlue, 2, 3, 1, 2);
    outerGrid->addWidget(spRed, 0, 5, 1, 2);
    outerGrid->addWidget(spGreen, 1, 5, 1, 2);
    outerGrid->addWidget(spBlue, 2, 5, 1, 2);
    outerGrid->addWidget(codeLabel, 3, 3, 1, 1);
    outerGrid->addWidget(codeField, 3, 4, 1, 3);
    outerGrid->addWidget(dummy2, 0, 7, 4, 1);
    outerGrid->addWidget(radioHue, 0, 8, 1, 2);
    outerGrid->addWidget(radioSat, 1, 8, 1, 2);
    outerGrid->addWidget(radioVal, 2, 8, 1, 2);
    outerGrid->addWidget(spHue, 0, 10, 1, 2);
    outerGrid->addWidget(spSat, 1, 10, 1, 2);
    outerGrid->addWidget(spVal, 2, 10, 1, 2);
    outerGrid->addWidget(label(QStringLiteral(" o"), true), 0, 12, 1, 1);
    outerGrid->addWidget(label(QStringLiteral(" %"), true), 1, 12, 1, 1);
    outerGrid->addWidget(label(QStringLiteral(" %"), true), 2, 12, 1, 1);
    outerGrid->addWidget(dummy3, 0, 13, 4, 1);
    const char* letters[] = { "C", "M", "Y", "K" };
    QSpinBox* inks[] = { spCyan, spMagenta, spYellow, spBlack };
    for (int row = 0; row < 4; ++row) {
        outerGrid->addWidget(label(QLatin1String(letters[row]), false), row, 14, 1, 1);
        outerGrid->addWidget(inks[row], row, 15, 1, 2);
        outerGrid->addWidget(label(QStringLiteral(" %"), true), row, 17, 1, 1);
    }
    outerGrid->addWidget(dummy4, 0, 18, 4, 1);

    red = green = blue = hue = saturation = value = cyan = magenta = yellow = black = 0;
    codeText.clear();
    radioHue->setChecked(true);
    ConnectSignals();
    for (QSpinBox* box : findChildren<QSpinBox*>())
        box->installEventFilter(this);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(this);
}

void KTColorPaletteColorView::ConnectSignals()
{
    DisconnectSignals();
    for (QSpinBox* box : { spRed, spGreen, spBlue })
        connections << connect(box, &QSpinBox::valueChanged, this, &KTColorPaletteColorView::OnChangedValue_RGB);
    for (QSpinBox* box : { spHue, spSat, spVal })
        connections << connect(box, &QSpinBox::valueChanged, this, &KTColorPaletteColorView::OnChangedValue_HSV);
    for (QSpinBox* box : { spCyan, spMagenta, spYellow, spBlack })
        connections << connect(box, &QSpinBox::valueChanged, this, &KTColorPaletteColorView::OnChangedValue_CMYK);
    connections << connect(codeField, &QLineEdit::textChanged, this, &KTColorPaletteColorView::OnChangedText_ColorCode);
    for (QRadioButton* r : { radioRed, radioGreen, radioBlue, radioHue, radioSat, radioVal })
        connections << connect(r, &QRadioButton::clicked, this, &KTColorPaletteColorView::OnChangedRadioButton);
}

void KTColorPaletteColorView::DisconnectSignals()
{
    for (const QMetaObject::Connection& c : connections)
        disconnect(c);
    connections.clear();
}

void KTColorPaletteColorView::SetColor(const QColor& color)
{
    DisconnectSignals();
    red = color.red();
    green = color.green();
    blue = color.blue();
    hue = std::max(color.hsvHue(), 0);
    saturation = color.hsvSaturation();
    value = color.value();
    cyan = color.cyan();
    magenta = color.magenta();
    yellow = color.yellow();
    black = color.black();
    UpdateSpinBoxes();
    UpdateColorCode();
    ConnectSignals();
    newColorSwatch->color = color;
    newColorSwatch->update();
}

void KTColorPaletteColorView::UpdateSpinBoxes()
{
    spRed->setValue(red);
    spGreen->setValue(green);
    spBlue->setValue(blue);
    spHue->setValue(hue);
    spSat->setValue(ToPercent(saturation));
    spVal->setValue(ToPercent(value));
    spCyan->setValue(ToPercent(cyan));
    spMagenta->setValue(ToPercent(magenta));
    spYellow->setValue(ToPercent(yellow));
    spBlack->setValue(ToPercent(black));
}

void KTColorPaletteColorView::UpdateColorCode()
{
    codeText = ByteToHex(red) + ByteToHex(green) + ByteToHex(blue);
    codeField->setText(codeText);
}

void KTColorPaletteColorView::Send(const QColor& color)
{
    if (dialog)
        dialog->SetCurrentColor(color, QString());
}

void KTColorPaletteColorView::OnChangedValue_RGB()
{
    red = spRed->value();
    green = spGreen->value();
    blue = spBlue->value();
    Send(QColor(red, green, blue));
}

void KTColorPaletteColorView::OnChangedValue_HSV()
{
    hue = spHue->value();
    saturation = FromPercent(spSat->value());
    value = FromPercent(spVal->value());
    Send(QColor::fromHsv(hue % 360, saturation, value));
}

void KTColorPaletteColorView::OnChangedValue_CMYK()
{
    cyan = FromPercent(spCyan->value());
    magenta = FromPercent(spMagenta->value());
    yellow = FromPercent(spYellow->value());
    black = FromPercent(spBlack->value());
    Send(QColor::fromCmyk(cyan, magenta, yellow, black));
}

void KTColorPaletteColorView::OnChangedText_ColorCode(const QString& text)
{
    static const QRegularExpression code(QStringLiteral("\\A[0-9A-Fa-f]{6,6}\\z"));
    if (code.match(text).hasMatch())
        ApplyColorCode();
    else if (text.size() == 6)
        UpdateColorCode();
}

void KTColorPaletteColorView::ApplyColorCode()
{
    const QString text = codeField->text();
    red = HexToInt(text.mid(0, 2));
    green = HexToInt(text.mid(2, 2));
    blue = HexToInt(text.mid(4, 2));
    Send(QColor(red, green, blue));
}

void KTColorPaletteColorView::OnChangedRadioButton()
{
    const QString name = sender() ? sender()->objectName() : QString();
    const struct
    {
        const char* name;
        int channel;
    } channels[] = { { "RadioHue", PickerHue }, { "RadioSat", PickerSaturation }, { "RadioVal", PickerValue },
                     { "RadioRed", PickerRed }, { "RadioGreen", PickerGreen },    { "RadioBlue", PickerBlue } };
    for (const auto& c : channels)
        if (name == QLatin1String(c.name) && dialog)
            dialog->selectedChannel = c.channel;
    if (dialog)
        Send(dialog->CurrentColor());
}

QString KTColorPaletteColorView::ByteToHex(int v)
{
    static const char digits[] = "0123456789ABCDEF";
    v = std::clamp(v, 0, 255);
    return QString(QLatin1Char(digits[v / 16])) + QLatin1Char(digits[v % 16]);
}

int KTColorPaletteColorView::HexToInt(const QString& text)
{
    int result = 0;
    for (QChar ch : text) {
        const int digit = QString(ch).toInt(nullptr, 16);
        result = result * 16 + digit;
    }
    return result;
}

bool KTColorPaletteColorView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* box = qobject_cast<QSpinBox*>(watched)) {
            box->selectAll();
            return true;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            if (auto* box = qobject_cast<QSpinBox*>(edit->parentWidget()))
                box->selectAll();
            else
                edit->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Tessaly
