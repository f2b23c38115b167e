#pragma once
// A place where a seam line meets an outline line, at the end of one of the line's segments; a
// pair stands for one sewn place on its two sides.

namespace Tessaly {

class Line;
class Shape2D;
class UBP;

class VirtualSeamPoint
{
public:
    VirtualSeamPoint() = default;
    virtual ~VirtualSeamPoint() = default;

    // The boundary point (not its root) at the end of the first of the line's segments that starts
    // or ends here; null after a report when none does.
    UBP* GetBoundaryPoint() const;

    Shape2D* shape = nullptr;
    float param = 0.0f;
    Line* line = nullptr;
};

class VirtualSeamPointPair
{
public:
    VirtualSeamPointPair() = default;
    virtual ~VirtualSeamPointPair() = default;

    // Joins the two boundary points into one class unless they are outline neighbours.
    void MergePoints();

    VirtualSeamPoint seamPoints[2];
    bool pairFlag = false;
};

} // namespace Tessaly
