// The pieces' render shapes on the garment cloth: building the thin and thick layouts, following
// the 3D positions, and the pick report of a piece's render mesh.

#include "Cloth/ClothController.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/ClothShape.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"

#include <algorithm>

namespace Tessaly {

namespace {

// The render vertices of one piece: position, texture coordinate and the mesh vertex copied.
struct RenderVertices
{
    explicit RenderVertices(uint32_t count)
        : positions(3 * size_t(count), 0.0f)
        , texCoords(2 * size_t(count), 0.0f)
        , sources(count, 0)
    { }

    void Copy(uint32_t target, const Pattern& pattern, uint32_t vertex)
    {
        if (target >= sources.size())
            return;
        const auto& p3 = pattern.Mesh3D::positions;
        const auto& p2 = pattern.Mesh2D::positions;
        Vector3 p;
        if (vertex < p3.size())
            p = p3[vertex];
        else if (vertex < p2.size())
            p = { p2[vertex].x, p2[vertex].y, 0.0f };
        positions[3 * size_t(target)] = p.x;
        positions[3 * size_t(target) + 1] = p.y;
        positions[3 * size_t(target) + 2] = p.z;
        if (vertex < pattern.textureCoordinates.size()) {
            texCoords[2 * size_t(target)] = pattern.textureCoordinates[vertex].x;
            texCoords[2 * size_t(target) + 1] = pattern.textureCoordinates[vertex].y;
        }
        sources[target] = vertex;
    }

    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<uint32_t> sources;
};

// The first mesh point of the line after index i of the outline (cyclically), -1 for none.
int64_t FirstPointOfNextLine(const LineList& lines, size_t i)
{
    const Line* next = lines.empty() ? nullptr : lines[(i + 1) % lines.size()];
    return next && !next->meshPointIndices.empty() ? int64_t(next->meshPointIndices.front()) : -1;
}

// Mesh points of the internal lines drawn twice, in the numbering the render folds use.
std::vector<uint32_t> DuplicatedPoints(const Pattern& pattern)
{
    std::vector<uint32_t> points;
    for (const Shape2D* shape : pattern.internalShapes) {
        if (!shape || shape->isHole)
            continue;
        const LineList& lines = shape->lines;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line* line = lines[i];
            if (!line || line->meshPointIndices.size() < 2)
                continue;
            const std::vector<uint32_t>& m = line->meshPointIndices;
            points.insert(points.end(), m.begin(), m.end() - 1);
            if (FirstPointOfNextLine(lines, i) != int64_t(m.back()))
                points.push_back(m.back());
        }
    }
    return points;
}

// The boundary slots of the side wall: every line's mesh points and a closing slot repeating the
// next line's first point, over the outline and then every hole.
std::vector<uint32_t> BoundarySlots(const Pattern& pattern)
{
    std::vector<uint32_t> boundary;
    auto add = [&boundary](const LineList& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line* line = lines[i];
            if (!line)
                continue;
            boundary.insert(boundary.end(), line->meshPointIndices.begin(), line->meshPointIndices.end());
            const int64_t closing = FirstPointOfNextLine(lines, i);
            KT_ASSERT(closing >= 0);
            // A next line without mesh points: the slot repeats this line's last point.
            if (closing >= 0)
                boundary.push_back(uint32_t(closing));
            else if (!line->meshPointIndices.empty())
                boundary.push_back(line->meshPointIndices.back());
            else
                boundary.push_back(0);
        }
    };
    add(pattern.lines);
    for (const Shape2D* shape : pattern.internalShapes)
        if (shape && shape->isHole)
            add(shape->lines);
    return boundary;
}

// Corners of the side wall: six per side-strip segment for each mesh point of the outline lines
// and hole lines that hold two or more.
size_t CountSideWallIndices(const Pattern& pattern, uint32_t segments)
{
    size_t count = 0;
    auto add = [&](const LineList& lines) {
        for (const Line* line : lines)
            if (line && line->meshPointIndices.size() >= 2)
                count += line->meshPointIndices.size() * segments * 6;
    };
    add(pattern.lines);
    for (const Shape2D* shape : pattern.internalShapes)
        if (shape && shape->isHole)
            add(shape->lines);
    return count;
}

