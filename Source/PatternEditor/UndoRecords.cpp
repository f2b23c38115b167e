#include "PatternEditor/UndoRecords.h"

#include "Common/KTMessage.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/ParametricLine.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <utility>

namespace Tessaly {

namespace {

// A snapshot refers to the elements of a live list; it never owns them.
template<typename List> List snapshotOf(const List& live)
{
    List copy(live);
    copy.owns = false;
    return copy;
}

constexpr int kPatternType = 15;
constexpr int kPrintTextureType = 24;

} // namespace

// ---- ParametricLineForUndo ----

ParametricLineForUndo::ParametricLineForUndo(ParametricLine* lineIn)
    : line(lineIn)
{
    if (!line)
        return;
    startLine = line->startLine;
    endLine = line->endLine;
    startParameter = line->startParameter;
    endParameter = line->endParameter;
}

void ParametricLineForUndo::WriteBack() const
{
    if (!line)
        return;
    line->startLine = startLine;
    line->endLine = endLine;
    line->startParameter = startParameter;
    line->endParameter = endParameter;
}

// ---- HierarchyDeposit ----

HierarchyDeposit::HierarchyDeposit(Transformer* node)
{
    Deposit(node);
}

HierarchyDeposit::~HierarchyDeposit()
{
    const size_t count = children.size();
    for (size_t i = 0; i < count; ++i)
        RemoveFirstChild();
}

void HierarchyDeposit::Deposit(Transformer* node)
{
    element = node;
    wasSelected = node && node->IsSelected();
    const size_t count = children.size();
    for (size_t i = 0; i < count; ++i)
        RemoveFirstChild();
    if (!node)
        return;
    for (Transformer* child : node->children)
        if (child)
            children.push_back(new HierarchyDeposit(child));
}

void HierarchyDeposit::Restore()
{
    if (!element)
        return;
    const std::vector<Transformer*> previous = element->children;
    element->children.clear();
    for (HierarchyDeposit* child : children) {
        if (!child || !child->element)
            continue;
        element->AddChild(child->element);
        child->Restore();
    }
    // A node left out must not name this one as its parent, or its later removal would reach a
    // list that no longer holds it.
    for (Transformer* node : previous)
        if (node && node->parent == element
            && std::find(element->children.begin(), element->children.end(), node) == element->children.end())
            node->parent = nullptr;
}

void HierarchyDeposit::RemoveFirstChild()
{
    if (children.empty())
        return;
    delete children.front();
    children.erase(children.begin());
}

// ---- UndoShapePointLine ----

UndoShapePointLine::UndoShapePointLine(Shape2D* shapeIn)
    : shape(shapeIn)
{
    if (!shape)
        return;
    points = snapshotOf(shape->points);
    lines = snapshotOf(shape->lines);
    thickLines = snapshotOf(shape->topStitches);
}

// ---- UndoPatternAndShape ----

UndoPatternAndShape::UndoPatternAndShape(Pattern* patternIn)
    : pattern(patternIn)
{
    if (!pattern)
        return;
    innerShapesBefore = snapshotOf(pattern->internalShapes);
    printTexturesBefore = snapshotOf(pattern->printTextures);
    chalkShapesBefore = snapshotOf(pattern->dummyShapes);
    for (Line* line : pattern->lines)
        notches.push_back(line ? line->notches : std::vector<Notch> {});
}

// ---- ShapePointLine ----

ShapePointLine::ShapePointLine(Shape2D* shapeIn)
    : shape(shapeIn)
{
    if (!shape)
        return;
    matrix = shape->localMatrix;
    auto* twinShape = dynamic_cast<Shape2D*>(shape->twin);
    twinMatrix = twinShape ? twinShape->localMatrix : Matrix3::Identity();
    pattern = shape->type == kPatternType ? static_cast<Pattern*>(shape) : shape->GetPattern();
    wholeShape = shape->IsFullySelected(false);
    for (Point* point : shape->points)
        if (point && point->IsSelected()) {
            movedPoints.push_back(point);
            movedStart.push_back(point->position);
        }
    if (twinShape)
        for (Point* point : twinShape->points)
            if (point && point->IsSelected()) {
                twinPoints.push_back(point);
                twinStart.push_back(point->position);
            }
}

void ShapePointLine::SwapTransform(bool keepTwin)
{
    if (!shape)
        return;
    std::swap(shape->localMatrix, matrix);
    auto* twinShape = dynamic_cast<Shape2D*>(shape->twin);
    if (twinShape && !(keepTwin && shape->type == kPatternType))
        std::swap(twinShape->localMatrix, twinMatrix);
    shape->UpdateGeometry(true);
}

void ShapePointLine::SwapPositions()
{
    ktAssert(shape && movedPoints.size() == movedStart.size() && twinPoints.size() == twinStart.size(),
             "Source/PatternEditor/Shape2D", 2911);
    if (!shape || movedPoints.size() != movedStart.size() || twinPoints.size() != twinStart.size())
        return;
    if (wholeShape) {
        SwapTransform(true);
        return;
    }
    if (shape->type == kPrintTextureType)
        return;
    for (size_t i = 0; i < movedPoints.size(); ++i)
        if (movedPoints[i])
            std::swap(movedPoints[i]->position, movedStart[i]);
    for (size_t i = 0; i < twinPoints.size(); ++i)
        if (twinPoints[i])
            std::swap(twinPoints[i]->position, twinStart[i]);
    shape->UpdateGeometry(true);
}

} // namespace Tessaly
