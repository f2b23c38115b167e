#include "GuiBase/View3DBase.h"

namespace Tessaly {

bool g_drawEnabled = true;

} // namespace Tessaly
