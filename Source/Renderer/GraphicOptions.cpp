#include "Renderer/GraphicOptions.h"

namespace Tessaly {

GraphicOptions& GraphicOptions::Instance()
{
    static GraphicOptions* instance = new GraphicOptions();
    return *instance;
}

} // namespace Tessaly
