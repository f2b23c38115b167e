// Pattern mesh generation: the piece's outline, internal lines and holes into one constrained
// triangulation whose density follows the particle distance.

#include "Common/KTMessage.h"
#include "Common/Triangulate.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "Temp_Quad/TriangulateIO.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tessaly {

namespace {
const char* const kSource = "PatternMeshing.cpp";

constexpr float kMinParticleDistance = 1.0f;
constexpr float kMaxParticleDistance = 700.0f;

// A boundary-point record is an input point when it is its own root, is in use, and either its
// second flag (a junction) is set or its first flag (merged away) is clear.
bool IsMeshInputPoint(const UBP* point)
{
    if (!point || UBP::GetRoot(const_cast<UBP*>(point)) != point || !point->usedByMesher)
        return false;
    return point->isJunction || !point->isMerged;
}

// The piece first, then its internal shapes in list order.
template<class Visit> void ForEachMeshShape(Pattern& pattern, Visit visit)
{
    visit(static_cast<Shape2D&>(pattern));
    for (Shape2D* shape : pattern.internalShapes)
        if (shape)
            visit(*shape);
}

// Pieces of the segments that take part in meshing; consecutive points of one root are reported.
int32_t CountMeshSegments(const Shape2D& shape)
{
    int32_t count = 0;
    for (const Segment* segment : shape.segments) {
        if (!segment || segment->mark != 0)
            continue;
        const auto& points = segment->points;
        for (size_t i = 1; i < points.size(); ++i) {
            ktAssert(points[i - 1] && points[i] && points[i - 1]->GetRootPoint() != points[i]->GetRootPoint(), kSource,
                     __LINE__);
            ++count;
        }
    }
    return count;
}

// A point strictly inside the closed polygon the shape's segments trace, in boundary-point
// coordinates: the middle of the first inside span of a horizontal line through the middle.
bool InteriorMeshPoint(const Shape2D& shape, Vector2& out)
{
    std::vector<Vector2> polygon;
    for (const Segment* segment : shape.segments) {
        if (!segment)
            continue;
        for (const UBPOnSegment* entry : segment->points) {
            const UBP* root = entry ? entry->GetRootPoint() : nullptr;
            if (!root)
                continue;
            if (polygon.empty() || Length(polygon.back() - root->position) > 1e-6f)
                polygon.push_back(root->position);
        }
    }
    if (polygon.size() < 3)
        return false;
    float minY = polygon[0].y;
    float maxY = polygon[0].y;
    for (const Vector2& p : polygon) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // A slightly odd height avoids running exactly through a corner.
    const double y = minY + (maxY - minY) * 0.5012345;
    std::vector<double> crossings;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        if ((a.y > y) == (b.y > y))
            continue;
        crossings.push_back(a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        if (crossings[i + 1] - crossings[i] > 1e-6) {
            out = { float((crossings[i] + crossings[i + 1]) * 0.5), float(y) };
            return true;
        }
    }
    return false;
}

template<class T> T* AllocateArray(size_t count)
{
    return static_cast<T*>(std::calloc(std::max<size_t>(count, 1), sizeof(T)));
}
} // namespace

std::string Pattern::MeshSwitches(float particleDistance)
{
    const float area = std::sin(1.0471976f) * 0.5f * particleDistance * particleDistance;
    char buffer[512] = {};
    std::memcpy(buffer, "pa", 2);
    // to_chars writes in the C locale whatever the user's locale is.
    const auto written = std::to_chars(buffer + 2, buffer + 480, double(area), std::chars_format::fixed, 6);
    std::memcpy(written.ptr, "zenYY", 5);
    return buffer;
}

float Pattern::GetMeshingParticleDistance()
{
    // Zero or a negative distance would refine for ever; NaN falls back to the default.
    if (std::isnan(MeshResolution))
        MeshResolution = 20.0f;
    MeshResolution = std::clamp(MeshResolution, kMinParticleDistance, kMaxParticleDistance);
    return MeshResolution;
}

