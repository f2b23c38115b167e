#pragma once
// The version of the garment files this program writes. Every record of a garment file is written
// in the layout its reader takes for this version; readers also take every older one.

#include <cstdint>

namespace Tessaly {

inline constexpr int32_t kGarmentFileVersion = 274;

// Versions that change the layout of records read in several places.
// Records are binary from this version on; older ones are text.
inline constexpr int32_t kFirstBinaryVersion = 50;
// Shape records carry their "Folded:" line from this version on.
inline constexpr int32_t kFoldedFlagVersion = 43;
// Points carry one position per size from this version on.
inline constexpr int32_t kPerSizePositionsVersion = 91;

} // namespace Tessaly
