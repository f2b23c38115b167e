// Changes of a line's curve points and curve type, optionally repeated on its mirror twin.

#include "Common/KTMessage.h"
#include "PatternEditor/Line.h"

namespace Tessaly {

namespace {

constexpr const char* kSource = "..\\Source\\PatternEditor\\Line";

} // namespace

Point* Line::TwinPointOf(Point* p, bool& created)
{
    created = false;
    if (!p)
        return nullptr;
    if (auto* existing = dynamic_cast<Point*>(p->twin))
        return existing;
    auto* copy = new Point(*p);
    copy->SetSymmetricPair(p);
    copy->DeselectWithoutTwin();
    created = true;
    return copy;
}

void Line::AppendCurvePoint(Point* point, PointList* extraList, bool alsoTwin)
{
    Line* other = alsoTwin ? TwinLine() : nullptr;
    if (other)
        ktAssert(other->curvePoints.size() == curvePoints.size(), kSource, 430);
    curvePoints.push_back(point);
    if (extraList)
        extraList->push_back(point);
    if (!other)
        return;
    bool created = false;
    Point* mirrored = TwinPointOf(point, created);
    // A point made here belongs to whoever owns the extra list, else to the twin line.
    if (created && !(extraList && extraList->owns))
        other->ownedCurvePoints.push_back(mirrored);
    other->AppendCurvePoint(mirrored, extraList, false);
}

void Line::InsertCurvePoint(int index, Point* point, bool alsoTwin)
{
    Line* other = alsoTwin ? TwinLine() : nullptr;
    if (other)
        ktAssert(other->curvePoints.size() == curvePoints.size(), kSource, 463);
    const int at = index < 0 ? 0 : std::min(index, int(curvePoints.size()));
    curvePoints.insert(curvePoints.begin() + at, point);
    if (!other)
        return;
    bool created = false;
    Point* mirrored = TwinPointOf(point, created);
    if (created)
        other->ownedCurvePoints.push_back(mirrored);
    other->InsertCurvePoint(index, mirrored, false);
}

void Line::SetCurvePoint(int index, Point* point, bool alsoTwin)
{
    Line* other = alsoTwin ? TwinLine() : nullptr;
    if (other)
        ktAssert(other->curvePoints.size() == curvePoints.size(), kSource, 495);
    if (index < 0 || index >= int(curvePoints.size()))
        return;
    curvePoints[size_t(index)] = point;
    if (!other)
        return;
    bool created = false;
    Point* mirrored = TwinPointOf(point, created);
    if (created)
        other->ownedCurvePoints.push_back(mirrored);
    other->SetCurvePoint(index, mirrored, false);
}

void Line::SetCurvePoints(const PointList& points, bool alsoTwin)
{
    if (&points != &curvePoints) {
        static_cast<std::vector<Point*>&>(curvePoints) = points;
        curvePoints.owns = points.owns;
    }
    Line* other = alsoTwin ? TwinLine() : nullptr;
    if (!other)
        return;
    PointList mirrored(false);
    for (Point* p : curvePoints) {
        bool created = false;
        Point* twinPoint = TwinPointOf(p, created);
        if (created)
            other->ownedCurvePoints.push_back(twinPoint);
        mirrored.push_back(twinPoint);
    }
    other->SetCurvePoints(mirrored, false);
}

void Line::ClearCurvePoints(bool alsoTwin)
{
    curvePoints.clear();
    if (alsoTwin)
        if (Line* other = TwinLine())
            other->ClearCurvePoints(false);
}

void Line::UpdatePointIndices(bool alsoTwin)
{
    curvePoints.RenumberPoints();
    if (alsoTwin)
        if (Line* other = TwinLine())
            other->UpdatePointIndices(false);
}

void Line::DeselectCurvePoints(bool alsoTwin)
{
    curvePoints.DeselectAll();
    if (alsoTwin)
        if (Line* other = TwinLine())
            other->DeselectCurvePoints(false);
}

void Line::SetSizeIndex(int sizeIndex, bool alsoTwin)
{
    for (Point* p : curvePoints)
        if (p)
            p->SetSizeIndex(sizeIndex);
    if (alsoTwin)
        if (Line* other = TwinLine())
            other->SetSizeIndex(sizeIndex, false);
}

void Line::MakeQuadratic(Point* controlPoint, bool alsoTwin)
{
    curvePoints.owns = false;
    curvePoints.clear();
    DeleteOwnedObjects();
    sampleParameters.clear();
    curveType = Quadratic;
    curvePoints.push_back(controlPoint);
    Line* other = alsoTwin ? TwinLine() : nullptr;
    if (!other)
        return;
    bool created = false;
    Point* mirrored = TwinPointOf(controlPoint, created);
    if (created)
        other->ownedCurvePoints.push_back(mirrored);
    other->MakeQuadratic(mirrored, false);
}

void Line::MakeStraight(bool alsoTwin)
{
    curvePoints.owns = false;
    curvePoints.clear();
    DeleteOwnedObjects();
    sampleParameters.clear();
    curveType = Straight;
    if (alsoTwin)
        if (Line* other = TwinLine())
            other->MakeStraight(false);
}

} // namespace Tessaly
