#pragma once
// The render geometry of one visible object: vertex attribute arrays and the primitive lists into
// them, with a buffer object per attribute when the renderer uses them.

#include "Ingredient/ElementVector.h"
#include "Renderer/IRenderable.h"
#include "Renderer/IndexedMesh.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class Controller;
class FabricShape2D;
class Pattern;
class PrintTexture;
class VertexBuffer;

// One vertex attribute array: componentCount floats per element, owned.
class Source
{
public:
    // Takes ownership of data, which holds componentCount × elementCount floats.
    Source(int32_t componentCount, uint32_t elementCount, float* data);
    virtual ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Keeps the first two components of every element (a one-component source gets (value, 0)).
    void ConvertToTexCoords();

    int32_t componentCount = 0;
    uint32_t elementCount = 0;
    float* data = nullptr;
};

class Shape : public Element, public ICopyVertexBufferHandler
{
public:
    Shape();
    ~Shape() override;
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    virtual PrintTexture* GetPrintTexture() const { return nullptr; }
    virtual Pattern* GetOwnerPattern() const { return nullptr; }
    virtual Pattern* GetPattern() const { return nullptr; }
    virtual FabricShape2D* GetSourceMesh() const { return nullptr; }

    void Init();
    void Clear();

    // Each checks the component count and stores the number anyway. Designating the positions
    // makes both vertex maps the identity.
    void SetPositionSource(int32_t n);
    void SetNormalSource(int32_t n);

    // 0 or null when the source is not designated.
    uint32_t GetCurrentVertexCount() const;
    float* GetCurrentVertices() const;
    uint32_t GetNormalCount() const;
    float* GetNormals() const;
    // Texture-coordinate sources are the ones that are neither positions, normals nor colours.
    uint32_t GetTexCoordSourceCount() const;
    int32_t GetTexCoordSourceIndex(uint32_t n) const;
    uint32_t GetTexCoordCount(uint32_t n) const;
    float* GetTexCoords(uint32_t n) const;

    void CreateBuffers();
    void ReleaseBuffers();
    // Flags the position buffer (and the owner pattern's 3D buffer) for upload.
    void InvalidateBuffers();
    void InvalidateNormalBuffer();
    // Flags the texture-coordinate buffers for upload.
    void InvalidateTexCoordBuffers();

    // Face normals (not normalised, so larger triangles weigh more) summed into the corners.
    void UpdateNormals(bool clear, bool normalise);
    void ClearNormals();
    void NormalizeNormals();

    void CopyVertexData(int components, int bytesPerComponent, uint32_t first, uint32_t count,
                        const void* data) override;
    void CopyNormalData(int bytesPerComponent, uint32_t first, uint32_t count, const void* data) override;
    // Not for render shapes: meshes bind their own texture coordinates.
    void CopyColorData(int components, int bytesPerComponent, uint32_t first, uint32_t count,
                       const void* data) override;
    void CopyTexCoordData(int components, int bytesPerComponent, uint32_t first, uint32_t count,
                          const void* data) override;

    SuperVector<Source*> sources { true };
    // 0 positions, 1 normals, 2 colours, 3 to 7 texture-coordinate sources 0 to 4.
    std::vector<VertexBuffer*> vertexBuffers;
    std::vector<uint32_t> driverVertexMap;
    // Per shape vertex, the vertex of the source 3D mesh it shows.
    std::vector<uint32_t> meshVertexMap;
    // The controller whose vertices move this shape; not owned.
    Controller* driver = nullptr;
    int32_t positionSource = -1;
    int32_t normalSource = -1;
    int32_t colorSource = -1;
    SuperVector<IndexedMesh*> meshes { true };

private:
    Source* SourceAt(int32_t n) const;
};

} // namespace Tessaly
