#pragma once

namespace Tessaly {

// The base of the 3D window's tools.
class AvatarWindowAction
{
public:
    virtual ~AvatarWindowAction() = default;

    // Forgets the tool's current interaction (hover, drag, picked item).
    virtual void ResetState() { }
    // Ends the tool's current interaction before a dialog or a file operation.
    virtual void Finish() { }
};

} // namespace Tessaly
