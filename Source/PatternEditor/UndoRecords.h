#pragma once
// The snapshots that commands and editing operations keep of shapes, patterns, lines and the node
// tree, so that a change can be taken back by putting the old state back in place. Records are
// values: copying one copies its lists (pointers and owning flags), never the elements.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Ingredient/ElementVector.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/Notch.h"
#include "PatternEditor/PointList.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/Shape2DList.h"
#include "PatternEditor/ThickParametricLine.h"

#include <memory>
#include <vector>

namespace Tessaly {

class Line;
class ParametricLine;
class Pattern;
class Shape2D;
class Transformer;
class UnReTranslation;

// Where a parametric line sits on an outline.
class ParametricLineForUndo
{
public:
    ParametricLineForUndo() = default;
    // The line's current anchoring.
    explicit ParametricLineForUndo(ParametricLine* line);
    virtual ~ParametricLineForUndo() = default;

    // Writes the recorded anchoring into the line.
    void WriteBack() const;

    ParametricLine* line = nullptr;
    Line* startLine = nullptr;
    Line* endLine = nullptr;
    float startParameter = 0.0f;
    float endParameter = 0.0f;
};

// A snapshot of a node and, recursively, of its children. Owns its child deposits.
class HierarchyDeposit
{
public:
    explicit HierarchyDeposit(Transformer* node);
    virtual ~HierarchyDeposit();
    HierarchyDeposit(const HierarchyDeposit&) = delete;
    HierarchyDeposit& operator=(const HierarchyDeposit&) = delete;

    // (Re)fills the deposit from the node's subtree.
    void Deposit(Transformer* node);
    // Rebuilds the recorded child lists. A node that was a child but is not recorded no longer
    // names the node as its parent.
    void Restore();
    void RemoveFirstChild();

    Transformer* element = nullptr;
    bool wasSelected = false;
    std::vector<HierarchyDeposit*> children;
};

// One outline line's points, kept by an outline snapshot.
class UndoLinePoint
{
public:
    UndoLinePoint() = default;
    virtual ~UndoLinePoint() = default;

    // Points the edit created for the line; the shape's pool owns them.
    PointList ownPoints;
    int32_t lineIndex = 0;
    Point* startPoint = nullptr;
    Point* endPoint = nullptr;
    PointList linePoints;
};

// A shape's outline lists before an edit.
class UndoShapePointLine
{
public:
    UndoShapePointLine() = default;
    // Copies the shape's outline points, lines and thick lines.
    explicit UndoShapePointLine(Shape2D* shape);
    virtual ~UndoShapePointLine() = default;

    Shape2D* shape = nullptr;
    PointList points;
    LineList lines;
    ThickParametricLineList thickLines;
    std::vector<UndoLinePoint> linePoints;
    // What the edit created. The shape's pools own those elements, so these lists never do.
    PointList addedPoints;
    LineList addedLines;
    std::vector<UndoShapePointLine> children;
};

// A pattern's attached lists before (and after) an edit.
class UndoPatternAndShape
{
public:
    UndoPatternAndShape() = default;
    // Copies the pattern's internal shapes, print textures, chalk shapes and each line's notches.
    explicit UndoPatternAndShape(Pattern* pattern);
    virtual ~UndoPatternAndShape() = default;

    Pattern* pattern = nullptr;
    Shape2DList innerShapesBefore;
    Shape2DList innerShapesAfter;
    PrintTextureList printTexturesBefore;
    PrintTextureList printTexturesAfter;
    DummyShape2DList chalkShapesBefore;
    DummyShape2DList chalkShapesAfter;
    std::vector<std::vector<Notch>> notches;
};

// The working record of a move of one shape: what moved, where it started and the shape's
// matrices at the start. Undo exchanges the live state with the recorded one.
class ShapePointLine
{
public:
    ShapePointLine() = default;
    // Records the shape's matrices, its selected outline points (and its twin's) with their
    // positions, and whether the whole shape is selected.
    explicit ShapePointLine(Shape2D* shape);
    virtual ~ShapePointLine() = default;

    // Exchanges the shape's local matrix (and its twin's) with the recorded ones; with keepTwin a
    // pattern's twin keeps its matrix.
    void SwapTransform(bool keepTwin);
    // A whole shape exchanges its matrices; a print texture nothing; otherwise each moved point
    // exchanges its position with the recorded one and the shape updates its geometry.
    void SwapPositions();

    Shape2D* shape = nullptr;
    PointList movedPoints;
    PointList twinPoints;
    LineList lines;
    Matrix3 matrix;
    Matrix3 twinMatrix;
    std::vector<Vector2> movedStart;
    std::vector<Vector2> twinStart;
    std::vector<Vector2> working;
    Pattern* pattern = nullptr;
    UnReTranslation* translation = nullptr;
    bool wholeShape = false;
};

} // namespace Tessaly
