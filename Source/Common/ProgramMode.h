#pragma once
// Application-wide values that the main window's commands set and the model reads.

namespace Tessaly {

// The main window's working modes.
enum WorkingMode : int {
    kAnimationMode = 0,
    kSimulationMode = 1,
    kSketchMode = 2,
    kPlacementOnFabricMode = 3,
    kColorwayMode = 4,
    kPhysicalPropertyEmulatorMode = 5,
};

// The current working mode: the mode switch sets it, drawing and the panels read it.
inline int g_workingMode = kSimulationMode;
// The model's name for the same value.
inline int& ProgramMode = g_workingMode;
// Colour drag and drop is off while the main frame grabs a picture of the 3D view.
inline bool DragDropEnabled = true;
// 1 when the preference "Etc/Mesh" reads "quad": new 2D meshes are then quad meshes.
inline int MeshTypeSetting = 0;

} // namespace Tessaly