void Pattern::CollectMeshInput(int32_t& pointCount, int32_t& segmentCount, double* points, int32_t* segments,
                               int32_t* segmentShapes, int32_t& shapeCounter)
{
    pointCount = 0;
    segmentCount = 0;
    for (UBP* point : boundaryPoints) {
        if (!IsMeshInputPoint(point))
            continue;
        points[2 * pointCount] = point->position.x;
        points[2 * pointCount + 1] = point->position.y;
        ++pointCount;
    }
    ForEachMeshShape(*this, [&](Shape2D& shape) {
        for (Segment* segment : shape.segments) {
            if (!segment)
                continue;
            segment->meshPointIndices.clear();
            if (segment->mark != 0)
                continue;
            const auto& entries = segment->points;
            for (size_t i = 0; i < entries.size(); ++i) {
                const UBP* root = entries[i] ? entries[i]->GetRootPoint() : nullptr;
                const int32_t index = root ? root->index : -1;
                segment->meshPointIndices.push_back(index);
                if (i == 0)
                    continue;
                const UBP* previous = entries[i - 1] ? entries[i - 1]->GetRootPoint() : nullptr;
                segments[2 * segmentCount] = previous ? previous->index : -1;
                segments[2 * segmentCount + 1] = index;
                segmentShapes[segmentCount] = shape.isHole ? -shapeCounter : shapeCounter;
                ++segmentCount;
            }
        }
        ++shapeCounter;
    });
}