// The side wall between the front and back sheet along one outline: two triangles per band of each
// line's mesh points and each of the L segments.
void FillSideWallIndices(const LineList& lines, uint32_t a, uint32_t c, uint32_t segments, uint32_t& slotBase,
                         bool forward, std::vector<uint32_t>& side)
{
    for (const Line* line : lines) {
        const uint32_t n = line ? uint32_t(line->meshPointIndices.size()) : 0;
        if (n >= 2) {
            for (uint32_t k = 0; k < n; ++k) {
                const uint32_t s = slotBase + k;
                for (uint32_t b = 0; b < segments; ++b) {
                    auto v = [&](uint32_t ring, uint32_t t) {
                        return 2 * a + ring * c + s + t;
                    };
                    if (forward)
                        side.insert(side.end(), { v(b, 0), v(b + 1, 0), v(b + 1, 1), v(b, 0), v(b + 1, 1), v(b, 1) });
                    else
                        side.insert(side.end(), { v(b + 1, 0), v(b, 0), v(b, 1), v(b + 1, 0), v(b, 1), v(b + 1, 1) });
                }
            }
        }
        slotBase += n + 1;
    }
}

} // namespace

MatShape* ClothController::CreatePatternRenderShape(Pattern* pattern)
{
    KT_ASSERT(pattern);
    if (!pattern)
        return nullptr;
    const bool curved = dynamic_cast<CurvedPattern*>(pattern) != nullptr;
    const uint32_t vertexCount = pattern->GetVertexCount();
    const std::vector<uint32_t> duplicates = DuplicatedPoints(*pattern);
    const uint32_t a = vertexCount + uint32_t(duplicates.size());
    const bool thick = !curved && displayState.displayMode == 0;
    const std::vector<uint32_t> boundary = thick ? BoundarySlots(*pattern) : std::vector<uint32_t> {};
    const uint32_t c = uint32_t(boundary.size());
    const uint32_t segments = uint32_t(std::max(0, sideStripSegmentCount));
    const uint32_t d = thick ? 2 * a + c * (segments + 1) : a;

    RenderVertices vertices(d);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        vertices.Copy(i, *pattern, i);
        if (thick)
            vertices.Copy(a + i, *pattern, i);
    }
    for (uint32_t k = 0; k < duplicates.size(); ++k) {
        vertices.Copy(vertexCount + k, *pattern, duplicates[k]);
        if (thick)
            vertices.Copy(a + vertexCount + k, *pattern, duplicates[k]);
    }
    for (uint32_t r = 0; thick && r <= segments; ++r)
        for (uint32_t s = 0; s < c; ++s)
            vertices.Copy(2 * a + r * c + s, *pattern, boundary[s]);

    std::vector<std::vector<uint32_t>> sides;
    if (thick) {
        const std::vector<uint32_t>& front = pattern->triangles;
        std::vector<uint32_t> back(front.size());
        for (size_t t = 0; t + 2 < front.size(); t += 3) {
            back[t] = front[t] + a;
            back[t + 1] = front[t + 2] + a;
            back[t + 2] = front[t + 1] + a;
        }
        std::vector<uint32_t> side;
        uint32_t slotBase = 0;
        FillSideWallIndices(pattern->lines, a, c, segments, slotBase, pattern->GetOutlineOrientation(), side);
        for (const Shape2D* shape : pattern->internalShapes)
            if (shape && shape->isHole)
                FillSideWallIndices(shape->lines, a, c, segments, slotBase, !shape->GetOutlineOrientation(), side);
        KT_ASSERT(side.size() == CountSideWallIndices(*pattern, segments));
        sides = { front, back, side };
    } else {
        const uint32_t* data = pattern->GetData();
        const size_t count = data ? 3 * size_t(pattern->GetTriangleCount()) : 0;
        sides.emplace_back(data, data + count);
    }

    const bool withTexCoords = !pattern->textureCoordinates.empty();
    auto* shape = new ClothShape(d, vertices.positions.data(), withTexCoords ? vertices.texCoords.data() : nullptr,
                                 vertices.sources.data(), sides, pattern, pattern);
    shape->thick = thick;
    shape->driver = this;
    Library& library = TheLibrary();
    library.shapeList.push_back(shape);

    KT_ASSERT(pattern->fabric);
    std::vector<Material*> materials;
    for (unsigned face = 0; face < sides.size(); ++face)
        materials.push_back(pattern->fabric ? pattern->fabric->GetMaterial(&face) : nullptr);
    auto* matShape = new MatShape(shape, &materials, nullptr);
    matShape->SetMeshesDisplayFlag(pattern->frozen ? 3 : (pattern->active ? 0 : 1));
    matShape->SetMeshesStrengthened(pattern->strengthened);
    matShape->name = pattern->name;
    matShape->RebuildMeshIndices();
    library.renderShapeList.push_back(matShape);
    if (renderNode) {
        renderNode->AddSceneObject(matShape);
        matShape->PlusRefer();
    }
    return matShape;
}

