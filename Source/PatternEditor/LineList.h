#pragma once
// The list of a shape's outline lines.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/Line.h"

namespace Tessaly {

class LineList : public SuperVector<Line*>
{
public:
    explicit LineList(bool ownsElements = false)
        : SuperVector<Line*>(ownsElements)
    { }
    ~LineList() override = default;

    // False for an empty list.
    bool AreAllSelected() const;
};

} // namespace Tessaly