void Pattern::GenerateMesh(bool keepShape, bool resetPlacement)
{
    if (!lines.IsClosed() || boundaryPoints.size() < 3)
        return;
    const Matrix3 worldMatrix = GetWorldMatrix();
    const float particleDistance = GetMeshingParticleDistance();

    // The input: every boundary-point root that a meshed segment uses.
    for (UBP* point : boundaryPoints)
        if (point)
            point->usedByMesher = false;
    ForEachMeshShape(*this, [](Shape2D& shape) {
        for (Segment* segment : shape.segments) {
            if (!segment || segment->mark != 0)
                continue;
            for (UBPOnSegment* entry : segment->points)
                if (UBP* root = entry ? entry->GetRootPoint() : nullptr)
                    root->usedByMesher = true;
        }
    });
    int32_t pointTotal = 0;
    for (UBP* point : boundaryPoints) {
        if (!point)
            continue;
        point->index = IsMeshInputPoint(point) ? pointTotal++ : -1;
    }
    int32_t segmentTotal = 0;
    ForEachMeshShape(*this, [&](Shape2D& shape) { segmentTotal += CountMeshSegments(shape); });
    if (pointTotal < 3)
        return;

    triangulateio in;
    triangulateio out;
    in.pointlist = AllocateArray<double>(size_t(pointTotal) * 2);
    in.segmentlist = AllocateArray<int>(size_t(segmentTotal) * 2);
    std::vector<int32_t> segmentShapes(size_t(segmentTotal) + 1);
    std::vector<int32_t> segmentPairs(size_t(segmentTotal) * 2 + 2);
    if (!in.pointlist || !in.segmentlist) {
        FreeTriangulateIO(&in);
        return;
    }
    int32_t pointCount = 0;
    int32_t segmentCount = 0;
    int32_t shapeCounter = 1;
    CollectMeshInput(pointCount, segmentCount, in.pointlist, segmentPairs.data(), segmentShapes.data(), shapeCounter);
    ktAssert(pointCount == pointTotal && segmentCount == segmentTotal, kSource, __LINE__);
    std::copy(segmentPairs.begin(), segmentPairs.begin() + size_t(segmentCount) * 2, in.segmentlist);
    in.numberofpoints = pointCount;
    in.numberofsegments = segmentCount;

    std::vector<double> holes;
    for (Shape2D* shape : internalShapes) {
        Vector2 inside;
        if (shape && shape->isHole && InteriorMeshPoint(*shape, inside)) {
            holes.push_back(inside.x);
            holes.push_back(inside.y);
        }
    }
    if (!holes.empty()) {
        in.holelist = AllocateArray<double>(holes.size());
        std::copy(holes.begin(), holes.end(), in.holelist);
        in.numberofholes = int(holes.size() / 2);
    }

    // Lines learn which input points lie on them before the numbering is used.
    AssignLineMeshPoints(true);

    // Refinement by area only, and no point added on any segment.
    const std::string switches = MeshSwitches(particleDistance);
    const int result = triangulate(switches.c_str(), &in, &out, nullptr);
    out.holelist = nullptr;
    out.regionlist = nullptr;
    const bool usable = (result == TriangulateOk || result == TriangulateRefinementLimit) && out.numberofpoints >= 3
        && out.numberoftriangles > 0 && out.pointlist && out.trianglelist;
    if (!usable) {
        ktAssert(false, kSource, __LINE__);
        FreeTriangulateIO(&in);
        FreeTriangulateIO(&out);
        return;
    }

    const bool transfer = keepShape && GetVertexCount() > 0 && Mesh3D::positions.size() >= Mesh2D::vertexCount
        && Mesh2D::positions.size() >= Mesh2D::vertexCount;
    const auto recordPin = [&](Pin* pin) {
        pin->hasRecordedPosition
            = transfer && pin->vertexIndex >= 0 && size_t(pin->vertexIndex) < Mesh3D::positions.size();
        if (pin->hasRecordedPosition)
            pin->recordedPosition = Mesh3D::positions[size_t(pin->vertexIndex)];
    };
    for (Pin* pin : pins)
        if (pin)
            recordPin(pin);
    for (Line* line : lines)
        if (line)
            for (Pin* pin : line->pins)
                if (pin)
                    recordPin(pin);
    std::vector<Vector3> old3D;
    std::vector<Vector2> old2D;
    if (transfer) {
        old3D.assign(Mesh3D::positions.begin(), Mesh3D::positions.begin() + Mesh2D::vertexCount);
        old2D.assign(Mesh2D::positions.begin(), Mesh2D::positions.begin() + Mesh2D::vertexCount);
        // The search grid still describes the old triangles.
        if (triangleBoxes.size() != Mesh2D::triangleCount)
            BuildPointLocation(old2D);
        else
            RefreshTriangleBoxes(old2D);
    }

    // There is no quad remesher yet: a piece whose mesh type is quad keeps that setting but is
    // meshed as triangles.
    quadCount = 0;
    quads.clear();
    quadEdges.clear();
    quadTriangleCount = 0;
    quadTriangles.clear();

    Mesh2D::vertexCount = uint32_t(out.numberofpoints);
    Mesh2D::triangleCount = uint32_t(out.numberoftriangles);
    Mesh2D::positions.resize(Mesh2D::vertexCount);
    for (uint32_t i = 0; i < Mesh2D::vertexCount; ++i)
        Mesh2D::positions[i] = { float(out.pointlist[2 * i]), float(out.pointlist[2 * i + 1]) };
    triangles.assign(out.trianglelist, out.trianglelist + size_t(out.numberoftriangles) * 3);
    textureCoordinates.clear();
    vertexRecords.clear();
    FreeTriangulateIO(&in);
    FreeTriangulateIO(&out);

    if (placementPending || resetPlacement) {
        if (resetPlacement || arrangement.panName.isEmpty())
            ResetPlacement();
        placementPending = false;
    }
    Mesh3D::indices.clear();
    Mesh3D::vertexCount = Mesh2D::vertexCount;
    Mesh3D::triangleCount = Mesh2D::triangleCount;
    Mesh3D::positions.assign(Mesh2D::vertexCount, Vector3 {});
    // The transfer still reads the old triangles' search grid.
    if (transfer) {
        TransferShapeToNewMesh(old3D, old2D);
    } else {
        Reset3DPosition(false);
    }
    RebuildTriangleSearchGrid();
    UpdateMeshDependents(worldMatrix);
    // Buffers sized for the old mesh would be read past their end.
    ReleaseBuffers();
    CreateBuffers();
}

} // namespace Tessaly
