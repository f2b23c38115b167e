#pragma once
// The version of the garment files this program writes. Every record of a garment file is written
// in the layout its reader takes for this version; readers also take every older one.

#include <cstdint>

namespace Tessaly {

inline constexpr int32_t kGarmentFileVersion = 274;
// The typed-file kind of compressed garments.
inline constexpr int kGarmentTypedKind = 0;

// Versions that change the layout of records read in several places.
// Records are binary from this version on; older ones are text.
inline constexpr int32_t kFirstBinaryVersion = 50;
// Shape records carry their "Folded:" line from this version on.
inline constexpr int32_t kFoldedFlagVersion = 43;
// Points carry one position per size from this version on.
inline constexpr int32_t kPerSizePositionsVersion = 91;
// History records are stored from this version on ("History %d" as text until binary records).
inline constexpr int32_t kFirstHistoryVersion = 41;
// The garment information text and the editor state value.
inline constexpr int32_t kGarmentTextVersion = 61;
inline constexpr int32_t kGarmentStateVersion = 63;
// Sketch editors follow the cloth part from this version on.
inline constexpr int32_t kSketchEditorVersion = 77;

} // namespace Tessaly
