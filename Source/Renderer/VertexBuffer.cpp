#include <GL/glew.h>

#include "Renderer/VertexBuffer.h"

#include "Common/KTMessage.h"

#include <new>

namespace Tessaly {

namespace {

GLenum GLTypeOf(int32_t componentType)
{
    switch (componentType) {
    case 0:
        return GL_UNSIGNED_BYTE;
    case 1:
        return GL_UNSIGNED_INT;
    case 2:
        return GL_FLOAT;
    default:
        KT_ASSERT(false);
        return 0;
    }
}

} // namespace

VertexBuffer::VertexBuffer(int32_t byteSize)
    : VertexBuffer(byteSize, GL_ARRAY_BUFFER, 2)
{ }

VertexBuffer::VertexBuffer(int32_t byteSize, uint32_t target, int32_t type)
    : componentType(type)
    , m_target(target)
{
    KT_ASSERT(byteSize >= 0);
    capacity = byteSize < 0 ? 0 : byteSize;
    GLuint id = 0;
    glGenBuffers(1, &id);
    bufferId = id;
    glBindBuffer(m_target, bufferId);
    glBufferData(m_target, capacity, nullptr, GL_STATIC_DRAW);
    glBindBuffer(m_target, 0);
}

VertexBuffer::~VertexBuffer()
{
    if (bufferId != 0) {
        GLuint id = bufferId;
        glDeleteBuffers(1, &id);
        bufferId = 0;
    }
}

void VertexBuffer::UpdateData(const void* data, int32_t byteOffset, int32_t byteSize)
{
    if (!needsUpload)
        return;
    const bool offsetOk = byteOffset >= 0;
    const bool fits = int64_t(byteOffset) + int64_t(byteSize) <= int64_t(capacity);
    const bool sizeOk = byteSize >= 0;
    KT_ASSERT(offsetOk);
    KT_ASSERT(fits);
    KT_ASSERT(sizeOk);
    // A reported bound is not uploaded: writing past the buffer would be refused by OpenGL anyway.
    if (offsetOk && fits && sizeOk && data) {
        glBindBuffer(m_target, bufferId);
        glBufferSubData(m_target, byteOffset, byteSize, data);
        glBindBuffer(m_target, 0);
    }
    needsUpload = false;
}

IndexBuffer::IndexBuffer(int32_t byteSize, int32_t)
    : VertexBuffer(byteSize, GL_ELEMENT_ARRAY_BUFFER, 1)
{ }

IndexBuffer* IndexBuffer::Create(int32_t byteSize)
{
    return new (std::nothrow) IndexBuffer(byteSize);
}

VertexBuffers::VertexBuffers()
    : buffers(kSlotCount, nullptr)
{ }

VertexBuffers::~VertexBuffers()
{
    for (VertexBuffer*& buffer : buffers) {
        delete buffer;
        buffer = nullptr;
    }
    delete indexBuffer;
    indexBuffer = nullptr;
    textureUnitBuffers.clear();
}

void VertexBuffers::SetBuffer(int slot, VertexBuffer* buffer)
{
    if (slot < 0 || slot >= kSlotCount) {
        KT_ASSERT(false);
        return;
    }
    buffers[size_t(slot)] = buffer;
}

VertexBuffer* VertexBuffers::GetBuffer(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? buffers[size_t(slot)] : nullptr;
}

void VertexBuffers::SetAttributeBuffer(int textureUnit, VertexBuffer* buffer)
{
    bool known = false;
    for (int slot = 3; slot < kSlotCount; ++slot)
        known = known || (buffer && buffers[size_t(slot)] == buffer);
    KT_ASSERT(known);
    textureUnitBuffers.emplace(textureUnit, buffer);
}

void VertexBuffers::Bind(int positionComponents)
{
    if (VertexBuffer* positions = buffers[0]) {
        glBindBuffer(GL_ARRAY_BUFFER, positions->bufferId);
        glVertexPointer(positionComponents, GLTypeOf(positions->componentType), 0, nullptr);
        glEnableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (VertexBuffer* normals = buffers[1]) {
        glBindBuffer(GL_ARRAY_BUFFER, normals->bufferId);
        glNormalPointer(GLTypeOf(normals->componentType), 0, nullptr);
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    for (const auto& [unit, buffer] : textureUnitBuffers) {
        if (!buffer)
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, buffer->bufferId);
        glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glTexCoordPointer(2, GLTypeOf(buffer->componentType), 0, nullptr);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (VertexBuffer* colours = buffers[2]) {
        glBindBuffer(GL_ARRAY_BUFFER, colours->bufferId);
        glColorPointer(4, GLTypeOf(colours->componentType), 0, nullptr);
        glEnableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (indexBuffer)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->bufferId);
}

void VertexBuffers::Unbind()
{
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (const auto& entry : textureUnitBuffers) {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + entry.first));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    textureUnitBuffers.clear();
}

} // namespace Tessaly
