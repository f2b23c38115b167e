#include "Dialog/DialogGraphicOption.h"

#include "Common/AppInfo.h"
#include "GuiBase/TitleBar.h"
#include "KTWidget/KTOutterFrame.h"
#include "KTWidget/KTSubFrame.h"
#include "Renderer/GraphicOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace Tessaly {

namespace {

// Stored anti-aliasing id -> sample count; any other id draws without multisampling.
constexpr int kSampleCounts[] = { 0, 2, 4, 8, 16, 32 };
constexpr int kDefaultSamplesId = 2;

int sampleCountForId(int id)
{
    if (id < 0 || id >= static_cast<int>(std::size(kSampleCounts)))
        return 0;
    return kSampleCounts[id];
}

QSettings openSection()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Graphic Option"));
}

QPushButton* dialogButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(73, 29);
    button->setIcon(QIcon(QLatin1String(icon)));
    return button;
}

} // namespace

void Ui_DialogGraphicOption::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DialogGraphicOption"));
    dialog->resize(335, 277);
    dialog->setSizeGripEnabled(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    frame_Outter = new KTOutterFrame(dialog);
    frame_Outter->setFrameShape(QFrame::StyledPanel);
    frame_Outter->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(frame_Outter);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    ViewShadow = new QCheckBox(frame_Outter);
    ViewShadow->setObjectName(QStringLiteral("ViewShadow"));
    ViewShadow->setChecked(true);
    verticalLayout->addWidget(ViewShadow);
    UseShader = new QCheckBox(frame_Outter);
    UseShader->setObjectName(QStringLiteral("UseShader"));
    UseShader->setChecked(true);
    verticalLayout->addWidget(UseShader);
    UseVBOs = new QCheckBox(frame_Outter);
    UseVBOs->setObjectName(QStringLiteral("UseVBOs"));
    UseVBOs->setChecked(true);
    verticalLayout->addWidget(UseVBOs);

    headingLayout = new QHBoxLayout();
    headingLayout->setObjectName(QStringLiteral("headingLayout"));
    label = new QLabel(frame_Outter);
    label->setObjectName(QStringLiteral("label"));
    label->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Popup/pop_icon_titlename.png")));
    headingLayout->addWidget(label);
    label_2 = new QLabel(frame_Outter);
    label_2->setObjectName(QStringLiteral("label_2"));
    QFont headingFont;
    headingFont.setPointSize(9);
    headingFont.setBold(true);
    label_2->setFont(headingFont);
    headingLayout->addWidget(label_2);
    headingLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(headingLayout);

    frame_Sub = new KTSubFrame(frame_Outter);
    frame_Sub->setFrameShape(QFrame::StyledPanel);
    frame_Sub->setFrameShadow(QFrame::Raised);
    radioLayout = new QHBoxLayout(frame_Sub);
    radioLayout->setObjectName(QStringLiteral("radioLayout"));
    const struct
    {
        QRadioButton* Ui_DialogGraphicOption::*member;
        const char* name;
    } radios[] = {
        { &Ui_DialogGraphicOption::OffButton, "OffButton" },
        { &Ui_DialogGraphicOption::XTwoButton, "XTwoButton" },
        { &Ui_DialogGraphicOption::XFourButton, "XFourButton" },
        { &Ui_DialogGraphicOption::XEightButton, "XEightButton" },
        { &Ui_DialogGraphicOption::XSixTeenButton, "XSixTeenButton" },
        { &Ui_DialogGraphicOption::XThirtyTwoButton, "XThirtyTwoButton" },
    };
    for (const auto& radio : radios) {
        auto* button = new QRadioButton(frame_Sub);
        button->setObjectName(QLatin1String(radio.name));
        radioLayout->addWidget(button);
        this->*radio.member = button;
    }
    XThirtyTwoButton->setChecked(true);
    verticalLayout->addWidget(frame_Sub);
    gridLayout->addWidget(frame_Outter, 0, 0);

    turnOffLayout = new QHBoxLayout();
    turnOffLayout->setObjectName(QStringLiteral("turnOffLayout"));
    turnOffLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    TurnOffOption = new QCheckBox(dialog);
    TurnOffOption->setObjectName(QStringLiteral("TurnOffOption"));
    turnOffLayout->addWidget(TurnOffOption);
    gridLayout->addLayout(turnOffLayout, 1, 0);

    buttonLayout = new QHBoxLayout();
    buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    okButton = dialogButton(dialog, "okButton", ":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_ok_none.png");
    buttonLayout->addWidget(okButton);
    cancelButton = dialogButton(dialog, "cancelButton", ":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_cancel_none.png");
    buttonLayout->addWidget(cancelButton);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(buttonLayout, 2, 0);

    retranslateUi(dialog);
}

