#include "Renderer/ClothShape.h"

#include "Common/KTMessage.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/PrintTexture.h"
#include "Renderer/IndexedMesh.h"

#include <algorithm>

namespace Tessaly {

namespace {

float* CopyOf(const float* data, size_t count)
{
    float* copy = new float[count];
    if (data)
        std::copy(data, data + count, copy);
    else
        std::fill(copy, copy + count, 0.0f);
    return copy;
}

} // namespace

ClothShape::ClothShape(uint32_t vertexCount, const float* positions, const float* texCoords,
                       const uint32_t* meshVertices, const std::vector<std::vector<uint32_t>>& sideIndices,
                       Mesh2D* ownerElement, FabricShape2D* source)
{
    Init();
    // A piece without vertices gets an empty shape.
    if (vertexCount > 0) {
        sources.push_back(new Source(3, vertexCount, CopyOf(positions, 3 * size_t(vertexCount))));
        SetPositionSource(0);
        sources.push_back(new Source(3, vertexCount, CopyOf(nullptr, 3 * size_t(vertexCount))));
        SetNormalSource(1);
        if (texCoords)
            sources.push_back(new Source(2, vertexCount, CopyOf(texCoords, 2 * size_t(vertexCount))));
        if (meshVertices)
            std::copy(meshVertices, meshVertices + vertexCount, meshVertexMap.begin());
    }
    const bool withTexCoords = vertexCount > 0 && texCoords;
    for (const std::vector<uint32_t>& side : sideIndices) {
        // Corners naming no vertex would be read past the sources when drawing.
        const bool inRange = std::all_of(side.begin(), side.end(), [&](uint32_t v) { return v < vertexCount; });
        KT_ASSERT(inRange);
        meshes.push_back(new IndexedMesh(this, 4, inRange ? uint32_t(side.size()) : 0, inRange ? side.data() : nullptr,
                                         withTexCoords));
        sideIndexCounts.push_back(int32_t(side.size()));
    }
    UpdateNormals(true, true);
    multiSided = sideIndices.size() != 1;
    owner = ownerElement;
    sourceMesh = source;
    CreateBuffers();
}

PrintTexture* ClothShape::GetPrintTexture() const
{
    return dynamic_cast<PrintTexture*>(owner);
}

Pattern* ClothShape::GetOwnerPattern() const
{
    return dynamic_cast<Pattern*>(owner);
}

Pattern* ClothShape::GetPattern() const
{
    return dynamic_cast<Pattern*>(owner);
}

FabricShape2D* ClothShape::GetFabricShape() const
{
    return dynamic_cast<FabricShape2D*>(owner);
}

bool ClothShape::IsMultiSided() const
{
    if (dynamic_cast<CurvedPattern*>(owner))
        return false;
    return multiSided;
}

} // namespace Tessaly
