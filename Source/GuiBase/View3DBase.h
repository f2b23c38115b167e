#pragma once
// The base of the 3D views, and the state of the 3D view that the rest of the program reads and writes.

namespace Tessaly {

class AvatarWindowAction;

// The base of the 3D views: holds the current 3D window tool.
class View3DBase
{
public:
    virtual ~View3DBase() = default;

    AvatarWindowAction* currentTool = nullptr;
};

// While false the 3D draw pass draws nothing and counts the frame as drawn, so the simulation
// tick goes on without waiting for a picture. Whoever clears it saves the old value and writes
// back exactly that value.
extern bool g_drawEnabled;

} // namespace Tessaly
