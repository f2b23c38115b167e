#include "Tessalyne/KTSingleApplication.h"

#include "Ingredient/Library.h"
#include "Tessalyne/Tessalyne.h"

namespace Tessaly {

KTSingleApplication::KTSingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

void KTSingleApplication::executeAfterQuit()
{
    ReleaseMainWindowAndLibrary();
}

void ReleaseMainWindowAndLibrary()
{
    if (g_mainWindow) {
        Tessalyne* window = g_mainWindow;
        g_mainWindow = nullptr;
        delete window;
    }
    TheLibrary().ReleaseAll();
}

} // namespace Tessaly
