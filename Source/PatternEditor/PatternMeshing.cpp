// Pattern mesh generation: the piece's outline, internal lines and holes into one constrained
// triangulation whose density follows the particle distance.

#include "Cloth/Trim/PipingPattern.h"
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

// A boundary-point record is an input point when it is its own root, is in use, and lies on the
// cloth boundary or carries no segment mark (marked points belong to lines off the fabric).
bool IsMeshInputPoint(const UBP* point)
{
    if (!point || UBP::GetRoot(const_cast<UBP*>(point)) != point || !point->usedByMesher)
        return false;
    return point->onClothBoundary || point->segmentMark == 0;
}

// The piece first, then its internal shapes in list order.
template<class Visit> void ForEachMeshShape(Pattern& pattern, Visit visit)
{
    visit(static_cast<Shape2D&>(pattern));
    for (Shape2D* shape : pattern.internalShapes)
        if (shape)
            visit(*shape);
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
    uint32_t filled = 0;
    ForEachMeshShape(*this, [&](Shape2D& shape) {
        shape.FillSegmentMeshInput(filled, segments, segmentShapes, shapeCounter, true);
    });
    segmentCount = int32_t(filled);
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
    uint32_t segmentPieces = 0;
    ForEachMeshShape(*this, [&](Shape2D& shape) { shape.CountSegmentMeshInput(segmentPieces); });
    const int32_t segmentTotal = int32_t(segmentPieces);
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
        if (!shape || !shape->isHole)
            continue;
        const Vector2 inside = shape->GetInteriorPointFromBoundary();
        holes.push_back(inside.x);
        holes.push_back(inside.y);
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
    // A piping strip lays its own grid over the points of its outline.
    auto* piping = dynamic_cast<PipingPattern*>(this);
    const int result = piping ? piping->SetupPipingMesh(&in, &out) : triangulate(switches.c_str(), &in, &out, nullptr);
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

    quadCount = 0;
    quads.clear();
    quadEdges.clear();
    quadTriangleCount = 0;
    quadTriangles.clear();

    // Piping strips build their own quads; a piece the remesher refuses keeps triangles.
    const bool quadsStored = isQuadMesh && !IsPipingPattern()
        && StoreQuadMesh(out, segmentCount, in.segmentlist, segmentShapes.data());
    if (!quadsStored) {
        Mesh2D::vertexCount = uint32_t(out.numberofpoints);
        Mesh2D::triangleCount = uint32_t(out.numberoftriangles);
        Mesh2D::positions.resize(Mesh2D::vertexCount);
        for (uint32_t i = 0; i < Mesh2D::vertexCount; ++i)
            Mesh2D::positions[i] = { float(out.pointlist[2 * i]), float(out.pointlist[2 * i + 1]) };
        triangles.assign(out.trianglelist, out.trianglelist + size_t(out.numberoftriangles) * 3);
    }
    // ---- piping strips meshed as quads ----
    if (piping && isQuadMesh)
        piping->StoreGridMesh(&out);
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
