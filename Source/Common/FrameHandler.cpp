#include "Common/FrameHandler.h"

namespace Tessaly {

FrameHandler* g_frameHandler = nullptr;
bool g_drawEnabled = true;

} // namespace Tessaly
