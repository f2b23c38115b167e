#include "Tessalyne/DialogMessageBox.h"

#include "Common/AppInfo.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/KTMessage.h"
#include "GuiBase/TitleBar.h"
#include "Tessalyne/CrashHandleService.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/SendDefaultDataToServer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace Tessaly {

namespace {

int automatedCloseDelay = 1000;

enum class Icon { Ok, Cancel, New, Add, Reset };

QIcon iconFor(Icon icon)
{
    switch (icon) {
    case Icon::Ok:
        return QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_ok_none.png"));
    case Icon::Cancel:
        return QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_cancel_none.png"));
    case Icon::New:
        return QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_new_none.png"));
    case Icon::Add:
        return QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_add_none.png"));
    case Icon::Reset:
        return QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_reset_none.png"));
    }
    return {};
}

struct ButtonSpec
{
    QDialogButtonBox::StandardButton kind;
    const char* text;
    Icon icon;
    int code; // result code when pressed
};

enum class Caption {
    Information,
    InformationVersion,
    WarningVersion,
    ProductVersion,
    ErrorVersion,
    OpenPalette,
    CopyPalette,
    ResetPalette,
    Warning
};

struct TypeSpec
{
    int type;
    Caption caption;
    int initialCode;
    int otherCode; // code of any button not listed with a code of its own
    std::initializer_list<ButtonSpec> buttons;
    bool doNotShowAgain;
    bool report;
};

using SB = QDialogButtonBox;
// Texts are looked up in the "DialogMessageBox" context when the box is built.
const TypeSpec kTypes[] = {
    { 0,
      Caption::Information,
      0,
      0,
      { { SB::Ok, QT_TRANSLATE_NOOP("DialogMessageBox", "OK"), Icon::Ok, 0 } },
      false,
      false },
    { 1,
      Caption::Information,
      0,
      0,
      { { SB::Ok, QT_TRANSLATE_NOOP("DialogMessageBox", "OK"), Icon::Ok, 0 } },
      true,
      false },
    { 2,
      Caption::WarningVersion,
      0,
      0,
      { { SB::Ok, QT_TRANSLATE_NOOP("DialogMessageBox", "OK"), Icon::Ok, 0 } },
      false,
      false },
    { 3,
      Caption::ProductVersion,
      1,
      1,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "YES"), Icon::Ok, 0 },
        { SB::No, QT_TRANSLATE_NOOP("DialogMessageBox", "NO"), Icon::Cancel, 1 } },
      false,
      false },
    { 4,
      Caption::ProductVersion,
      2,
      2,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "YES"), Icon::Ok, 0 },
        { SB::No, QT_TRANSLATE_NOOP("DialogMessageBox", "NO"), Icon::Cancel, 1 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
    { 5,
      Caption::ProductVersion,
      0,
      1,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "YES"), Icon::Ok, 0 },
        { SB::No, QT_TRANSLATE_NOOP("DialogMessageBox", "NO"), Icon::Cancel, 1 } },
      true,
      false },
    { 7,
      Caption::ProductVersion,
      2,
      2,
      { { SB::SaveAll, QT_TRANSLATE_NOOP("DialogMessageBox", "OVERWRITE"), Icon::Ok, 3 },
        { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "SAVE AS"), Icon::Ok, 4 },
        { SB::No, QT_TRANSLATE_NOOP("DialogMessageBox", "NO"), Icon::Cancel, 1 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
    { 8,
      Caption::ProductVersion,
      2,
      2,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "SAVE AS"), Icon::Ok, 4 },
        { SB::No, QT_TRANSLATE_NOOP("DialogMessageBox", "NO"), Icon::Cancel, 1 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
    { 9,
      Caption::InformationVersion,
      0,
      2,
      { { SB::Ok, QT_TRANSLATE_NOOP("DialogMessageBox", "OK"), Icon::Ok, 0 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      true },
    { 10,
      Caption::ErrorVersion,
      0,
      2,
      { { SB::Ok, QT_TRANSLATE_NOOP("DialogMessageBox", "Report and Quit"), Icon::Ok, 0 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      true },
    { 11,
      Caption::OpenPalette,
      2,
      2,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "NEW"), Icon::New, 0 },
        { SB::No, QT_TRANSLATE_NOOP("DialogMessageBox", "ADD"), Icon::Add, 1 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
    { 12,
      Caption::CopyPalette,
      2,
      2,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "NEW"), Icon::New, 0 },
        { SB::No, QT_TRANSLATE_NOOP("DialogMessageBox", "ADD"), Icon::Add, 1 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
    { 13,
      Caption::ResetPalette,
      2,
      2,
      { { SB::Ok, QT_TRANSLATE_NOOP("DialogMessageBox", "RESET"), Icon::Reset, 0 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
    { 14,
      Caption::Warning,
      2,
      2,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "OK"), Icon::Ok, 0 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
    { 15,
      Caption::Warning,
      2,
      2,
      { { SB::Yes, QT_TRANSLATE_NOOP("DialogMessageBox", "PROCEED"), Icon::New, 0 },
        { SB::Cancel, QT_TRANSLATE_NOOP("DialogMessageBox", "CANCEL"), Icon::Cancel, 2 } },
      false,
      false },
};

// A type outside the table is shown as a plain information box.
const TypeSpec& specFor(int type)
{
    for (const TypeSpec& spec : kTypes)
        if (spec.type == type)
            return spec;
    return kTypes[0];
}

QString tr(const char* text)
{
    return QCoreApplication::translate("DialogMessageBox", text);
}

QString captionText(Caption caption)
{
    const AppInfo& info = AppInfo::Instance();
    const QString version = QStringLiteral(" - Version ") + info.GetVersionText();
    const QString product = info.GetProductName();
    switch (caption) {
    case Caption::Information:
        return tr("Information");
    case Caption::InformationVersion:
        return tr("Information") + QStringLiteral(" - ") + product + version;
    case Caption::WarningVersion:
        return tr("Warning") + version;
    case Caption::ProductVersion:
        return product + version;
    case Caption::ErrorVersion:
        return tr("Error") + version;
    case Caption::OpenPalette:
        return tr("Open Palette");
    case Caption::CopyPalette:
        return tr("Copy to Custom Palette");
    case Caption::ResetPalette:
        return tr("Reset Custom Palette");
    case Caption::Warning:
        return tr("Warning");
    }
    return {};
}

QString messageBoxOrganisation()
{
    return AppInfo::Instance().GetProductName();
}

} // namespace

DialogMessageBox::DialogMessageBox(const QString& text, int type, QWidget* parent, const QString& key)
    : DialogMessageBox(text, type, parent, key, QString(), QString())
{ }

DialogMessageBox::DialogMessageBox(const QString& text, int type, QWidget* /*parent: always top-level*/,
                                   const QString& key, const QString& errorCode, const QString& reportFilePath)
    : QDialog(nullptr)
    , type(type)
    , settingsKey(key)
    , errorCode(errorCode)
    , reportFilePath(reportFilePath)
{
    Build(text);
}

DialogMessageBox::~DialogMessageBox() = default;

namespace {

class DialogMessageBoxHandler final : public MessageBoxHandler
{
public:
    int ShowBox(const MessageRecord& record, bool once) override
    {
        DialogMessageBox box(record.text, record.type, nullptr, record.key, record.code, record.reportPath);
        const bool silenced = !box.doNotShowAgainCheckBox || box.doNotShowAgainCheckBox->isChecked();
        if (!once || !silenced)
            box.exec();
        return box.resultCode;
    }
};

} // namespace

MessageBoxHandler& DialogMessageBox::Handler()
{
    static DialogMessageBoxHandler handler;
    return handler;
}

void DialogMessageBox::SetAutomatedCloseDelay(int milliseconds)
{
    automatedCloseDelay = milliseconds;
}

void DialogMessageBox::Build(const QString& text)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogMessageBox"));
    setSizeGripEnabled(true);
    resize(300, 80);

    outerLayout = new QVBoxLayout();
    outerLayout->setObjectName(QStringLiteral("OuterLayout"));
    outerLayout->setSpacing(0);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    titleBar = new TitleBar(this, windowTitle(), true, true);
    outerLayout->addWidget(titleBar);

    messageFrame = new QFrame(this);
    messageFrame->setObjectName(QStringLiteral("MessageFrame"));
    messageFrame->setContentsMargins(5, 5, 5, 0);
    messageFrameLayout = new QVBoxLayout(messageFrame);
    messageFrameLayout->setObjectName(QStringLiteral("MessageFrameLayout"));
    messageFrameLayout->setSpacing(10);
    messageFrameLayout->setContentsMargins(0, 0, 0, 0);

    messageInnerFrame = new QFrame(messageFrame);
    messageInnerFrame->setObjectName(QStringLiteral("MessageInnerFrame"));
    messageInnerFrame->setMinimumSize(400, 120);
    messageInnerFrameLayout = new QVBoxLayout(messageInnerFrame);
    messageInnerFrameLayout->setObjectName(QStringLiteral("MessageInnerFrameLayout"));
    messageInnerFrameLayout->setSpacing(8);
    messageInnerFrameLayout->setContentsMargins(20, 20, 20, 20);

    messageLabel = new QTextEdit(messageInnerFrame);
    messageLabel->setObjectName(QStringLiteral("MessageLabel"));
    messageLabel->setReadOnly(true);
    messageLabel->setContentsMargins(20, 0, 20, 0);
    messageInnerFrameLayout->addWidget(messageLabel);

    messageFrameLayout->addWidget(messageInnerFrame);
    outerLayout->addWidget(messageFrame);

    buttonBoxFrame = new QFrame(this);
    buttonBoxFrame->setObjectName(QStringLiteral("ButtonBoxFrame"));
    buttonBoxLayout = new QHBoxLayout(buttonBoxFrame);
    buttonBoxLayout->setObjectName(QStringLiteral("ButtonBoxLayout"));
    buttonBoxLayout->setSpacing(0);
    buttonBoxLayout->setContentsMargins(4, 10, 4, 10);
    buttonBox = new QDialogButtonBox(Qt::Horizontal, buttonBoxFrame);
    buttonBox->setObjectName(QStringLiteral("ButtonBox"));
    buttonBoxLayout->addWidget(buttonBox);
    outerLayout->addWidget(buttonBoxFrame);
    setLayout(outerLayout);

    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    setStyleSheet(
        QStringLiteral("QFrame#MessageFrame {background-color: transparent;}"
                       "QFrame#MessageInnerFrame, QFrame#DescriptionFrame {background-color: %1; border: 1px solid %2;}"
                       "QTextEdit#MessageLabel, QTextEdit#DescriptionLabel {background-color: %5; font: %3; color: %4;}"
                       "QTextEdit#DescriptionLabel {font: italic; selection-background-color: %6;}"
                       "QLabel#DescriptionTitleLabel {background-color: transparent; font: %3; color: %4;}"
                       "QFrame#ButtonBoxFrame {background: transparent;}")
            .arg(theme.KT_BG_BASE_1DEPTH_COLOR, theme.KT_BORDER_BASE_NORMAL_COLOR, theme.KT_FONT_MENU_NORMAL_SIZE,
                 theme.KT_FONT_LIST_NORMAL_COLOR, theme.KT_BG_POPUP_3DEPTH_COLOR,
                 theme.KT_HIGHLIGHT_GROUP_2DEPTH_COLOR));

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Messages often carry file names and file contents: never interpret them as markup.
    messageLabel->setPlainText(text);
    buttonBox->clear();
    buttonBox->setCenterButtons(true);

    SetUpType();

    buttonBox->setStyleSheet(
        QStringLiteral(
            "QPushButton { width: 90px; height: 25px; font: %1; color: %2; "
            "dialogbuttonbox-buttons-have-icons: 1; border-image: "
            "url(:Tessalyne/Resources/Popup/pop_txtbtn1_bg_none.png) 3; border-width: 3px; }"
            "QPushButton:hover { border-image: url(:Tessalyne/Resources/Popup/pop_txtbtn1_bg_over.png) 3;}"
            "QPushButton:pressed { border-image: url(:Tessalyne/Resources/Popup/pop_txtbtn1_bg_press.png) 3;}")
            .arg(theme.KT_FONT_BASE_STRENGTH_SIZE, theme.KT_FONT_BUTTON_NORMAL_COLOR));

    connect(buttonBox, &QDialogButtonBox::clicked, this, &DialogMessageBox::OnClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A report box closes itself once its report has gone (or could not go).
    if (!reportMode)
        connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);

    if (g_automatedTestMode)
        installEventFilter(this);
}

void DialogMessageBox::SetUpType()
{
    const TypeSpec& spec = specFor(type);
    const QString caption = captionText(spec.caption);
    titleBar->titleLabel->setText(caption);
    setWindowTitle(caption);
    resultCode = spec.initialCode;

    for (const ButtonSpec& buttonSpec : spec.buttons) {
        QPushButton* button = buttonBox->addButton(buttonSpec.kind);
        button->setText(tr(buttonSpec.text));
        button->setIcon(iconFor(buttonSpec.icon));
        if (type == 10 && buttonSpec.kind == SB::Ok)
            button->setFixedWidth(120);
    }

    if (spec.doNotShowAgain) {
        doNotShowAgainCheckBox = new QCheckBox(QObject::tr("Do not show again"), messageInnerFrame);
        doNotShowAgainCheckBox->setObjectName(QStringLiteral("DoNotShowAgainCheckBox"));
        messageInnerFrameLayout->addWidget(doNotShowAgainCheckBox, 0, Qt::AlignRight);
        // Settings cannot hold an empty key: such a box is never silenced.
        bool checked = false;
        if (!settingsKey.isEmpty()) {
            QSettings settings(messageBoxOrganisation(), QStringLiteral("messagebox"));
            checked = settings.value(settingsKey).toInt() == Qt::Checked;
        }
        doNotShowAgainCheckBox->setChecked(checked);
        connect(doNotShowAgainCheckBox, &QCheckBox::stateChanged, this, &DialogMessageBox::OnCheckDoNotShowAgain);
    }
    if (spec.report)
        BuildDescriptionFrame();
}

void DialogMessageBox::BuildDescriptionFrame()
{
    reportMode = true;
    descriptionCleared = false;
    descriptionFrame = new QFrame(this);
    descriptionFrame->setObjectName(QStringLiteral("DescriptionFrame"));
    descriptionFrameLayout = new QVBoxLayout(descriptionFrame);
    descriptionFrameLayout->setObjectName(QStringLiteral("DescriptionFrameLayout"));
    descriptionFrameLayout->setSpacing(10);
    descriptionFrameLayout->setContentsMargins(20, 20, 20, 20);
    descriptionTitle = new QLabel(QObject::tr("Description") + QStringLiteral(" : "), descriptionFrame);
    descriptionTitle->setObjectName(QStringLiteral("DescriptionTitleLabel"));
    descriptionFrameLayout->addWidget(descriptionTitle);
    descriptionEdit = new QTextEdit(descriptionFrame);
    descriptionEdit->setObjectName(QStringLiteral("DescriptionLabel"));
    descriptionEdit->setMinimumSize(400, 120);
    descriptionEdit->setPlainText(QObject::tr("Please describe what you were working on when the problem occurred."));
    descriptionEdit->selectAll();
    descriptionEdit->installEventFilter(this);
    descriptionFrameLayout->addWidget(descriptionEdit);
    if (type == 10)
        messageFrameLayout->addWidget(descriptionFrame);
    else
        descriptionFrame->hide();
}

int DialogMessageBox::exec()
{
    if (const MessageSink& sink = GetMessageSink()) {
        resultCode = sink(MessageRecord { type, messageLabel->toPlainText(), settingsKey, errorCode, reportFilePath });
        return resultCode;
    }
    return QDialog::exec();
}

int DialogMessageBox::ResultFor(QAbstractButton* button) const
{
    const TypeSpec& spec = specFor(type);
    const auto kind = buttonBox->standardButton(button);
    for (const ButtonSpec& buttonSpec : spec.buttons)
        if (buttonSpec.kind == kind)
            return buttonSpec.code;
    return spec.otherCode;
}

void DialogMessageBox::OnClicked(QAbstractButton* button)
{
    resultCode = ResultFor(button);
    // The report goes only when the user chose to report; CANCEL closes the box and sends nothing.
    if (reportMode && buttonBox->standardButton(button) == SB::Ok)
        SendReport(true);
}

void DialogMessageBox::SendReport(bool ok)
{
    if (!g_reportUploader)
        g_reportUploader = new SendDefaultDataToServer();
    SendDefaultDataToServer* uploader = g_reportUploader;

    const QString description = descriptionEdit ? descriptionEdit->toPlainText() : QString();
    uploader->contents = description.isEmpty() ? QStringLiteral("Crash Issue Report by App!!") : description;

    QString dumpPath;
    bool dumpWritten = false;
    if (g_crashHandleService) {
        g_crashHandleService->SetReportEnabled(false);
        dumpWritten = g_crashHandleService->WriteMinidump(dumpPath);
    }
    QStringList files { reportFilePath };
    if (dumpWritten)
        files << dumpPath;

    uploader->errorMessage = messageLabel->toPlainText();
    uploader->isOk = ok;
    uploader->errorCode = errorCode;
    uploader->attachedFiles = files;

    // The box stays, nearly invisible, until this report has ended; a report that cannot be
    // posted closes it at once.
    connect(uploader, &SendDefaultDataToServer::SendDataFinished, this, &QDialog::accept, Qt::SingleShotConnection);
    if (!uploader->SendReport()) {
        disconnect(uploader, &SendDefaultDataToServer::SendDataFinished, this, &QDialog::accept);
        accept();
        return;
    }
    setWindowOpacity(0.004);
}

void DialogMessageBox::OnCheckDoNotShowAgain(int state)
{
    if (settingsKey.isEmpty())
        return;
    QSettings settings(messageBoxOrganisation(), QStringLiteral("messagebox"));
    settings.setValue(settingsKey, state);
}

bool DialogMessageBox::eventFilter(QObject* object, QEvent* event)
{
    if (object == this && g_automatedTestMode && event->type() == QEvent::WindowActivate) {
        QTimer::singleShot(automatedCloseDelay, this, &QDialog::accept);
        resultCode = 0;
        return true;
    }
    if (object == descriptionEdit && event->type() == QEvent::FocusIn && !descriptionCleared) {
        descriptionEdit->setFocus();
        descriptionEdit->clear();
        descriptionCleared = true;
        descriptionEdit->setStyleSheet(QStringLiteral("QTextEdit#DescriptionLabel {font: normal;}"));
    }
    return QDialog::eventFilter(object, event);
}

void DialogMessageBox::closeEvent(QCloseEvent* event)
{
    event->accept();
    reject();
}

void DialogMessageBox::reject()
{
    // Closing a YES/NO question (window button, Escape) answers NO: only the YES button agrees.
    if (type == 5)
        resultCode = 1;
    QDialog::reject();
}

} // namespace Tessaly
