#include "Tessalyne/InitializeApplication.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Dialog/DialogGraphicOption.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Tessalyne/CommandLineGate.h"
#include "Tessalyne/KTStyle.h"
#include "Tessalyne/SplashWidget.h"
#include "Tessalyne/Tessalyne.h"
#include "Tessalyne/TitleFrame.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace Tessaly {

bool g_automatedTestMode = false;

namespace {

const char* const kOpenGLMessage = "Your graphic card driver does not support for OpenGL 1.3 or above. Please update "
                                   "the graphic card driver to the latest version.";

bool isFontFamilyInstalled(const QString& family)
{
    return QFontDatabase::families(QFontDatabase::Any).contains(family, Qt::CaseSensitive);
}

} // namespace

InitializeApplication::InitializeApplication(int& argc, char** argv, QApplication* application, SplashWidget* splash)
    : QObject(nullptr)
    , application(application)
    , splash(splash)
    , argc(argc)
    , argv(argv)
{
    AppInfo::Instance().InitializeForCurrentProcess();
    initTimer = new QTimer(this);
    initTimer->setInterval(500);
    connect(initTimer, &QTimer::timeout, this, &InitializeApplication::OnInitializeTimer);
    RunStartupChecks();
}

InitializeApplication::~InitializeApplication() = default;

QStringList InitializeApplication::FontCandidates(int languageCode)
{
    if (languageCode == 5000)
        return { QStringLiteral("맑은 고딕"), QStringLiteral("나눔고딕"), QStringLiteral("Arial") };
    return { QStringLiteral("Tahoma"), QStringLiteral("나눔고딕"), QStringLiteral("Arial") };
}

void InitializeApplication::SetApplicationFont()
{
    QFont font = QApplication::font();
    for (const QString& family : FontCandidates(GetLanguageCode(AppInfo::Instance().GetProductName()))) {
        if (isFontFamilyInstalled(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPixelSize(11);
    QApplication::setFont(font);
}

void InitializeApplication::RunStartupChecks()
{
    const bool openGLOk = View3DWidget::TestOpenGL();
    QApplication::setStyle(new KTStyle);
    SetApplicationFont();
    g_colorAndStyleSheet.LoadFromFile(GetAssetFolder() + QStringLiteral("Preferences/styleSheet.xml"));
    BuildStyleSheet();
    if (!openGLOk) {
        ShowMessageBox(tr(kOpenGLMessage));
        Quit();
        return;
    }

    QCoreApplication::setOrganizationName(QStringLiteral("KIZ"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tessalyne.org"));
    QCoreApplication::setApplicationName(QStringLiteral("KIZ Ormwell Webkeep"));

    const QStringList arguments = BuildArgumentList(argc, argv);
    commandString = BuildCommandString(arguments);
    const CommandLineDecision decision = CheckCommandLine(arguments, LoadCommandLineAccessTokens(),
                                                          [](const QString& path) { return QFileInfo(path).isFile(); });
    if (!decision.accepted) {
        Quit();
        return;
    }
    if (decision.automatedTestMode)
        g_automatedTestMode = true;
    autoAcceptGraphicOptions = decision.autoAcceptGraphicOptions;

    CheckAssetFolder();
    OfferGraphicOptions(autoAcceptGraphicOptions);
    initTimer->start();
}

void InitializeApplication::CheckAssetFolder()
{
    const QString assetFolder = GetAssetFolder();
    bool complete = QFileInfo(assetFolder).isDir();
    for (const QStringList& pair : GetAssetSubFolders())
        if (pair.size() >= 2 && !QFileInfo(assetFolder + pair.at(1)).isDir())
            complete = false;
    std::printf("assets=%s\n", assetFolder.toUtf8().constData());
    std::fflush(stdout);
    if (!complete)
        ShowMessageBox(tr("The Asset folder does not exist. Please confirm that installation was completed properly. "
                          "The Asset folder is needed for the program to run properly."));
}

void InitializeApplication::OfferGraphicOptions(bool autoAccept)
{
    DialogGraphicOption dialog(nullptr);
    if (autoAccept) {
        dialog.autoAccept = true;
        dialog.installEventFilter(&dialog);
    }
    dialog.ReadSettings();
    // Only what the dialog published counts, not whether it was accepted.
    if (!dialog.TurnOffOption->isChecked())
        dialog.exec();
}

void InitializeApplication::OnInitializeTimer()
{
    initTimer->stop();
    if (!View3DWidget::TestOpenGL()) {
        ShowMessageBox(tr(kOpenGLMessage));
        Quit();
        return;
    }
    TheLibrary().StartUp();

    titleFrame = new TitleFrame;
    outerLayout = new QVBoxLayout(titleFrame->contentFrame);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    innerFrame = new QFrame(titleFrame->contentFrame);
    innerLayout = new QVBoxLayout(innerFrame);
    innerLayout->setContentsMargins(0, 0, 0, 0);

    g_mainWindow = new Tessalyne(application, titleFrame, this, commandString, nullptr, {});
    innerLayout->addWidget(g_mainWindow);
    g_progressManager = new KTProgressManager(g_mainWindow);
    outerLayout->addWidget(innerFrame);

    titleFrame->RestoreGeometry();
    g_progressManager->m_position = titleFrame->geometry().topLeft();
    g_mainWindow->show();
    closeSplash();
    g_progressManager->m_displayMode = 1;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (g_mainFrame)
        if (View3DBase* view = g_mainFrame->Get3DView())
            view->CreateTimer();
}

void InitializeApplication::closeSplash()
{
    if (!splash)
        return;
    splash->close();
    splash->deleteLater();
    splash = nullptr;
}

void InitializeApplication::Quit()
{
    closeSplash();
    deleteLater();
    if (application) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(application, &quit);
    }
}

} // namespace Tessaly
