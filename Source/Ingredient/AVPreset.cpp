#include "Ingredient/AVPreset.h"

namespace Tessaly {

AVPreset g_viewControlPreset;

} // namespace Tessaly
