#include "Renderer/GraphicOptions.h"

namespace Tessaly {

GraphicOptions& GraphicOptions::Instance()
{
    static GraphicOptions* options = new GraphicOptions;
    return *options;
}

} // namespace Tessaly
