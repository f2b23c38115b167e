#include "Tessalyne/InitializeApplication.h"

namespace Tessaly {

bool g_automatedTestMode = false;

InitializeApplication::InitializeApplication(QApplication* application, QObject* parent)
    : QObject(parent)
    , application(application)
{ }

} // namespace Tessaly
