#include "PropertyGrid/KTPropertyForms.h"

#include "KTWidget/KTCustomDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Tessaly {

namespace {

const char* const kIconOff = ":/Tessalyne/Resources/Property/property_icon_adjust1_off.png";
const char* const kIconOn = ":/Tessalyne/Resources/Property/property_icon_adjust_on.png";

void Prepare(QWidget* widget, const char* name, int width, int height)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QLatin1String(name));
    widget->resize(width, height);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    widget->setAutoFillBackground(true);
    widget->setWindowTitle(QCoreApplication::translate(name, name));
}

template<typename L> L* MakeLayout(const char* name, int left = 0, int top = 0, int right = 0, int bottom = 0)
{
    auto* layout = new L();
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMinimumSize(15, 25);
    label->setMaximumSize(16777215, 25);
    return label;
}

QLabel* MakeIcon(QWidget* parent, const char* name, const char* image)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(19, 19);
    label->setAutoFillBackground(true);
    label->setLineWidth(0);
    label->setPixmap(QPixmap(QLatin1String(image)));
    label->setScaledContents(true);
    return label;
}

QSpacerItem* Spacer(int width = 40)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSlider* MakeSlider(QWidget* parent, const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    slider->setMinimumSize(0, 22);
    slider->setMaximumSize(16777215, 22);
    slider->setFocusPolicy(Qt::ClickFocus);
    slider->setAutoFillBackground(true);
    return slider;
}

// A raised frame filling the widget, holding one row: the label, then a stretch before the field.
void MakeFramedRow(QWidget* widget, QVBoxLayout*& baseLayout, QFrame*& frame, QHBoxLayout*& row, QLabel*& label)
{
    baseLayout = MakeLayout<QVBoxLayout>("baseLayout");
    widget->setLayout(baseLayout);
    frame = new QFrame(widget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    baseLayout->addWidget(frame);
    auto* inner = MakeLayout<QVBoxLayout>("verticalLayout_2");
    frame->setLayout(inner);
    row = MakeLayout<QHBoxLayout>("horizontalLayout");
    inner->addLayout(row);
    label = MakeLabel(frame, "label");
    row->addWidget(label);
    row->addItem(Spacer());
}

QSpinBox* MakeSpinBox(QWidget* parent, const char* name, int width)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setFixedSize(width, 22);
    spin->setFocusPolicy(Qt::ClickFocus);
    spin->setKeyboardTracking(false);
    return spin;
}

} // namespace

void Ui_KTSpinSlider::setupUi(QWidget* widget)
{
    Prepare(widget, "KTSpinSlider", 131, 75);
    baseLayout = MakeLayout<QVBoxLayout>("baseLayout");
    widget->setLayout(baseLayout);
    propertyLayout = MakeLayout<QHBoxLayout>("propertyLayout", 0, -1, -1, -1);
    baseLayout->addLayout(propertyLayout);
    label = MakeLabel(widget, "label");
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setMinimumSize(3, 25);
    propertyLayout->addWidget(label);
    propertyLayout->addItem(Spacer());
    verticalLayout = MakeLayout<QVBoxLayout>("verticalLayout", 0, -1, 6, -1);
    propertyLayout->addLayout(verticalLayout);
    horizontalLayout = MakeLayout<QHBoxLayout>("horizontalLayout", 0, -1, 0, -1);
    verticalLayout->addLayout(horizontalLayout);
    spinBox = MakeSpinBox(widget, "spinBox", 81);
    spinBox->setMouseTracking(true);
    horizontalLayout->addWidget(spinBox);
    auto* icons = MakeLayout<QVBoxLayout>("verticalLayout_4", -1, -1, 0, -1);
    horizontalLayout->addLayout(icons);
    labelNone = MakeIcon(widget, "labelNone", kIconOff);
    labelModif = MakeIcon(widget, "labelModif", kIconOn);
    icons->addWidget(labelNone);
    icons->addWidget(labelModif);
    auto* sliderLayout = MakeLayout<QVBoxLayout>("verticalLayout_3");
    verticalLayout->addLayout(sliderLayout);
    hSlider = MakeSlider(widget, "hSlider");
    sliderLayout->addWidget(hSlider);
}

void Ui_KTCheckbox::setupUi(QWidget* widget)
{
    Prepare(widget, "KTCheckbox", 123, 27);
    baseLayout = MakeLayout<QVBoxLayout>("baseLayout");
    widget->setLayout(baseLayout);
    horizontalLayout = MakeLayout<QHBoxLayout>("horizontalLayout");
    baseLayout->addLayout(horizontalLayout);
    label = MakeLabel(widget, "label");
    label->setTextFormat(Qt::PlainText);
    horizontalLayout->addWidget(label);
    horizontalLayout->addItem(Spacer());
    checkBox = new QCheckBox(widget);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    checkBox->setFixedSize(106, 25);
    checkBox->setIconSize(QSize(13, 13));
    checkBox->setText(QCoreApplication::translate("KTCheckbox", "OFF"));
    horizontalLayout->addWidget(checkBox);
}

