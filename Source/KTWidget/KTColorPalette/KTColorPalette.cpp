#include "KTWidget/KTColorPalette/KTColorPalette.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/FileDialog.h"
#include "Common/KTMessage.h"
#include "GuiBase/TitleBar.h"
#include "KTWidget/KTColorPalette/KTColorPaletteColorView.h"
#include "KTWidget/KTColorPalette/KTColorPicker.h"
#include "KTWidget/KTColorPalette/KTCustomColorPalette.h"
#include "KTWidget/KTColorPalette/KTSpoidColorPicker.h"
#include "KTWidget/KTColorSwatchPalette/KTColorSwatchPaletteFrame.h"
#include "KTWidget/KTCustomDoubleSpinBox.h"
#include "KTWidget/KTDocking/KTPushButton.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace Tessaly {

namespace {

QSettings PaletteSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Palette"));
}

QString PerUserPaletteFolder()
{
    return GetAppDataFolder() + QStringLiteral("Palette/");
}

} // namespace

QString KTColorPalette::CustomPaletteFolder()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    const QString stored = settings.value(QStringLiteral("CustomPaletteFolderPath")).toString();
    return stored.isEmpty() ? PerUserPaletteFolder() : stored;
}

KTColorPalette::KTColorPalette(QWidget* parent, QColor color)
    : KTDialog(parent)
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    selectedChannel = PickerHue;
    setObjectName(QStringLiteral("KTColorPalette"));
    setWindowOpacity(1);
    setFocusPolicy(Qt::StrongFocus);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setSizeGripEnabled(true);
    setStyleSheet(QStringLiteral("QFrame#Frame_Outter {background: %1; border: 1px solid %2;}"
                                 "QWidget#ColorPaletteDummyWidget {background: transparent;}"
                                 "QLabel {font: %3; color: %4; background: transparent;}"
                                 "QSpinBox, QDoubleSpinBox, QLineEdit {font: %3; color: %5; background: %6;"
                                 "border: 1px solid; border-top-color: %7; border-left-color: %7; "
                                 "border-bottom-color: %8; border-right-color: %8;}"
                                 "QRadioButton {font: %3; color: %4; background: transparent;}"
                                 "QToolButton {background: transparent;}QDialog {background: %9; border: 1px solid %2;}"
                                 "QSizeGrip {background: transparent;}QToolTip {background-color: #FFFFDC;}")
                      .arg(theme.KT_BG_BASE_1DEPTH_COLOR, theme.KT_BORDER_BASE_NORMAL_COLOR,
                           theme.KT_FONT_BASE_NORMAL_SIZE, theme.KT_FONT_LIST_NORMAL_COLOR,
                           theme.KT_FONT_LIST_NORMAL_COLOR, theme.KT_BG_INPUTBOX_NORMAL_COLOR,
                           theme.KT_BORDER_TOP_1DEPTH_COLOR, theme.KT_BORDER_BOTTOM_1DEPTH_COLOR,
                           theme.KT_BG_BASE_2DEPTH_COLOR));
    // The current colour is always opaque, whatever the caller's alpha.
    currentEntry = new ColorSwatchEntry(0, color.red(), color.green(), color.blue(), 0, QString());
    storedSize = PaletteSettings().value(QStringLiteral("ColorPaletteSize"), QSize(764, 500)).toSize();

    mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(10);
    mainLayout->setContentsMargins(4, 4, 4, 10);
    rowLayout = new QHBoxLayout();
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setAlignment(Qt::AlignLeft);
    frameLayout = new QVBoxLayout();
    frameLayout->setSpacing(13);
    frameLayout->setContentsMargins(20, 20, 20, 20);
    stripLayout = new QHBoxLayout();
    stripLayout->setSpacing(25);
    stripLayout->setContentsMargins(0, 0, 0, 0);

    titleBar = new TitleBar(this, windowTitle(), false, false);
    if (titleBar->titleLabel)
        titleBar->titleLabel->setText(QStringLiteral("Color"));
    connect(titleBar, &TitleBar::XButtonClicked, this, &KTColorPalette::OnCancelButtonClicked);
    outerFrame = new QFrame(this);
    outerFrame->setObjectName(QStringLiteral("Frame_Outter"));
    outerFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    outerFrame->setFixedWidth(406);
    colorField = new KTColorPicker(this);
    colorField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    colorField->setFixedHeight(95);
    colorField->setFixedWidth(KTColorPicker::pictureWidth);
    channelStrip = new KTColorLuminancePicker(this);
    channelStrip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    channelStrip->setFixedHeight(30);
    channelStrip->setFixedWidth(294);
    numericView = new KTColorPaletteColorView(this);
    numericView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    customPalette = new KTCustomColorPalette(this);
    customPalette->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    customPalette->setMinimumHeight(155);
    swatchLibrary = new KTColorSwatchPaletteFrame(this);
    eyedropper = new KTSpoidColorPicker(this);
    eyedropper->SetActive(false);
    eyedropper->installEventFilter(this);

    libraryToggle = new KTPushButton(QStringLiteral("palette  library").toUpper(), this);
    libraryToggle->SetOrientation(Qt::Vertical);
    libraryToggle->SetFlipped(false);
    QIcon toggleIcon;
    toggleIcon.addFile(QStringLiteral(":Tessalyne/Resources/HideBar/hidebar_btn_colorpalette_Open.png"), QSize(),
                       QIcon::Normal, QIcon::On);
    toggleIcon.addFile(QStringLiteral(":Tessalyne/Resources/HideBar/hidebar_btn_colorpalette_Close.png"), QSize(),
                       QIcon::Normal, QIcon::Off);
    libraryToggle->setIcon(toggleIcon);
    libraryToggle->setFixedWidth(25);
    libraryToggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    libraryToggle->setCheckable(true);
    connect(libraryToggle, &QPushButton::toggled, this, &KTColorPalette::OnSwatchButtonClick);
    libraryToggle->setChecked(true);

    spoidButton = new QPushButton(this);
    spoidButton->setObjectName(QStringLiteral("SpoidButton"));
    spoidButton->setFixedSize(45, 30);
    spoidButton->setCheckable(true);
    spoidButton->setChecked(false);
    spoidButton->setToolTip(tr("Eyedropper"));
    spoidButton->setStyleSheet(QStringLiteral(
        "QPushButton#SpoidButton {border-image: url(:/Tessalyne/Resources/Popup/pop_txtbtn2_bg_none.png); border-width : "
        "3px; image: url(:/Tessalyne/Resources/Popup/pop_btn_spoid_none.png);}QPushButton#SpoidButton:hover "
        "{border-image: url(:/Tessalyne/Resources/Popup/pop_txtbtn2_bg_over.png); image: "
        "url(:/Tessalyne/Resources/Popup/pop_btn_spoid_over.png);}QPushButton#SpoidButton:pressed {border-image: "
        "url(:/Tessalyne/Resources/Popup/pop_txtbtn2_bg_press.png);}QPushButton#SpoidButton:checked {border-image: "
        "url(:/Tessalyne/Resources/Popup/pop_txtbtn2_bg_press.png); image: "
        "url(:/Tessalyne/Resources/Popup/pop_btn_spoid_on.png);}"));
    connect(spoidButton, &QPushButton::toggled, this, &KTColorPalette::OnSpoidButtonClick);

    buttonBox = new QDialogButtonBox(this);
    okButton = new QPushButton(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_ok_none.png")),
                               QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OkButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(
        QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_cancel_none.png")), QStringLiteral("CANCEL"), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : { okButton, cancelButton }) {
        b->setMinimumSize(73, 29);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        buttonBox->addButton(b, QDialogButtonBox::ActionRole);
    }
    connect(okButton, &QPushButton::clicked, this, &KTColorPalette::OnOKButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &KTColorPalette::OnCancelButtonClicked);

    mainLayout->setMenuBar(titleBar);
    outerFrame->setLayout(frameLayout);
    frameLayout->addWidget(colorField);
    stripLayout->addWidget(spoidButton);
    stripLayout->addWidget(channelStrip);
    frameLayout->addLayout(stripLayout);
    frameLayout->addWidget(numericView);
    frameLayout->addWidget(customPalette);
    rowLayout->addWidget(outerFrame);
    rowLayout->addWidget(libraryToggle);
    rowLayout->addWidget(swatchLibrary);
    mainLayout->addLayout(rowLayout);
    mainLayout->addWidget(buttonBox, 0, Qt::AlignCenter);
    SetCurrentColor(currentEntry->color, QString());
    libraryToggle->setChecked(PaletteSettings().value(QStringLiteral("ColorLibraryShow"), true).toBool());
    resize(storedSize);
}

