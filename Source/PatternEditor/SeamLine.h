#pragma once
// One side of a sewing: the stretch of a piece's outline (or of one of its internal shapes) that is
// sewn to another such stretch.

#include "PatternEditor/ThickParametricLine.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class Segment;

class SeamLine : public ThickParametricLine
{
public:
    SeamLine() { ResetAsSeamAllowance(); }
    ~SeamLine() override = default;

    // A fresh seam-allowance line: the thick line's reset, kind 4, its name, and the sewing flags off.
    void ResetAsSeamAllowance();

    // Set on the seam line the sewing tools picked last.
    bool pickMark = false;
    // The outline segments the line covers, in its direction; not owned, never stored.
    std::vector<Segment*> segments;
    // The pattern mesh's vertices along the line, in its direction, each once.
    std::vector<int32_t> meshPointIndexes;
    bool oneToManyWarning = false;
    // The synchronisation united the line's boundary points one to one with its partner's.
    bool pointsUnited = false;
};

} // namespace Tessaly
