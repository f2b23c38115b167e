// Shared main of every test executable: one QApplication for the whole run, a private home so
// no test touches the user's settings or documents, and numbers in the C locale.
#include "Common/FileDialog.h"
#include "Support/MessageSpy.h"
#include "Support/PrivateHome.h"
#include "Tessalyne/DialogMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#define TESSALYNE_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSALYNE_TEST_SANITIZED 1
#endif
#endif

namespace {

// Mesa unloads its driver when the display closes, before LeakSanitizer looks: the blocks the
// driver's globals held then look leaked. Held resident, they are seen as reachable.
void keepOpenGLDriverLoaded()
{
#ifdef TESSALYNE_TEST_SANITIZED
    for (const char* path : { "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                              "/usr/lib/dri/swrast_dri.so" }) {
        if (dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            return;
    }
#endif
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir home(QDir::tempPath() + "/tessalyne-test-XXXXXX");
    if (!home.isValid()) {
        fprintf(stderr, "cannot create a private test home\n");
        return 2;
    }
    Tessaly::Test::UsePrivateHome(home.path());

    // Without a display the widget tests still run offscreen; OpenGL tests then skip (see GLTestContext).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");

    keepOpenGLDriverLoaded();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    // Messages go through the program's own box, as in the program; no test waits on it, as the
    // box hands itself to the spy (a test that checks messages installs its own).
    Tessaly::SetMessageBoxHandler(&Tessaly::DialogMessageBox::Handler());
    Tessaly::Test::MessageSpy quietBoxes;
    // Likewise no file dialog opens: every one is cancelled unless a test answers it.
    Tessaly::SetFileDialogSink([](const Tessaly::FileDialogRequest&) { return Tessaly::FileDialogAnswer {}; });
    return RUN_ALL_TESTS();
}