KTColorPalette::~KTColorPalette()
{
    delete currentEntry;
    currentEntry = nullptr;
    delete eyedropper;
    eyedropper = nullptr;
    // Entries still listed (a dialog destroyed without OK or CANCEL) go with it.
    ReleaseColorLists();
}

void KTColorPalette::SetCurrentColor(const QColor& color, const QString& name)
{
    currentEntry->color = color;
    currentEntry->name = name;
    colorField->SetColor(color);
    channelStrip->SetColor(color);
    numericView->SetColor(color);
    emit ColorChanged(color);
}

void KTColorPalette::DeselectAllColors()
{
    for (int i = 0; i < customColors.size(); ++i) {
        ColorSwatchEntry* entry = customColors.at(i);
        if (entry && entry->mark) {
            entry->mark = false;
            customPalette->RestyleChip(i);
        }
    }
    const int currentTab = swatchLibrary ? swatchLibrary->CurrentTabIndex() : -1;
    for (size_t list = 0; list < swatchLists.size(); ++list) {
        for (int i = 0; i < swatchLists[list].size(); ++i) {
            ColorSwatchEntry* entry = swatchLists[list].at(i);
            if (!entry || !entry->mark)
                continue;
            entry->mark = false;
            if (int(list) == currentTab)
                if (KTColorSwatchPalette* palette = swatchLibrary->GetCurrentPalette())
                    palette->RestyleChip(i);
        }
    }
}

