// A piece's default placement, its 3D layout from the 2D mesh and what follows the mesh's numbering.

#include "Avatar/Avatar.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/SeamLinePair.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {
// The nearest vertex, the lowest index on a tie; -1 for an empty mesh.
int32_t NearestVertex(const std::vector<Vector2>& positions, uint32_t count, const Vector2& p)
{
    int32_t best = -1;
    float bestDistance = FLT_MAX;
    for (uint32_t i = 0; i < count && i < positions.size(); ++i) {
        const float d = Length(positions[i] - p);
        if (d < bestDistance) {
            bestDistance = d;
            best = int32_t(i);
        }
    }
    return best;
}
} // namespace

float Pattern::ComputeDefaultPlacement()
{
    const Avatar* avatar = TheLibrary().currentAvatar;
    const Vector3 c = avatar ? avatar->GetCenter() : Vector3 { 0.0f, 0.0f, 0.0f };
    UpdateBoundingBox(true);
    const BoundingRectangle& box = boundingRectangle;
    arrangementMatrix = Matrix4::Identity();
    arrangementMatrix.m[12] = (box.minX + box.maxX) / 2.0f + c.x;
    arrangementMatrix.m[13] = (box.minY + box.maxY) / 2.0f;
    arrangementMatrix.m[14] = c.z + 200.0f;
    return c.z + 200.0f;
}

void Pattern::ResetPlacement()
{
    ComputeDefaultPlacement();
    arrangement.SetDefaults(TheLibrary().arrangementType);
}

void Pattern::AttachPinsToMesh(const Matrix3& worldMatrix)
{
    const uint32_t count = Mesh2D::vertexCount;
    if (count == 0 || Mesh2D::positions.empty())
        return;
    for (Pin* pin : pins)
        if (pin)
            pin->vertexIndex = NearestVertex(Mesh2D::positions, count, TransformPoint2D(worldMatrix, pin->localPosition));
    for (Line* line : lines) {
        if (!line)
            continue;
        for (Pin* pin : line->pins)
            if (pin)
                pin->vertexIndex = NearestVertex(
                    Mesh2D::positions, count, TransformPoint2D(worldMatrix, line->GetPointAtParameter(pin->lineParameter)));
    }
}

void Pattern::UpdateStitchRegions()
{
    for (ThickParametricLine* line : topStitches)
        if (line)
            line->UpdateRegions();
    for (Shape2D* shape : internalShapes)
        if (shape)
            for (ThickParametricLine* line : shape->topStitches)
                if (line)
                    line->UpdateRegions();
    UpdateStitchMeshes();
}

void Pattern::UpdateStitchMeshes()
{
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    const bool internalLines = std::any_of(internalShapes.begin(), internalShapes.end(),
                                           [](const Shape2D* shape) { return shape && !shape->topStitches.empty(); });
    if (printTextures.empty() && topStitches.empty() && !internalLines && (!editor || editor->seamLinePairs.empty()))
        return;
    if (!printTextures.empty())
        printTextures.BuildMeshes(Mesh2D::positions, Mesh2D::triangleCount, triangleBoxes, triangleGrid);
    if (!topStitches.empty())
        topStitches.BuildStitchMeshes(triangleBoxes, triangleGrid);
    for (Shape2D* shape : internalShapes)
        if (shape && !shape->topStitches.empty())
            shape->topStitches.BuildStitchMeshes(triangleBoxes, triangleGrid);
    if (!editor)
        return;
    // A pair with both sides on this piece is handled on both sides.
    const auto onThisPiece = [this](const SeamLine& line) { return line.shape && line.shape->GetPattern() == this; };
    for (SeamLinePair* pair : editor->seamLinePairs) {
        if (!pair)
            continue;
        for (int side = 0; side < 2; ++side) {
            SeamLine& seam = side == 0 ? pair->firstSeamLine : pair->secondSeamLine;
            if (!onThisPiece(seam))
                continue;
            seam.BuildStitchMeshes(triangleBoxes, triangleGrid);
            for (SeamLineStitchPair* stitch : pair->stitchPairs)
                if (stitch && stitch->stitches[side])
                    stitch->stitches[side]->BuildStitchMeshes(triangleBoxes, triangleGrid);
        }
    }
}

