#pragma once
// The record of one garment's parts, carried by the 2D editors, the garment cloth and undo records.

#include "PatternEditor/PatternList.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/SubLayer.h"

#include <vector>

namespace Tessaly {

class Basting;
class ButtonArbiter;
class ButtonHead;
class Piping;

class ClothItems
{
public:
    ClothItems() = default;
    ClothItems(const ClothItems& other) = default;
    ClothItems& operator=(const ClothItems& other) = default;
    virtual ~ClothItems() = default;

    // The plain copy: pointers, flags and records, no reference changes.
    void Copy(const ClothItems& other) { *this = other; }
    // Appends every member of the other; each appended pattern and seam-line pair gains a reference.
    void Append(const ClothItems& other);
    // Appends the source's entries added since the snapshot was taken; no reference changes.
    void AppendNew(const ClothItems& snapshot, const ClothItems& source);
    // Becomes equal to the other and takes a reference on every pattern and seam-line pair now held.
    void Assign(const ClothItems& other);
    // Empties every member without deleting anything; with release, gives back the references first.
    void Clear(bool release);
    // Deletes the owned pipings, bastings and button links and releases the patterns and seam-line pairs,
    // sweeping the Library after each release.
    void DeleteContents();
    static void Swap(ClothItems& a, ClothItems& b);
    // The button head of the first button link present in one record and absent from the other.
    ButtonHead* FindChangedButton(const ClothItems& other) const;
    // The piping drawn as the piece, or null.
    Piping* FindItemOfPattern(const Pattern* pattern) const;

    PatternList patterns;
    SeamLinePairList seamLinePairs;
    std::vector<Piping*> pipings;
    std::vector<Basting*> bastings;
    std::vector<SubLayer> subLayers;
    std::vector<ButtonArbiter*> buttonLinks;
};

} // namespace Tessaly