void Ui_DialogGraphicOption::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("DialogGraphicOption", text);
    };
    dialog->setWindowTitle(tr("Graphic Options"));
    ViewShadow->setText(tr("Show Shadow"));
    UseShader->setText(tr("Use Shader"));
    UseVBOs->setText(tr("Use VBOs"));
    label->setText(QString());
    label_2->setText(tr("Antialiasing"));
    OffButton->setText(tr("Off"));
    XTwoButton->setText(tr("X2"));
    XFourButton->setText(tr("X4"));
    XEightButton->setText(tr("X8"));
    XSixTeenButton->setText(tr("X16"));
    XThirtyTwoButton->setText(tr("X32"));
    TurnOffOption->setText(tr("Don't show again"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("CANCEL"));
}

DialogGraphicOption::DialogGraphicOption(QWidget*)
    : KTDialog(nullptr)
{
    setupUi(this);
    antiAliasingGroup = new QButtonGroup(this);
    QRadioButton* const radios[]
        = { OffButton, XTwoButton, XFourButton, XEightButton, XSixTeenButton, XThirtyTwoButton };
    for (int id = 0; id < static_cast<int>(std::size(radios)); ++id)
        antiAliasingGroup->addButton(radios[id], id);
    OffButton->setChecked(true);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    titleBar = new TitleBar(this, windowTitle(), true, true);
    gridLayout->setMenuBar(titleBar);

    connect(UseShader, &QCheckBox::clicked, this, &DialogGraphicOption::OnUseShader);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(okButton, &QPushButton::clicked, this, &DialogGraphicOption::WriteSettings);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    WriteDefaultSettings();
}

void DialogGraphicOption::WriteDefaultSettings()
{
    QSettings settings = openSection();
    const std::pair<const char*, QVariant> defaults[] = {
        { "registryVersion", 1 },   { "viewShadow", true },           { "useShader", true },      { "useVBOs", true },
        { "turnOffOption", false }, { "samples", kDefaultSamplesId }, { "useNormalBump", false },
    };
    for (const auto& [key, value] : defaults)
        if (!settings.contains(QLatin1String(key)))
            settings.setValue(QLatin1String(key), value);
}

void DialogGraphicOption::ReadSettings()
{
    QSettings settings = openSection();
    // An absent key leaves the form as it is.
    const auto readBool = [&settings](const char* key, bool current) {
        return settings.contains(QLatin1String(key)) ? settings.value(QLatin1String(key)).toBool() : current;
    };
    const bool viewShadow = readBool("viewShadow", ViewShadow->isChecked());
    const bool useShader = readBool("useShader", UseShader->isChecked());
    const bool useVBOs = readBool("useVBOs", UseVBOs->isChecked());
    const bool turnOff = readBool("turnOffOption", TurnOffOption->isChecked());
    int samples = antiAliasingGroup->checkedId();
    if (settings.contains(QStringLiteral("samples"))) {
        bool ok = false;
        samples = settings.value(QStringLiteral("samples")).toInt(&ok);
        if (!ok)
            samples = 0;
    }
    const bool useNormalBump = readBool("useNormalBump", GraphicOptions::Instance().useNormalBump);

    if (samples < 0 || samples > 5)
        samples = 0;

    ViewShadow->setChecked(viewShadow);
    UseShader->setChecked(useShader);
    UseVBOs->setChecked(useVBOs);
    TurnOffOption->setChecked(turnOff);
    if (QAbstractButton* button = antiAliasingGroup->button(samples))
        button->setChecked(true);
    ViewShadow->setEnabled(UseShader->isChecked());

    UpdateGraphicOptions();
    GraphicOptions::Instance().useNormalBump = useNormalBump;
}

void DialogGraphicOption::WriteSettings()
{
    QSettings settings = openSection();
    settings.setValue(QStringLiteral("registryVersion"), 1);
    settings.setValue(QStringLiteral("viewShadow"), ViewShadow->isChecked());
    settings.setValue(QStringLiteral("useShader"), UseShader->isChecked());
    settings.setValue(QStringLiteral("useVBOs"), UseVBOs->isChecked());
    settings.setValue(QStringLiteral("samples"), std::max(antiAliasingGroup->checkedId(), 0));
    settings.setValue(QStringLiteral("turnOffOption"), TurnOffOption->isChecked());
    UpdateGraphicOptions();
}

void DialogGraphicOption::OnUseShader()
{
    ViewShadow->setEnabled(UseShader->isChecked());
}

void DialogGraphicOption::UpdateGraphicOptions()
{
    GraphicOptions& options = GraphicOptions::Instance();
    // The checked state counts: a disabled but checked shadow box still asks for shadows.
    options.viewShadow = ViewShadow->isChecked();
    options.useShader = UseShader->isChecked();
    options.useVBOs = UseVBOs->isChecked();
    options.samples = sampleCountForId(antiAliasingGroup->checkedId());
    options.turnOffOption = TurnOffOption->isChecked();
}

} // namespace Tessaly
