#include "Cloth/ClothItems.h"

#include "Cloth/Trim/ButtonArbiter.h"
#include "Cloth/Trim/Piping.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Basting.h"
#include "PatternEditor/Pattern.h"

#include <algorithm>
#include <utility>

namespace Tessaly {

namespace {
// Appends source[from, end); the end is fixed before the first push, so a list may append to itself.
template<typename V> void appendRange(V& target, const V& source, size_t from, size_t end)
{
    for (size_t i = from; i < end; ++i)
        target.push_back(source[i]);
}

template<typename L> void swapLists(L& a, L& b)
{
    a.swap(b);
    std::swap(a.owns, b.owns);
}

bool containsLink(const std::vector<ButtonArbiter*>& links, const ButtonArbiter* link)
{
    return std::any_of(links.begin(), links.end(), [link](const ButtonArbiter* other) {
        return other && other->buttonHead == link->buttonHead && other->buttonHole == link->buttonHole;
    });
}
} // namespace

void ClothItems::Append(const ClothItems& other)
{
    // Take the counts first: appending a record to itself must not walk a growing list.
    const size_t patternCount = other.patterns.size();
    const size_t pairCount = other.seamLinePairs.size();
    const size_t subLayerCount = other.subLayers.size();
    const size_t pipingCount = other.pipings.size();
    const size_t bastingCount = other.bastings.size();
    const size_t linkCount = other.buttonLinks.size();
    const std::vector<Pattern*> newPatterns(other.patterns.begin(), other.patterns.begin() + qsizetype(patternCount));
    const std::vector<SeamLinePair*> newPairs(other.seamLinePairs.begin(),
                                              other.seamLinePairs.begin() + qsizetype(pairCount));
    for (Pattern* pattern : newPatterns) {
        patterns.push_back(pattern);
        if (pattern)
            pattern->PlusRefer();
    }
    for (SeamLinePair* pair : newPairs) {
        seamLinePairs.push_back(pair);
        if (pair)
            pair->PlusRefer();
    }
    appendRange(subLayers, other.subLayers, 0, subLayerCount);
    appendRange(pipings, other.pipings, 0, pipingCount);
    appendRange(bastings, other.bastings, 0, bastingCount);
    appendRange(buttonLinks, other.buttonLinks, 0, linkCount);
}

void ClothItems::AppendNew(const ClothItems& snapshot, const ClothItems& source)
{
    appendRange<std::vector<Pattern*>>(patterns, source.patterns, snapshot.patterns.size(), source.patterns.size());
    appendRange<std::vector<SeamLinePair*>>(seamLinePairs, source.seamLinePairs, snapshot.seamLinePairs.size(),
                                            source.seamLinePairs.size());
    appendRange(subLayers, source.subLayers, snapshot.subLayers.size(), source.subLayers.size());
    appendRange(pipings, source.pipings, snapshot.pipings.size(), source.pipings.size());
    appendRange(bastings, source.bastings, snapshot.bastings.size(), source.bastings.size());
    appendRange(buttonLinks, source.buttonLinks, snapshot.buttonLinks.size(), source.buttonLinks.size());
}

void ClothItems::Assign(const ClothItems& other)
{
    patterns.Assign(other.patterns);
    if (&other != this) {
        seamLinePairs = other.seamLinePairs;
        subLayers = other.subLayers;
        pipings = other.pipings;
        bastings = other.bastings;
        buttonLinks = other.buttonLinks;
    }
    for (Pattern* pattern : patterns) {
        if (pattern)
            pattern->PlusRefer();
    }
    for (SeamLinePair* pair : seamLinePairs) {
        if (pair)
            pair->PlusRefer();
    }
}

void ClothItems::Clear(bool release)
{
    if (release) {
        for (Pattern* pattern : patterns) {
            if (pattern)
                pattern->MinusRefer();
        }
        for (SeamLinePair* pair : seamLinePairs) {
            if (pair)
                pair->MinusRefer();
        }
    }
    // The lists forget their entries whatever their owns flags say.
    patterns.owns ? static_cast<std::vector<Pattern*>&>(patterns).clear() : patterns.Clear(false);
    patterns.clothVertexTable.clear();
    patterns.clothTriangleTable.clear();
    seamLinePairs.clear();
    subLayers.clear();
    pipings.clear();
    bastings.clear();
    buttonLinks.clear();
}

void ClothItems::DeleteContents()
{
    for (Piping*& piping : pipings) {
        delete piping;
        piping = nullptr;
    }
    pipings.clear();
    for (Basting*& basting : bastings) {
        delete basting;
        basting = nullptr;
    }
    bastings.clear();
    for (ButtonArbiter*& link : buttonLinks) {
        if (link)
            link->DeleteTacks();
        delete link;
        link = nullptr;
    }
    buttonLinks.clear();

    Library& library = TheLibrary();
    const std::vector<Pattern*> releasedPatterns(patterns.begin(), patterns.end());
    static_cast<std::vector<Pattern*>&>(patterns).clear();
    for (Pattern* pattern : releasedPatterns) {
        if (!pattern)
            continue;
        pattern->MinusRefer();
        library.patternList.DeleteUnreferenced();
        library.DeleteUnreferencedResources();
    }
    const std::vector<SeamLinePair*> releasedPairs(seamLinePairs.begin(), seamLinePairs.end());
    seamLinePairs.clear();
    for (SeamLinePair* pair : releasedPairs) {
        if (!pair)
            continue;
        pair->MinusRefer();
        library.seamLinePairList.DeleteUnreferenced();
        library.DeleteUnreferencedResources();
    }
}

void ClothItems::Swap(ClothItems& a, ClothItems& b)
{
    if (&a == &b)
        return;
    swapLists(a.patterns, b.patterns);
    std::swap(a.patterns.clothVertexTable, b.patterns.clothVertexTable);
    std::swap(a.patterns.clothTriangleTable, b.patterns.clothTriangleTable);
    swapLists(a.seamLinePairs, b.seamLinePairs);
    std::swap(a.seamLinePairs.lastPair, b.seamLinePairs.lastPair);
    std::swap(a.seamLinePairs.lastPairSecondLine, b.seamLinePairs.lastPairSecondLine);
    std::swap(a.seamLinePairs.sewingFlag, b.seamLinePairs.sewingFlag);
    std::swap(a.seamLinePairs.sewingCounter, b.seamLinePairs.sewingCounter);
    a.subLayers.swap(b.subLayers);
    a.pipings.swap(b.pipings);
    a.bastings.swap(b.bastings);
    a.buttonLinks.swap(b.buttonLinks);
}

Piping* ClothItems::FindItemOfPattern(const Pattern* pattern) const
{
    if (!pattern)
        return nullptr;
    for (Piping* piping : pipings)
        if (piping && piping->pattern == pattern)
            return piping;
    return nullptr;
}

ButtonHead* ClothItems::FindChangedButton(const ClothItems& other) const
{
    for (const ButtonArbiter* link : buttonLinks) {
        if (link && !containsLink(other.buttonLinks, link))
            return link->buttonHead;
    }
    for (const ButtonArbiter* link : other.buttonLinks) {
        if (link && !containsLink(buttonLinks, link))
            return link->buttonHead;
    }
    return nullptr;
}

} // namespace Tessaly
