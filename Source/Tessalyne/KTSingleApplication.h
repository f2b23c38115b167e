#pragma once
// The application object. Quitting runs executeAfterQuit, which tears the main window and the
// library down.

#include <QApplication>

namespace Tessaly {

class KTSingleApplication : public QApplication
{
    Q_OBJECT

public:
    KTSingleApplication(int& argc, char** argv);

    Q_INVOKABLE void executeAfterQuit();
};

// The teardown itself: the main window first, then the library's contents.
void ReleaseMainWindowAndLibrary();

} // namespace Tessaly