bool KTColorPalette::SaveCustomPalette()
{
    QString folder = CustomPaletteFolder();
    QDir().mkpath(folder);
    KTColorSwatchFileSave first(customColors, folder + QStringLiteral("Custom_Palette.aco"));
    if (first.status == KTColorSwatchFileSave::Written)
        return true;
    for (;;) {
        const QString text = tr("Custom Palette cannot be saved.") + QStringLiteral("<br><br>")
            + tr("Press OK to select a folder to save the Custom Palette.") + QStringLiteral("<br>")
            + tr("Press Cancel to close the Color Dialog.");
        if (ShowTypedMessageBox(text, 14) != 0)
            return false;
        const QString chosen = SelectFolderDialog(nullptr, tr("Save Custom Palette"), folder, QFileDialog::ShowDirsOnly);
        if (chosen.isEmpty()) {
            folder = PerUserPaletteFolder();
            continue;
        }
        folder = chosen + QLatin1Char('/');
        KTColorSwatchFileSave again(customColors, folder + QStringLiteral("Custom_Palette.aco"));
        if (again.status == KTColorSwatchFileSave::Written) {
            QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
            settings.setValue(QStringLiteral("CustomPaletteFolderPath"), folder);
            return true;
        }
    }
}

void KTColorPalette::ReleaseColorLists()
{
    DeleteSwatchEntries(customColors);
    for (ColorSwatchList& list : swatchLists)
        DeleteSwatchEntries(list);
    swatchLists.clear();
}

void KTColorPalette::Finish(bool accepted)
{
    if (spoidButton->isChecked())
        spoidButton->setChecked(false);
    SaveCustomPalette();
    ReleaseColorLists();
    if (accepted)
        accept();
    else
        reject();
}

void KTColorPalette::OnOKButtonClicked()
{
    Finish(true);
}

void KTColorPalette::OnCancelButtonClicked()
{
    Finish(false);
}

void KTColorPalette::OnSpoidButtonClick(bool)
{
    const bool on = spoidButton->isChecked();
    if (on)
        eyedropper->SetSpoidCursor();
    else
        eyedropper->unsetCursor();
    eyedropper->SetActive(on);
}

void KTColorPalette::OnSwatchButtonClick(bool checked)
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    libraryToggle->setStyleSheet(
        QStringLiteral("QPushButton#KTPushButton {border-image: none; border-width: 0px; background: %1; font: %2; "
                       "color: %3; border-style: none; margin: 2px 0px -2px 0px; padding: -1px 0px 0px 0px;"
                       "border-top: 1px solid %4; border-left: 1px solid %4; border-bottom: 0px solid %4; "
                       "border-right: 1px solid %4;}QPushButton#KTPushButton:hover {color: %5;}")
            .arg(theme.KT_BG_POPUP_3DEPTH_COLOR, theme.KT_FONT_BASE_STRENGTH_SIZE, theme.KT_FONT_TAB_NORMAL_COLOR,
                 theme.KT_BORDER_BASE_NORMAL_COLOR, theme.KT_FONT_DOCK_OVER_COLOR));
    if (checked) {
        setMinimumWidth(700);
        setMaximumWidth(16777215);
        swatchLibrary->show();
        storedSize.setHeight(height());
        resize(storedSize);
    } else {
        storedSize = size();
        swatchLibrary->hide();
        setMinimumWidth(440);
        setMaximumWidth(440);
    }
}

void KTColorPalette::hideEvent(QHideEvent* event)
{
    QSettings settings = PaletteSettings();
    settings.setValue(QStringLiteral("ColorLibraryShow"), swatchLibrary->isVisibleTo(this));
    if (libraryToggle->isChecked())
        storedSize = size();
    else
        storedSize.setHeight(height());
    settings.setValue(QStringLiteral("ColorPaletteSize"), storedSize);
    KTDialog::hideEvent(event);
}

void KTColorPalette::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (spoidButton->isChecked())
            spoidButton->setChecked(false);
        else
            OnCancelButtonClicked();
    }
    // Return and Enter do not press OK: every key ends here.
    event->accept();
}

void KTColorPalette::enterEvent(QEnterEvent* event)
{
    if (spoidButton->isChecked() && !chipDragging) {
        eyedropper->unsetCursor();
        eyedropper->SetActive(false);
    }
    KTDialog::enterEvent(event);
}

void KTColorPalette::leaveEvent(QEvent* event)
{
    if (spoidButton->isChecked() && !chipDragging) {
        eyedropper->SetActive(true);
        eyedropper->SetSpoidCursor();
    }
    KTDialog::leaveEvent(event);
}

bool KTColorPalette::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && watched->objectName() == QLatin1String("KTSpoidColorPicker")
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        spoidButton->setChecked(false);
        return true;
    }
    return KTDialog::eventFilter(watched, event);
}

} // namespace Tessaly
