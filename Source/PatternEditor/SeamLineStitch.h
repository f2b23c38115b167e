#pragma once
// A top stitch along a sewn seam: one stitch line next to each seam line of the sewing pair.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/ThickParametricLine.h"

#include <cstdio>
#include <memory>

namespace Tessaly {

class SeamLinePair;

// One side of the stitch: a thick line of kind 5 next to one seam line.
class SeamLineStitch : public ThickParametricLine
{
public:
    SeamLineStitch() { type = 54; }
};

class SeamLineStitchPair : public ThickParametricLine
{
public:
    SeamLineStitchPair();
    ~SeamLineStitchPair() override = default;

    // Per side a presence byte and the stitch's thick-line record, then start, end and five flags.
    bool WriteBinary(FILE* file) const;
    // The stitches read onto the shapes of the pair's seam lines. False for a damaged record.
    bool ReadBinary(FILE* file, int version, SeamLinePair* pair);

    // The sewing pair the stitch runs along; not owned.
    SeamLinePair* seamLinePair = nullptr;
    // Index 0 next to the pair's first seam line, 1 next to the second; owned.
    std::unique_ptr<SeamLineStitch> stitches[2];
};

// Whether the list deletes its stitch pairs is its owning flag.
class SeamLineStitchPairList : public ElementVector<SeamLineStitchPair*>
{
public:
    using ElementVector<SeamLineStitchPair*>::ElementVector;

    // i32 count, then each stitch pair's record.
    bool WriteBinary(FILE* file) const;
    // New stitch pairs are appended; one whose first stitch has no style is dropped. A damaged
    // record fails and appends nothing.
    bool ReadBinary(FILE* file, int version, SeamLinePair* pair);
};

} // namespace Tessaly
