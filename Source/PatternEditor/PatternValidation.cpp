// Validation of a pattern piece before it is meshed, simulated or accepted after an edit.

#include "Common/KTMessage.h"
#include "Common/Triangulate.h"
#include "Temp_Quad/TriangulateIO.h"
#include "PatternEditor/Pattern.h"

#include <QObject>

#include <algorithm>
#include <cstdlib>

namespace Tessaly {

namespace {

uint32_t PointNumber(const Shape2D& shape, const Point* point)
{
    const auto it = std::find(shape.points.begin(), shape.points.end(), point);
    return uint32_t(it - shape.points.begin());
}

uint32_t ChildNumber(const Transformer& node)
{
    if (!node.parent)
        return 0;
    const auto& siblings = node.parent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), &node);
    return uint32_t(it - siblings.begin());
}

bool Fail(bool report, const QString& text)
{
    if (report)
        ShowMessageBox(text);
    return false;
}

} // namespace

void ShowCrossedPointsMessage(uint32_t patternNumber, uint32_t firstPoint, uint32_t secondPoint)
{
    const QString first = QObject::tr("Two continuous points are crossed. Please remove a point.");
    const QString second = QString("(%1 %2, %3 %4 and %5)")
                               .arg(QObject::tr("Pattern:"), 0, QChar(' '))
                               .arg(patternNumber, 0, 10, QChar(' '))
                               .arg(QObject::tr("Points:"), 0, QChar(' '))
                               .arg(firstPoint, 0, 10, QChar(' '))
                               .arg(secondPoint, 0, 10, QChar(' '));
    ShowMessageBox(first + second);
}

bool Pattern::HasShortOutlineLine(bool report)
{
    const auto check = [&](const Shape2D& shape) {
        int32_t index = -1;
        if (!shape.lines.FindShortLine(index))
            return false;
        if (report) {
            const Line* line = shape.lines[size_t(index)];
            ShowCrossedPointsMessage(ChildNumber(*this), PointNumber(shape, line->startPoint),
                                     PointNumber(shape, line->endPoint));
        }
        return true;
    };
    if (check(*this))
        return true;
    for (const Shape2D* shape : internalShapes) {
        if (shape && check(*shape))
            return true;
    }
    return false;
}

bool Pattern::Validate(bool report)
{
    KT_ASSERT(!lines.empty());
    if (HasShortOutlineLine(false))
        return Fail(report, QObject::tr("Points are too close together. Please move or remove a point."));
    if (HasCloseLinesOrPoints())
        return Fail(report, QObject::tr("Lines and/or points are too close together. Please move them apart."));

    std::vector<Shape2D*> holes;
    for (Shape2D* shape : internalShapes) {
        if (shape && shape->isHole)
            holes.push_back(shape);
    }
    // IsShapeOutside does not notice the tested shape lying inside the other one, so both ways.
    for (size_t i = 0; i < holes.size(); ++i) {
        for (size_t j = i + 1; j < holes.size(); ++j) {
            if (!holes[i]->IsShapeOutside(*holes[j], holes[j]->GetWorldMatrix())
                || !holes[j]->IsShapeOutside(*holes[i], holes[i]->GetWorldMatrix()))
                return Fail(report, QObject::tr("Hole shapes should not overlap."));
        }
    }
    for (Shape2D* hole : holes) {
        if (IsShapeOutside(*hole, hole->GetWorldMatrix()))
            return Fail(report, QObject::tr("Hole shapes should be inside a pattern."));
    }
    const Matrix3 world = GetWorldMatrix();
    for (PrintTexture* graphic : printTextures) {
        if (graphic && IsShapeOutside(*graphic, graphic->GetWorldMatrix()) && graphic->IsShapeOutside(*this, world))
            return Fail(report, QObject::tr("Graphics must be placed inside a pattern."));
    }
    return ValidateOutlineIntersections(report);
}

bool Pattern::HasCloseLinesOrPoints()
{
    if (HasClosePoints() || HasFoldBack())
        return true;
    for (const Shape2D* shape : internalShapes) {
        if (shape && shape->HasFoldBack())
            return true;
    }
    for (const Shape2D* shape : internalShapes) {
        if (shape && shape->isHole && (shape->HasClosePoints() || HasStraightLinesCloseTo(*shape)))
            return true;
    }
    return false;
}

bool Pattern::ValidateOutlineIntersections(bool report)
{
    int pointCount = 0;
    int segmentCount = 0;
    CountMeshInput(pointCount, segmentCount, true);

    triangulateio in;
    triangulateio out;
    in.pointlist = static_cast<double*>(std::calloc(size_t(std::max(pointCount, 1)) * 2, sizeof(double)));
    in.segmentlist = static_cast<int*>(std::calloc(size_t(std::max(segmentCount, 1)) * 2, sizeof(int)));
    if (!in.pointlist || !in.segmentlist) {
        FreeTriangulateIO(&in);
        return Fail(report, QObject::tr("Pattern outlines and/or holes are intersecting."));
    }
    int pointIndex = 0;
    int segmentIndex = 0;
    int loopIndex = 0;
    std::vector<MeshVertexOrigin> origins;
    FillMeshInput(pointIndex, segmentIndex, in.pointlist, in.segmentlist, origins, loopIndex, true);
    KT_ASSERT(pointIndex == pointCount && segmentIndex == segmentCount);
    in.numberofpoints = pointIndex;
    in.numberofsegments = segmentIndex;

    std::vector<Vector2> holePoints;
    for (const Shape2D* shape : internalShapes) {
        if (shape && shape->isHole)
            holePoints.push_back(shape->GetInteriorPoint());
    }
    if (!holePoints.empty()) {
        in.holelist = static_cast<double*>(std::calloc(holePoints.size() * 2, sizeof(double)));
        if (in.holelist) {
            for (size_t i = 0; i < holePoints.size(); ++i) {
                in.holelist[2 * i] = double(holePoints[i].x);
                in.holelist[2 * i + 1] = double(holePoints[i].y);
            }
            in.numberofholes = int(holePoints.size());
        }
    }

    // With Steiner points forbidden, the only new points are where two segments cross; a refused
    // input leaves the output empty, which fails the same comparison.
    triangulate("pzYY", &in, &out, nullptr);
    const bool valid = out.numberofpoints == in.numberofpoints;
    out.holelist = nullptr;
    out.regionlist = nullptr;
    FreeTriangulateIO(&in);
    FreeTriangulateIO(&out);
    if (!valid)
        return Fail(report, QObject::tr("Pattern outlines and/or holes are intersecting."));
    return true;
}

} // namespace Tessaly
