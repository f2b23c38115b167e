#pragma once
// The version of the garment files this program writes. Every record of a garment file is written
// in the layout its reader takes for this version; readers also take every older one.

#include <cstdint>

namespace Tessaly {

inline constexpr int32_t kGarmentFileVersion = 274;

} // namespace Tessaly
