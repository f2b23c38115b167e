#pragma once
// A sewing connection of two seam lines, and the garment's list of them.

#include "Ingredient/ElementVector.h"

namespace Tessaly {

class SeamLine;

class SeamLinePair : public Element
{
public:
    SeamLinePair() { type = 20; }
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
