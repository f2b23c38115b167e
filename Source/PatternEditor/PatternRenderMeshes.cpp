// The piece's side of its render shape on the garment cloth: face meshes and their texture
// coordinates, the positions of the render layers, the display value and the 3D vertex cells.

#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "Renderer/ClothShape.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"

#include <algorithm>

namespace Tessaly {

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "render positions are read as packed vectors");
static_assert(sizeof(Vector2) == 2 * sizeof(float), "texture coordinates are read as packed pairs");

const ClothShape* ClothShapeOf(const Pattern& pattern)
{
    return pattern.matShape ? dynamic_cast<const ClothShape*>(pattern.matShape->shape) : nullptr;
}

bool HasSeparateBackLayer(const ClothShape& shape)
{
    return shape.thick && !dynamic_cast<const CurvedPattern*>(shape.owner);
}

// Where the back layer starts in the render shape: after the front sheet and the extra boundary
// points of the internal lines.
size_t BackLayerOffset(const Pattern& pattern)
{
    size_t offset = pattern.GetVertexCount();
    for (const Shape2D* shape : pattern.internalShapes)
        if (shape && !shape->isHole)
            offset += size_t(std::max(0, shape->CountBoundaryMeshPoints()));
    return offset;
}

// How many positions the layer that GetRenderPositions gives holds.
size_t RenderLayerSize(const Pattern& pattern, const ClothShape& shape, bool backLayer)
{
    if (!HasSeparateBackLayer(shape))
        return pattern.Mesh3D::positions.size();
    const size_t offset = backLayer ? BackLayerOffset(pattern) : 0;
    const size_t count = shape.GetCurrentVertexCount();
    return offset < count ? count - offset : 0;
}

// For each outline line (then each hole line) with two mesh points or more, for each of its mesh
// points k, six corners per side-strip segment, each naming k.
std::vector<uint32_t> SideCornerList(const Pattern& pattern, int32_t segments)
{
    std::vector<uint32_t> corners;
    const size_t perVertex = 6 * size_t(std::max(0, segments));
    auto add = [&](const LineList& lines) {
        for (const Line* line : lines)
            if (line && line->meshPointIndices.size() >= 2)
                for (const uint32_t k : line->meshPointIndices)
                    corners.insert(corners.end(), perVertex, k);
    };
    add(pattern.lines);
    for (const Shape2D* shape : pattern.internalShapes)
        if (shape && shape->isHole)
            add(shape->lines);
    return corners;
}

} // namespace

void Pattern::UpdateRenderMeshes()
{
    if (!clothController)
        return;
    Library& library = TheLibrary();
    KT_ASSERT(library.GetPatternEditor());
    KT_ASSERT(matShape);
    if (!matShape)
        return;
    const bool hasTexCoords = !textureCoordinates.empty();
    const float* pairs = hasTexCoords ? &textureCoordinates.front().x : nullptr;
    const uint32_t pairCount = uint32_t(textureCoordinates.size());
    for (unsigned face = 0; face < matShape->meshes.size(); ++face) {
        auto* mesh = dynamic_cast<PatternMatMesh*>(GetMatMesh(&face));
        KT_ASSERT(mesh && mesh->renderSource);
        if (!mesh || !mesh->renderSource)
            continue;
        mesh->RebuildIndices();
        if (!hasTexCoords)
            continue;
        if (face == 2) {
            const std::vector<uint32_t> corners = SideCornerList(*this, clothController->sideStripSegmentCount);
            KT_ASSERT(corners.size() == CountSideMeshIndices());
            mesh->SetTextureCoordinates(uint32_t(corners.size()), pairs, pairCount, corners.data(),
                                        uint32_t(corners.size()), int(face));
        } else {
            const uint32_t* data = GetData();
            const uint32_t length = data ? 3 * GetTriangleCount() : 0;
            mesh->SetTextureCoordinates(mesh->renderSource->indexCount, pairs, pairCount, data, length, int(face));
        }
        ClothController* current = library.currentClothController;
        KT_ASSERT(current);
        if (current)
            current->RefreshPatternTextureCoordinates({ this });
    }
}

const Vector3* Pattern::GetRenderPositions(bool backLayer) const
{
    const ClothShape* shape = ClothShapeOf(*this);
    if (!shape)
        return nullptr;
    if (!HasSeparateBackLayer(*shape))
        return Mesh3D::positions.empty() ? nullptr : Mesh3D::positions.data();
    const float* vertices = shape->GetCurrentVertices();
    const size_t offset = backLayer ? BackLayerOffset(*this) : 0;
    // A layer that would start past the shape's vertices is not there.
    if (!vertices || offset >= shape->GetCurrentVertexCount())
        return nullptr;
    return reinterpret_cast<const Vector3*>(vertices) + offset;
}

void Pattern::ApplyDynamicsProperties(bool force)
{
    const int32_t value = force ? 4 : (active ? 0 : (frozen ? 3 : 1));
    if (matShape)
        matShape->SetMeshesDisplayFlag(value);
    for (PrintTexture* print : printTextures)
        if (print && print->matShape)
            print->matShape->SetMeshesDisplayFlag(value);
}

void Pattern::DrawVertexCells3D(const std::set<uint32_t>& vertices) const
{
    const ClothShape* shape = ClothShapeOf(*this);
    if (!shape)
        return;
    const size_t count = GetVertexCount();
    for (const bool back : { false, true }) {
        if (back && !HasSeparateBackLayer(*shape))
            break;
        const Vector3* positions = GetRenderPositions(back);
        if (!positions || RenderLayerSize(*this, *shape, back) < count)
            continue;
        EmitVertexCells3D(std::vector<Vector3>(positions, positions + count), vertices);
    }
}

void Pattern::DrawVertexCell3D(uint32_t vertex) const
{
    DrawVertexCells3D({ vertex });
}

} // namespace Tessaly