void Ui_KTComboBox::setupUi(QWidget* widget)
{
    Prepare(widget, "KTComboBox", 148, 27);
    widget->setWindowTitle(QCoreApplication::translate("KTComboBox", "Form"));
    baseLayout = MakeLayout<QVBoxLayout>("baseLayout");
    widget->setLayout(baseLayout);
    horizontalLayout = MakeLayout<QHBoxLayout>("horizontalLayout");
    baseLayout->addLayout(horizontalLayout);
    label = MakeLabel(widget, "label");
    horizontalLayout->addWidget(label);
    horizontalLayout->addItem(Spacer(17));
    comboBox = new QComboBox(widget);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setFixedSize(106, 25);
    comboBox->setFocusPolicy(Qt::ClickFocus);
    horizontalLayout->addWidget(comboBox);
}

void Ui_KTDoubleSpinbox::setupUi(QWidget* widget)
{
    Prepare(widget, "KTDoubleSpinbox", 127, 44);
    widget->setMouseTracking(true);
    MakeFramedRow(widget, baseLayout, frame, horizontalLayout, label);
    doubleSpinBox = new KTCustomDoubleSpinBox(frame);
    doubleSpinBox->setObjectName(QStringLiteral("doubleSpinBox"));
    doubleSpinBox->setFixedSize(83, 22);
    doubleSpinBox->setMouseTracking(true);
    doubleSpinBox->setFocusPolicy(Qt::ClickFocus);
    doubleSpinBox->setKeyboardTracking(false);
    horizontalLayout->addWidget(doubleSpinBox);
    auto* icons = MakeLayout<QVBoxLayout>("verticalLayout", -1, -1, 4, -1);
    horizontalLayout->addLayout(icons);
    lbNone = MakeIcon(frame, "lbNone", kIconOff);
    lbEdit = MakeIcon(frame, "lbEdit", kIconOn);
    icons->addWidget(lbNone);
    icons->addWidget(lbEdit);
}

void Ui_KTSpinbox::setupUi(QWidget* widget)
{
    Prepare(widget, "KTSpinbox", 127, 45);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    MakeFramedRow(widget, baseLayout, frame, horizontalLayout, label);
    spinBox = MakeSpinBox(frame, "spinBox", 83);
    horizontalLayout->addWidget(spinBox);
    auto* icons = MakeLayout<QVBoxLayout>("verticalLayout", -1, -1, 4, -1);
    horizontalLayout->addLayout(icons);
    lbNone = MakeIcon(frame, "lbNone", kIconOff);
    lbEdit = MakeIcon(frame, "lbEdit", kIconOn);
    icons->addWidget(lbNone);
    icons->addWidget(lbEdit);
}

void Ui_KTDoubleSpinSlider::setupUi(QWidget* widget)
{
    Prepare(widget, "KTDoubleSpinSlider", 131, 75);
    baseLayout = MakeLayout<QVBoxLayout>("baseLayout");
    widget->setLayout(baseLayout);
    auto* top = MakeLayout<QHBoxLayout>("horizontalLayout");
    baseLayout->addLayout(top);
    lbOpen = MakeIcon(widget, "lbOpen", ":/Tessalyne/Resources/Property/property_icon_close.png");
    lbClose = MakeIcon(widget, "lbClose", ":/Tessalyne/Resources/Property/property_icon_open.png");
    top->addWidget(lbOpen);
    top->addWidget(lbClose);
    lbPropertyName = MakeLabel(widget, "lbPropertyName");
    top->addWidget(lbPropertyName);
    top->addItem(Spacer());
    spinBox = MakeSpinBox(widget, "spinBox", 81);
    spinBox->setMaximum(100);
    top->addWidget(spinBox);
    auto* icons = MakeLayout<QVBoxLayout>("verticalLayout_4", -1, -1, 6, -1);
    top->addLayout(icons);
    lbSliderNone = MakeIcon(widget, "lbSliderNone", kIconOff);
    lbSliderModif = MakeIcon(widget, "lbSliderModif", kIconOn);
    icons->addWidget(lbSliderNone);
    icons->addWidget(lbSliderModif);
    hSlider = MakeSlider(widget, "hSlider");
    baseLayout->addWidget(hSlider);
    frameReal = new QFrame(widget);
    frameReal->setObjectName(QStringLiteral("frameReal"));
    baseLayout->addWidget(frameReal);
    auto* real = MakeLayout<QHBoxLayout>("horizontalLayout_real");
    frameReal->setLayout(real);
    lbPropertyScale = new QLabel(frameReal);
    lbPropertyScale->setObjectName(QStringLiteral("lbPropertyScale"));
    real->addWidget(lbPropertyScale);
    real->addItem(Spacer());
    lineReal = new QLineEdit(frameReal);
    lineReal->setObjectName(QStringLiteral("lineReal"));
    lineReal->setFixedSize(81, 22);
    lineReal->setFocusPolicy(Qt::ClickFocus);
    real->addWidget(lineReal);
    auto* realIcons = MakeLayout<QVBoxLayout>("verticalLayout_6");
    real->addLayout(realIcons);
    lbRealNone = MakeIcon(frameReal, "lbRealNone", kIconOff);
    lbRealModif = MakeIcon(frameReal, "lbRealModif", kIconOn);
    realIcons->addWidget(lbRealNone);
    realIcons->addWidget(lbRealModif);
}

} // namespace Tessaly
