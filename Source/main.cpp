// Program entry. The start-up sequence (splash, checks, the framed main window) grows here.
#include "Common/AppInfo.h"
#include "Tessalyne/CrashHandleService.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv)
{
    // The views draw with GLX; Wayland sessions go through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Numbers in files and records are always read and written in the C locale.
    setlocale(LC_NUMERIC, "C");
    Tessaly::AppInfo::Instance().InitializeForCurrentProcess();
    Tessaly::StartCrashHandling();
    QApplication::setWindowIcon(QIcon(":/Tessalyne/Resources/AppIcon.svg"));

    QMainWindow window;
    window.setWindowTitle("Tessalyne");
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