void ClothController::UpdateRenderShapes(const std::vector<Pattern*>& list)
{
    if (!renderNode || renderNode->sceneObjects.empty())
        return;
    patterns.UpdateIndices();
    auto targetOf = [](Pattern* pattern) -> Shape* {
        // A button head's shape belongs to its style, which places it itself.
        if (!pattern || dynamic_cast<ButtonHead*>(pattern))
            return nullptr;
        KT_ASSERT(pattern->matShape);
        return pattern->matShape ? pattern->matShape->shape : nullptr;
    };
    for (Pattern* pattern : list)
        if (Shape* shape = targetOf(pattern))
            shape->ClearNormals();
    for (Pattern* pattern : list) {
        Shape* shape = targetOf(pattern);
        if (!shape)
            continue;
        float* positions = shape->GetCurrentVertices();
        const uint32_t count
            = std::min<uint32_t>(shape->GetCurrentVertexCount(), uint32_t(shape->meshVertexMap.size()));
        const auto& p3 = pattern->Mesh3D::positions;
        for (uint32_t i = 0; positions && i < count; ++i) {
            const uint32_t source = shape->meshVertexMap[i];
            if (source >= p3.size())
                continue;
            positions[3 * size_t(i)] = p3[source].x;
            positions[3 * size_t(i) + 1] = p3[source].y;
            positions[3 * size_t(i) + 2] = p3[source].z;
        }
        shape->InvalidateBuffers();
        shape->UpdateNormals(false, false);
    }
    for (Pattern* pattern : list)
        if (Shape* shape = targetOf(pattern)) {
            shape->NormalizeNormals();
            shape->InvalidateNormalBuffer();
        }
}

void ClothController::RefreshPatternTextureCoordinates(const std::vector<Pattern*>& list)
{
    for (Pattern* pattern : list) {
        if (!pattern || dynamic_cast<CurvedPattern*>(pattern) || !pattern->matShape || !pattern->matShape->shape)
            continue;
        pattern->matShape->shape->InvalidateTexCoordBuffers();
    }
}

void ClothController::ReportPatternPick(MatMesh* mesh, const Vector3&, int32_t triangle, const float*, int32_t vertex)
{
    Pattern* pattern = mesh ? mesh->GetClothPattern() : nullptr;
    const int index = IndexOfPattern(pattern);
    if (index < 0 || triangle < 0 || vertex < 0)
        return;
    // The render vertex names a copy (back sheet, side wall); the cloth keeps the mesh vertex.
    const Shape* shape = mesh->renderSource ? mesh->renderSource->shape : nullptr;
    uint32_t meshVertex = uint32_t(vertex);
    if (shape && meshVertex < shape->meshVertexMap.size())
        meshVertex = shape->meshVertexMap[meshVertex];
    if (meshVertex >= pattern->GetVertexCount())
        return;
    lastPickedVertex = { index, int(meshVertex) };
}

} // namespace Tessaly
