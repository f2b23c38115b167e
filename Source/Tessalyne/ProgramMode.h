#pragma once
// Application-wide values that the main window's commands set and the model reads.

namespace Tessaly {

// 0 animation, 1 simulation, 2 sketch, 3 placement on fabric, 4 colourway, 5 fabric property emulator.
inline int ProgramMode = 1;
// 1 when the preference "Etc/Mesh" reads "quad": new 2D meshes are then quad meshes.
inline int MeshTypeSetting = 0;

} // namespace Tessaly
