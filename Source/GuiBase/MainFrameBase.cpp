#include "GuiBase/MainFrameBase.h"

namespace Tessaly {

MainFrameBase* g_mainFrame = nullptr;

} // namespace Tessaly
