#pragma once

namespace Tessaly {

class AvatarWindowAction;

// The base of the 3D views: holds the current 3D window tool.
class View3DBase
{
public:
    virtual ~View3DBase() = default;

    AvatarWindowAction* currentTool = nullptr;
};

} // namespace Tessaly
