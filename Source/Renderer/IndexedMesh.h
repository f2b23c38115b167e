#pragma once
// One primitive list of a render shape, given by index lists into the shape's sources. The meshes
// the garment cloth builds are unified: one index per corner addresses every attribute.

#include "Common/Vector.h"
#include "Renderer/IRenderable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessaly {

class Shape;

class IndexedMesh : public IRenderable
{
public:
    // A unified triangle list of count indices: positions from source 0, normals from source 1 and,
    // with texture coordinates, channel 0 from source 2.
    IndexedMesh(Shape* shape, int32_t kind, uint32_t count, const uint32_t* indices, bool withTexCoords);
    ~IndexedMesh() override;
    IndexedMesh(const IndexedMesh&) = delete;
    IndexedMesh& operator=(const IndexedMesh&) = delete;

    void Reset();
    void Clear();
    void InitTriangles(uint32_t count, const uint32_t* indices, bool withTexCoords);
    // The channel uses the position indices; the source keeps its form.
    void ShareTexCoordChannel(int32_t source);
    // Takes the shape's current data pointers again (after the shape replaced a source).
    void RefreshSourceData();

    // Positions only, for picking and depth passes.
    void DrawPositions(bool skipPatternQuads);
    // Nearest triangle hit by the ray under the matrix (column-major); hit = (u, v, t). -1 for none.
    int32_t Pick(const Vector3& origin, const Vector3& direction, const float matrix[16], Vector3& hit) const;

    // IRenderable
    const char* GetRenderName() const override { return name.c_str(); }
    void SetRenderName(const char* text) override { name = text ? text : ""; }
    void DrawRange(uint32_t primitive, uint32_t first, uint32_t count, const uint32_t* indices,
                   IndexBuffer* buffer) override;
    void DrawElements(uint32_t primitive, uint32_t first, uint32_t count, const uint32_t* indices) override;
    VertexBuffers* GetVertexBuffers() override { return buffers; }
    const VertexBuffers* GetVertexBuffersConst() const override { return buffers; }
    void CreateBuffers() override;
    void ReleaseBuffers() override;
    bool HasBuffers() const override { return buffers != nullptr; }
    void MarkDirty() override { buffersDirty = true; }
    void RefreshIfDirty() override;

    int32_t primitiveKind = 4;
    bool normalsShared = false;
    bool channelsShared = false;
    uint32_t indexCount = 0;
    std::vector<uint32_t> positionIndices;
    float* positions = nullptr;
    int32_t positionSource = -1;
    int32_t normalSource = -1;
    float* normals = nullptr;
    std::vector<int32_t> channelSources;
    std::vector<float*> channelData;
    std::vector<int32_t> channelSets;
    Shape* shape = nullptr;
    bool unified = false;
    VertexBuffers* buffers = nullptr;
    std::string name;
    bool buffersDirty = true;
};

} // namespace Tessaly