void Pattern::ResetSeamPairStates(const SeamLinePairList& pairs)
{
    for (SeamLinePair* pair : pairs) {
        if (!pair || !pair->TouchesPattern(this))
            continue;
        pair->seamShown = false;
        pair->firstSeamLine.pointsUnited = false;
        pair->secondSeamLine.pointsUnited = false;
    }
}

void Pattern::BuildVertexTriangleLists()
{
    vertexTriangles.assign(GetVertexCount(), {});
    const uint32_t* corners = GetData();
    if (!corners)
        return;
    const uint32_t count = GetTriangleCount();
    for (uint32_t t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k)
            if (corners[size_t(t) * 3 + k] < vertexTriangles.size())
                vertexTriangles[corners[size_t(t) * 3 + k]].push_back(t);
}

void Pattern::UpdateMeshDependents(const Matrix3& worldMatrix)
{
    AttachPinsToMesh(worldMatrix);
    MapLinesToMesh();
    UpdateStitchRegions();
    ComputeTextureCoordinates(false);
    pinnedVertexMarks.assign(GetVertexCount(), 0);
    inactiveVertexMarks.assign(GetVertexCount(), 0);
    pinVertexMarks.assign(GetVertexCount(), 0);
    BuildVertexTriangleLists();
    ResetPickState();
}

void Pattern::Reset3DPosition(bool flat)
{
    const uint32_t count = std::min<uint32_t>(Mesh2D::vertexCount, uint32_t(Mesh2D::positions.size()));
    if (Mesh3D::positions.size() < Mesh2D::vertexCount)
        Mesh3D::positions.resize(Mesh2D::vertexCount);
    UpdateBoundingBox(true);
    const BoundingRectangle& box = boundingRectangle;
    const Vector2 centre { (box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f };
    const Pan* volume = flat ? nullptr : TheLibrary().FindPanByName(arrangement.panName);
    if (!volume) {
        for (uint32_t i = 0; i < count; ++i) {
            const Vector2 p = Mesh2D::positions[i] - centre;
            Mesh3D::positions[i] = TransformPoint4(arrangementMatrix, { p.x, p.y, 0.0f });
        }
        return;
    }

    // A private copy, inflated by the offset.
    Pan pan(*volume);
    pan.radiusX += arrangement.offset;
    pan.RebuildProfile();
    pan.radiusY += arrangement.offset;
    pan.RebuildProfile();
    const float a0 = arrangement.positionX * pan.GetPerimeter();
    const float h0 = arrangement.positionY * pan.height;
    const Matrix4 frame = pan.GetSurfaceFrame({ a0, h0 });
    const Matrix4 inverseFrame = InvertRigidMatrix4(frame);
    const float angle = arrangement.orientation / -180.0f * kPi;
    const float r0 = std::cos(angle);
    const float r1 = std::sin(angle);
    const bool curved = arrangement.type == Arrangement::Curved;
    Matrix4 m;
    MultiplyMatrix4(frame, arrangementMatrix, m);
    if (curved)
        MultiplyMatrix4(m, inverseFrame, m);
    std::vector<Vector2> turned(count);
    for (uint32_t i = 0; i < count; ++i) {
        float x = Mesh2D::positions[i].x - centre.x;
        float y = Mesh2D::positions[i].y - centre.y;
        if (arrangement.leftRightReverse)
            x = -x;
        if (arrangement.upDownReverse)
            y = -y;
        turned[i] = { r0 * x - r1 * y, r1 * x + r0 * y };
    }
    if (curved) {
        float low = FLT_MAX;
        float high = -FLT_MAX;
        for (const Vector2& t : turned) {
            low = std::min(low, a0 + t.x);
            high = std::max(high, a0 + t.x);
        }
        const float reference = arrangement.wrapDirection > 1 ? high : low;
        for (uint32_t i = 0; i < count; ++i)
            Mesh3D::positions[i]
                = TransformPoint4(m, pan.GetSurfacePoint({ a0 + turned[i].x, h0 + turned[i].y }, reference));
    } else {
        for (uint32_t i = 0; i < count; ++i)
            Mesh3D::positions[i] = TransformPoint4(m, { turned[i].x, turned[i].y, 0.0f });
    }
}

} // namespace Tessaly
