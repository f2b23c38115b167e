#pragma once
// Operations on a list of shapes as a whole: lookups by import identity, the anchor of a frame
// handle and the shape-list record.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/Shape2D.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace Tessaly {

// Selection tests of the deletion commands. An outline point, outline line or curve point is selected:
bool HasSelectedOutlinePart(const Shape2D& shape);
// Deleting the selected points and the end points of selected lines (or of those whose twin is
// selected) would leave fewer than 3 points on a closed outline or 2 on an open one. A closed
// dummy shape of two lines counts as open.
bool WouldOutlineCollapse(const Shape2D& shape);

// One line of an old text record: "ShapeCount: 3", or "Shape[2]" with the label "Shape["; a
// trailing CR is allowed. False, with value unchanged, for any other line.
bool ReadCountLine(FILE* file, std::string_view label, int32_t& value);

class Shape2DList : public ElementVector<Shape2D*>
{
public:
    explicit Shape2DList(bool ownsElements = false)
        : ElementVector<Shape2D*>(ownsElements)
    { }

    // Takes out of the list, without deleting them, the shapes the user deleted: fully selected ones
    // and those with a selected part that would keep too few points. Each leaves its parent; a
    // locked shape stays and the others behind it are still examined.
    void RemoveSelectedShapes();
    // The same for the shapes whose twin shape is deleted so.
    void RemoveShapesWithSelectedTwin();
    // The first shape whose identity has the same gid, second id and first flag; the text does not count.
    Shape2D* FindByGid(ElementTag identity) const;
    // The point of the shapes' world box that belongs to a selection-frame handle code: 1 and 10
    // the centre, 2 and 6 (max, max), 3, 7 and 8 (min, max), 4 (max, min), 5 and 9 (min, min),
    // any other code (0, 0). Also stored in out.
    Vector2 GetHandleAnchor(int handle, Vector2& out) const;

    // uint32 count, then each shape's record in list order. False when a write failed.
    bool Write(FILE* file) const;
    // Appends the shapes of the record (binary from version 50, text before), each a child of the
    // owner when there is one. A damaged or truncated record appends nothing and answers false.
    bool Read(FILE* file, unsigned version, Pattern* owner, const QString& folder = QString(),
              int32_t bendingWingOffset = 0);
    // ---- drawing ----
    // Every shape, first to last, with the style, the flags and black.
    void DrawGL(int style, int flags);
};

} // namespace Tessaly
