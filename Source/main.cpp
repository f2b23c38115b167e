// Program entry: the application object, crash handling, plug-ins and translations, then the
// splash and the one event loop of the program.
#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/KTMessage.h"
#include "Tessalyne/CrashHandleService.h"
#include "Tessalyne/DialogMessageBox.h"
#include "Tessalyne/KTSingleApplication.h"
#include "Tessalyne/SplashWidget.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QIcon>
#include <QSurfaceFormat>
#include <QTranslator>

#include <clocale>
#include <memory>
#include <vector>

namespace {

// The two catalogues of a language code; English and unknown codes have none.
std::pair<const char*, const char*> catalogues(int code)
{
    switch (code) {
    case 5000:
        return { "tessalyne_ko", "KizScene_ko" };
    case 5001:
        return { "tessalyne_ar", "KizScene_ar" };
    case 5002:
        return { "tessalyne_zh", "KizScene_zh" };
    case 5003:
        return { "tessalyne_ja", "KizScene_ja" };
    case 5004:
        return { "tessalyne_fr", "KizScene_fr" };
    case 5005:
        return { "tessalyne_ru", "KizScene_ru" };
    case 5006:
        return { "tessalyne_tr", "KizScene_tr" };
    case 5008:
        return { "tessalyne_pt_br", "KizScene_pt_br" };
    case 5009:
        return { "tessalyne_es", "KizScene_es" };
    case 5010:
        return { "tessalyne_it", "kizscene_it" };
    case 5011:
        return { "tessalyne_tw", "KizScene_tw" };
    default:
        return { nullptr, nullptr };
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Tessaly;
    // The views draw with GLX; Wayland sessions go through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat::setDefaultFormat(View3DWidget::DefaultFormat());
    KTSingleApplication app(argc, argv);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, &KTSingleApplication::executeAfterQuit);
    // Numbers in files and records are always read and written in the C locale.
    setlocale(LC_NUMERIC, "C");
    AppInfo::Instance().InitializeForCurrentProcess();
    SetMessageBoxHandler(&DialogMessageBox::Handler());
    StartCrashHandling();
    QApplication::setWindowIcon(QIcon(":/Tessalyne/Resources/AppIcon.svg"));

    QCoreApplication::addLibraryPath(GetAppFolder() + QStringLiteral("plugins"));

    // A catalogue that does not load leaves the English texts.
    const QString languageFolder = GetAssetFolder() + QStringLiteral("Language");
    std::vector<std::unique_ptr<QTranslator>> translators;
    const auto [first, second] = catalogues(GetLanguageCode(QStringLiteral("KIZ Ormwell Webkeep")));
    for (const char* name : { first, second }) {
        if (!name)
            continue;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLatin1String(name), languageFolder)) {
            QCoreApplication::installTranslator(translator.get());
            translators.push_back(std::move(translator));
        }
    }

    // The splash goes with deferred deletion once the main window stands.
    auto* splash = new SplashWidget(argc, argv, &app);
    splash->show();
    return app.exec();
}
