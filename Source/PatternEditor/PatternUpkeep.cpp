// Small upkeep operations of a piece: segment order, memos, line-owned objects and turning in place.

#include "PatternEditor/Line.h"
#include "PatternEditor/Memo.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

bool Pattern::AreSegmentsOrdered() const
{
    if (!Shape2D::AreSegmentsOrdered())
        return false;
    for (const Shape2D* shape : internalShapes)
        if (shape && !shape->AreSegmentsOrdered())
            return false;
    return true;
}

Memo* Pattern::AddMemo(const QString& text, const Vector2& worldPoint)
{
    auto* memo = new Memo(text, worldPoint);
    memo->Attach(this);
    memos.push_back(memo);
    return memo;
}

void Pattern::DeleteLineOwnedObjects()
{
    Shape2D::DeleteLineOwnedObjects();
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->DeleteLineOwnedObjects();
    for (DummyShape2D* shape : dummyShapes)
        if (shape)
            shape->DeleteLineOwnedObjects();
}

void Pattern::VisitOutlineLines() const
{
    const auto visit = [](const Shape2D& shape) {
        for (const Line* line : shape.lines)
            static_cast<void>(line);
    };
    visit(*this);
    for (const Shape2D* shape : internalShapes)
        if (shape)
            visit(*shape);
}

void Pattern::RotateAboutOrigin(float degrees)
{
    const Matrix3 world = GetWorldMatrix();
    RotateAboutPoint(degrees, Vector2 { world.m[6], world.m[7] });
}

} // namespace Tessaly
