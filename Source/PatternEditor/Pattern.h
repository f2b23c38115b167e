#pragma once
// A garment pattern piece and the list of all pieces.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/Shape2D.h"

#include <map>
#include <set>
#include <utility>

namespace Tessaly {

class Pattern : public FabricShape2D
{
public:
    Pattern() { Init(false, 15); }

    Pattern* GetPattern() override { return this; }
    // Piping strips override this; they are never picked.
    virtual bool IsPipingPattern() const { return false; }
    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override;

    // Empties the picked triangles and forgets the picked index.
    void ResetPickState()
    {
        pickedTriangles.clear();
        pickedIndex = -1;
    }
    void SelectTriangles(const std::set<int>& triangles) { pickedTriangles.insert(triangles.begin(), triangles.end()); }

    std::set<int> pickedTriangles;
    int pickedIndex = -1;
    PinList pinList;
    // Holes and internal shapes in index order; they are also scene children.
    std::vector<Shape2D*> internalShapes;
    // The boundary points of the pattern and its internal shapes.
    UBPList boundaryPoints;
};

class PatternList : public TransformerVector<Pattern*>
{
public:
    using TransformerVector<Pattern*>::TransformerVector;

    void Clear(bool deleteElements) override
    {
        TransformerVector<Pattern*>::Clear(deleteElements);
        patternToClothVertex.clear();
        clothToPatternVertex.clear();
    }
    void CopyIndexMaps(const PatternList& other)
    {
        patternToClothVertex = other.patternToClothVertex;
        clothToPatternVertex = other.clothToPatternVertex;
    }
    // Takes the other's pattern pointers, then its index maps.
    void Assign(const PatternList& other)
    {
        static_cast<std::vector<Pattern*>&>(*this) = other;
        CopyIndexMaps(other);
    }

    // (pattern index, pattern vertex) -> merged cloth vertex, and back.
    std::map<std::pair<int, int>, int> patternToClothVertex;
    std::map<int, std::pair<int, int>> clothToPatternVertex;
};

} // namespace Tessaly
