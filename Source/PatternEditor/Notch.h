#pragma once
// A notch: a short red tick across an outline line at a curve parameter of that line.

namespace Tessaly {

class Line;

class Notch
{
public:
    Notch() = default;
    Notch(Line* ownerLine, float at)
        : owner(ownerLine)
        , parameter(at)
    { }
    virtual ~Notch() = default;

    // One red line 1.5 wide, halfLength to each side of the owner line; nothing without an owner.
    void Draw(float halfLength) const;
    // The unit direction of the tick: across the owner line, or (0, 1) where the line gives no
    // direction. Also (0, 1) without an owner.
    void GetTickDirection(float& x, float& y) const;

    // Not owned.
    Line* owner = nullptr;
    // 0 at the line's start point, 1 at its end point.
    float parameter = 0.0f;
};

} // namespace Tessaly
