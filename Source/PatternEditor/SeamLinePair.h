#pragma once
// A sewing connection of two seam lines, and the garment's list of them.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/SeamLine.h"
#include "PatternEditor/SeamLineStitch.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class Pattern;

// The settings of a sewing pair, as its property page edits them.
class SeamLinePairProperty
{
public:
    virtual ~SeamLinePairProperty() = default;

    bool show = true;
    bool storedFlag = false;
    // Toggled by the show/hide-seam command; not stored.
    bool seamShown = false;
    // False for pairs another feature builds for itself: never drawn, picked or selected.
    bool userVisible = true;
    // Which seam lines get the default seam allowance: 0 none, 1 the first, 2 the second, else both.
    int32_t seamAllowanceSides = 3;
    // Only active pairs are sewn.
    bool active = true;
    // sin((A - 180 degrees) / 2) of the fold angle A: 0 a flat seam, -1 at 0 degrees, +1 at 360.
    float FoldAngle = 0.0f;
    // The stiffness scale of the pair's bending wings.
    float BKScale = 1.0f;
    int32_t topStitchSide = 0;
    // 0 makes a pair of foldable pieces a fold seam; 1 keeps it an ordinary seam.
    uint8_t sewingLineType = 0;
};

class SeamLinePair : public Element, public SeamLinePairProperty
{
public:
    SeamLinePair();
    ~SeamLinePair() override = default;

    bool IsSelected() const override;
    // Only pairs the user sees can be selected.
    void Select() override;
    void Deselect() override;

    // Every value back to its first state; both seam lines reset.
    void Reset();
    // Whether one of the two seam lines lies on a shape of the pattern.
    bool TouchesPattern(const Pattern* pattern) const;

    SeamLine firstSeamLine;
    SeamLine secondSeamLine;
    // The top stitches along the seam; not owned.
    SeamLineStitchPairList stitchPairs;
    // The stitch pairs the pair owns (those it was built or read with).
    SeamLineStitchPairList ownedStitchPairs { true };
    // The pair's first bending wing in the garment cloth, -1 for none.
    int32_t foldWingStart = -1;
    // Set by the garment cloth while the seam is welded.
    bool merged = false;
    std::vector<int32_t> sewingSpringIndices;
    // A disabled pair is never usable.
    bool disabled = false;
    int32_t foldWingCount = 0;
};

class SeamLinePairList : public ElementVector<SeamLinePair*>
{
public:
    SeamLinePairList() = default;
    SeamLinePairList(const SeamLinePairList&) = default;
    SeamLinePairList& operator=(const SeamLinePairList&) = default;
    // The pairs belong to the garment, never to a list: the list forgets them before it goes.
    ~SeamLinePairList() override { clear(); }

    SeamLinePair* lastPair = nullptr;
    SeamLine* lastPairSecondLine = nullptr;
    bool sewingFlag = false;
    int32_t sewingCounter = 0;
};

} // namespace Tessaly
