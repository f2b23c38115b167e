#pragma once
// Thin wrappers of OpenGL buffer objects: an array buffer of floats, an element buffer of 32-bit
// unsigned indices, and the set of both that one renderable owns. Made only with a current context.

#include <cstdint>
#include <map>
#include <vector>

namespace Tessaly {

class VertexBuffer
{
public:
    // A buffer object of that many bytes for static drawing, without data, flagged for upload.
    explicit VertexBuffer(int32_t byteSize);
    virtual ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Uploads only while flagged, then clears the flag; bounds are checked and reported.
    void UpdateData(const void* data, int32_t byteOffset, int32_t byteSize);

    uint32_t bufferId = 0;
    int32_t capacity = 0;
    // 0 unsigned byte, 1 unsigned int, 2 float.
    int32_t componentType = 2;
    bool needsUpload = true;

protected:
    VertexBuffer(int32_t byteSize, uint32_t target, int32_t type);

private:
    uint32_t m_target = 0;
};

class IndexBuffer : public VertexBuffer
{
public:
    explicit IndexBuffer(int32_t byteSize, int32_t /*unused*/ = 0);
    // Null when memory runs out.
    static IndexBuffer* Create(int32_t byteSize);
};

class VertexBuffers
{
public:
    // Slot roles: 0 positions, 1 normals, 2 colours, 3 to 7 texture-coordinate sets.
    static constexpr int kSlotCount = 8;

    VertexBuffers();
    ~VertexBuffers();
    VertexBuffers(const VertexBuffers&) = delete;
    VertexBuffers& operator=(const VertexBuffers&) = delete;

    // The set owns the buffer from now on.
    void SetBuffer(int slot, VertexBuffer* buffer);
    VertexBuffer* GetBuffer(int slot) const;
    // The first mapping of a unit wins until the next Unbind; the buffer must be one of slots 3 to 7.
    void SetAttributeBuffer(int textureUnit, VertexBuffer* buffer);
    // Binds the present buffers as the client arrays (positions with that many components), then
    // the index buffer, which stays bound for the draw.
    void Bind(int positionComponents);
    void Unbind();

    std::vector<VertexBuffer*> buffers;
    IndexBuffer* indexBuffer = nullptr;
    std::map<int, VertexBuffer*> textureUnitBuffers;
    // Set when the owner's data changed and the buffers need a refill.
    bool dirty = false;
};

} // namespace Tessaly
