#include "Tessalyne/InitializeApplication.h"

namespace Tessaly {

InitializeApplication::InitializeApplication(QApplication* application, QObject* parent)
    : QObject(parent)
    , application(application)
{ }

} // namespace Tessaly
