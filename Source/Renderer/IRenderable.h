#pragma once
// What every owner of index lists offers the renderer: a name, indexed draws, and its set of
// buffer objects; and what every owner of per-vertex arrays offers when a draw asks for its data.

#include <cstdint>

namespace Tessaly {

class IndexBuffer;
class VertexBuffers;

class IRenderable
{
public:
    virtual ~IRenderable() = default;

    // The render name (GetName and SetName of the renderer; renamed here because Element's
    // GetName already names the model name).
    virtual const char* GetRenderName() const = 0;
    virtual void SetRenderName(const char* name) = 0;
    virtual void DrawWithIndexBuffer(int /*vertexSize*/, uint32_t /*primitive*/, uint32_t /*first*/, uint32_t /*count*/,
                                     const uint32_t* /*indices*/, IndexBuffer* /*buffer*/)
    { }
    virtual void DrawRange(uint32_t /*primitive*/, uint32_t /*first*/, uint32_t /*count*/, const uint32_t* /*indices*/,
                           IndexBuffer* /*buffer*/)
    { }
    virtual void DrawElementsWithVertexSize(int /*vertexSize*/, uint32_t /*primitive*/, uint32_t /*first*/,
                                            uint32_t /*count*/, const uint32_t* /*indices*/)
    { }
    virtual void DrawElements(uint32_t primitive, uint32_t first, uint32_t count, const uint32_t* indices) = 0;
    virtual VertexBuffers* GetVertexBuffers() = 0;
    virtual const VertexBuffers* GetVertexBuffersConst() const = 0;
    virtual void CreateBuffers() = 0;
    virtual void ReleaseBuffers() = 0;
    virtual bool HasBuffers() const = 0;
    virtual void MarkDirty() = 0;
    virtual void RefreshIfDirty() = 0;

    // Asks for a refill of the buffer set, when there is one.
    void MarkBuffersDirty();
};

class ICopyVertexBufferHandler
{
public:
    virtual ~ICopyVertexBufferHandler() = default;

    virtual void CopyVertexData(int components, int bytesPerComponent, uint32_t first, uint32_t count, const void* data)
        = 0;
    virtual void CopyNormalData(int bytesPerComponent, uint32_t first, uint32_t count, const void* data) = 0;
    virtual void CopyColorData(int components, int bytesPerComponent, uint32_t first, uint32_t count, const void* data)
        = 0;
    virtual void CopyTexCoordData(int components, int bytesPerComponent, uint32_t first, uint32_t count,
                                  const void* data)
        = 0;
};

} // namespace Tessaly
