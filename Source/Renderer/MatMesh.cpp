#include "Renderer/MatMesh.h"

#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/ClothShape.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatShape.h"

namespace Tessaly {

namespace {

Vector3 Corner(const IndexedMesh& mesh, uint32_t vertex)
{
    const float* p = mesh.positions + 3 * size_t(vertex);
    return { p[0], p[1], p[2] };
}

// The three corner vertices of triangle t of a triangle list, false when they cannot be read.
bool TriangleVertices(const IndexedMesh* mesh, int32_t t, uint32_t out[3])
{
    if (!mesh || !mesh->positions || !mesh->shape || t < 0 || mesh->primitiveKind != 4)
        return false;
    const size_t first = 3 * size_t(t);
    if (first + 3 > mesh->positionIndices.size() || first + 3 > mesh->indexCount)
        return false;
    const uint32_t count = mesh->shape->GetCurrentVertexCount();
    for (int i = 0; i < 3; ++i) {
        out[i] = mesh->positionIndices[first + size_t(i)];
        if (out[i] >= count)
            return false;
    }
    return true;
}

} // namespace

MatMesh::MatMesh(MatShape* owner, IndexedMesh* source, Material* newMaterial)
    : ownerShape(owner)
    , renderSource(source)
{
    type = 23;
    name = QStringLiteral("Mesh");
    SetMaterial(newMaterial);
}

MatMesh::~MatMesh()
{
    if (material)
        material->MinusRefer();
    material = nullptr;
}

Material* MatMesh::GetMaterial(unsigned*)
{
    return material;
}

MatMesh* MatMesh::GetMatMesh(unsigned*)
{
    return this;
}

void MatMesh::Deselect()
{
    selected = false;
    pickedTriangle = -1;
    pickedVertex = -1;
}

void MatMesh::SetMaterial(Material* newMaterial)
{
    if (material)
        material->MinusRefer();
    if (!newMaterial) {
        newMaterial = new Material;
        TheLibrary().materialList.push_back(newMaterial);
    }
    material = newMaterial;
    material->PlusRefer();
    ResetTextureChannels();
}

void MatMesh::ResetTextureChannels()
{
    KT_ASSERT(material);
    if (!material)
        return;
    textureChannels.assign(material->textures.size(), 0);
}

void MatMesh::RebuildIndices()
{
    if (!renderSource)
        return;
    // The index buffer takes a changed list only when it is made anew.
    if (renderSource->HasBuffers()) {
        renderSource->ReleaseBuffers();
        renderSource->CreateBuffers();
    }
    renderSource->RefreshSourceData();
    renderSource->MarkDirty();
}

Pattern* MatMesh::GetClothPattern() const
{
    return renderSource && renderSource->shape ? renderSource->shape->GetPattern() : nullptr;
}

Matrix4 MatMesh::GetPickMatrix() const
{
    if (renderSource && renderSource->shape && renderSource->shape->driver)
        return {};
    if (ownerShape && ownerShape->sceneParent)
        return ownerShape->sceneParent->worldMatrix;
    return {};
}

void MatMesh::Pick(const Vector3& origin, const Vector3& direction, const Camera*)
{
    pickedTriangle = -1;
    pickedVertex = -1;
    Vector3 hit;
    int32_t t = -1;
    if (meshKind == 1) {
        if (Pattern* pattern = GetClothPattern())
            t = pattern->PickTriangle(origin, direction, hit);
    } else if (renderSource && renderSource->primitiveKind == 4) {
        const Matrix4 matrix = GetPickMatrix();
        t = renderSource->Pick(origin, direction, matrix.m, hit);
    }
    if (t < 0)
        return;
    pickedTriangle = t;
    pickedBarycentric[0] = hit.x;
    pickedBarycentric[1] = hit.y;
    pickedPoint = GetPickedPointWorld();
    const float u = hit.x, v = hit.y, w = 1.0f - u - v;
    const int corner = (u < w && v < w) ? 0 : (u > w && u > v) ? 1 : 2;
    uint32_t corners[3];
    if (TriangleVertices(renderSource, t, corners))
        pickedVertex = int32_t(corners[corner]);
}

Vector3 MatMesh::GetPickedPointLocal() const
{
    uint32_t c[3];
    if (pickedTriangle < 0 || !TriangleVertices(renderSource, pickedTriangle, c))
        return {};
    const float u = pickedBarycentric[0], v = pickedBarycentric[1];
    return Corner(*renderSource, c[0]) * (1.0f - u - v) + Corner(*renderSource, c[1]) * u
        + Corner(*renderSource, c[2]) * v;
}

Vector3 MatMesh::GetPickedPointWorld() const
{
    return TransformPoint4(GetPickMatrix(), GetPickedPointLocal());
}

void MatMesh::SetTextureCoordinates(uint32_t, const float*, uint32_t, const uint32_t*, uint32_t, int) { }

bool MatMesh::WriteCorner(uint32_t write, uint32_t read, const float* pairs, uint32_t pairCount,
                          const uint32_t* cornerIndices, uint32_t indexLength) const
{
    if (!renderSource || renderSource->channelData.empty() || !renderSource->shape || read >= indexLength
        || write >= renderSource->positionIndices.size())
        return false;
    float* channel = renderSource->channelData[0];
    const uint32_t entry = cornerIndices[read];
    const uint32_t vertex = renderSource->positionIndices[write];
    const int32_t source = renderSource->channelSources[0];
    const uint32_t channelCount = source >= 0 && size_t(source) < renderSource->shape->sources.size()
        ? renderSource->shape->sources[size_t(source)]->elementCount
        : 0;
    if (!channel || entry >= pairCount || vertex >= channelCount)
        return false;
    channel[2 * size_t(vertex)] = pairs[2 * size_t(entry)];
    channel[2 * size_t(vertex) + 1] = pairs[2 * size_t(entry) + 1];
    return true;
}

void MatMesh::DrawGeometry(bool skipPatternQuads)
{
    if (shown && renderSource)
        renderSource->DrawPositions(skipPatternQuads);
}

PatternMatMesh::PatternMatMesh(MatShape* owner, IndexedMesh* source, Material* newMaterial)
    : MatMesh(owner, source, newMaterial)
{
    meshKind = 1;
}

bool PatternMatMesh::IsSelected() const
{
    const Pattern* pattern = GetClothPattern();
    KT_ASSERT(pattern);
    return pattern && pattern->IsSelected();
}

void PatternMatMesh::Select()
{
    Pattern* pattern = GetClothPattern();
    if (pattern && !pattern->IsSelected())
        pattern->Select();
}

void PatternMatMesh::Deselect()
{
    Pattern* pattern = GetClothPattern();
    if (pattern && pattern->IsSelected())
        pattern->Deselect();
    pickedTriangle = -1;
    pickedVertex = -1;
}

void PatternMatMesh::SetTextureCoordinates(uint32_t cornerCount, const float* pairs, uint32_t pairCount,
                                           const uint32_t* cornerIndices, uint32_t indexLength, int sideMode)
{
    const bool hasChannel = renderSource && !renderSource->channelData.empty();
    KT_ASSERT(hasChannel);
    if (!hasChannel || !pairs || !cornerIndices)
        return;
    const bool reversed = sideMode != 0 && sideMode != 2;
    bool inRange = true;
    for (uint32_t i = 0; i < cornerCount; ++i) {
        uint32_t j = i;
        if (reversed && i % 3 == 1)
            j = i + 1;
        else if (reversed && i % 3 == 2)
            j = i - 1;
        inRange = WriteCorner(j, i, pairs, pairCount, cornerIndices, indexLength) && inRange;
    }
    KT_ASSERT(inRange);
    if (renderSource->shape)
        renderSource->shape->InvalidateTexCoordBuffers();
}

void PatternMatMesh::ReportPick()
{
    Shape* shape = renderSource ? renderSource->shape : nullptr;
    KT_ASSERT(shape && shape->driver);
    ClothController* cloth = TheLibrary().currentClothController;
    if (!cloth)
        return;
    int32_t t = pickedTriangle;
    const auto* clothShape = dynamic_cast<const ClothShape*>(shape);
    const Pattern* pattern = GetClothPattern();
    if (clothShape && clothShape->IsMultiSided() && pattern) {
        const int32_t n = int32_t(pattern->GetTriangleCount());
        if (t >= 2 * n)
            return;
        if (t >= n)
            t -= n;
    }
    cloth->ReportPatternPick(this, pickedPoint, t, pickedBarycentric, pickedVertex);
}

} // namespace Tessaly
