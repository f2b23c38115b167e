#pragma once
// The garment's autosave after edits that changed the 3D garment.

namespace Tessaly {

// Three minutes between autosaves, by the Library's millisecond clock.
inline constexpr double kAutosaveIntervalMs = 180000.0;

// Saves the garment as "autosave.zpac" (thumbnail "autosave.png") in the process's autosave
// folder through the main frame, at most once per interval; nothing without a main frame or in
// the fabric emulator. The user's file record and the editor's saved position stay as they were.
void AutosaveGarment();

} // namespace Tessaly
