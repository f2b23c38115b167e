#pragma once
// State of the 3D view that the rest of the program reads and writes.

namespace Tessaly {

// While false the 3D draw pass draws nothing and counts the frame as drawn, so the simulation
// tick goes on without waiting for a picture. Whoever clears it saves the old value and writes
// back exactly that value.
extern bool g_drawEnabled;

} // namespace Tessaly
