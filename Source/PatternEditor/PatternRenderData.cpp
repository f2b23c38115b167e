// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The render side of a pattern piece: its buffer objects, indexed draws and per-vertex data.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/VertexBuffer.h"

namespace Tessaly {

namespace {

// Set slots the piece fills: its vertex data, and its texture coordinates for texture unit 0.
constexpr int kVertexSlot = 0;
constexpr int kTexCoordSlot = 3;

} // namespace

const char* Pattern::GetRenderName() const
{
    return renderNameBytes.constData();
}

void Pattern::SetRenderName(const char* name)
{
    renderNameBytes = QByteArray(name ? name : "");
    renderName = QString::fromLocal8Bit(renderNameBytes);
}

void Pattern::DrawWithIndexBuffer(int vertexSize, uint32_t primitive, uint32_t first, uint32_t count,
                                  const uint32_t* indices, IndexBuffer* buffer)
{
    if (!indices || count == 0)
        return;
    if (vertexBuffers && buffer) {
        buffer->UpdateData(indices, 0, int32_t(count * 4));
        vertexBuffers->Bind(vertexSize);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->bufferId);
        glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, nullptr);
        vertexBuffers->Unbind();
    } else {
        glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, indices + first);
    }
}

void Pattern::DrawElementsWithVertexSize(int vertexSize, uint32_t primitive, uint32_t first, uint32_t count,
                                         const uint32_t* indices)
{
    if (!indices || count == 0)
        return;
    if (HasBuffers() && vertexBuffers->indexBuffer) {
        vertexBuffers->indexBuffer->UpdateData(indices, 0, int32_t(count * 4));
        vertexBuffers->Bind(vertexSize);
        glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, nullptr);
        vertexBuffers->Unbind();
    } else {
        glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, indices + first);
    }
}

void Pattern::DrawElements(uint32_t primitive, uint32_t first, uint32_t count, const uint32_t* indices)
{
    DrawElementsWithVertexSize(2, primitive, first, count, indices);
}

void Pattern::CreateBuffers()
{
    if (!GraphicOptions::Instance().useVBOs)
        return;
    KT_ASSERT(!vertexBuffers);
    if (vertexBuffers)
        return;
    const int32_t vertices2D = int32_t(Mesh2D::positions.size());
    vertexBuffers = new VertexBuffers();
    vertexBuffers->SetBuffer(kVertexSlot, new VertexBuffer(vertices2D * 8));
    vertexBuffers->SetBuffer(kTexCoordSlot, new VertexBuffer(vertices2D * 8));
    vertexBuffers->indexBuffer = new IndexBuffer(int32_t(Mesh2D::triangleCount) * 12);
    positionBuffer = new VertexBuffer(int32_t(GetVertexCount()) * 12);
}

void Pattern::ReleaseBuffers()
{
    // Buffers made while buffer objects were on are freed even if the option was turned off since.
    delete vertexBuffers;
    delete positionBuffer;
    delete quadEdgeIndexBuffer;
    vertexBuffers = nullptr;
    positionBuffer = nullptr;
    quadEdgeIndexBuffer = nullptr;
}

void Pattern::MarkDirty()
{
    KT_ASSERT(false);
}

void Pattern::RefreshIfDirty()
{
    KT_ASSERT(false);
}

void Pattern::CopyVertexData(int components, int bytesPerComponent, uint32_t first, uint32_t count, const void* data)
{
    if (!data)
        return;
    if (HasBuffers()) {
        if (VertexBuffer* buffer = vertexBuffers->GetBuffer(kVertexSlot))
            buffer->UpdateData(static_cast<const char*>(data) + size_t(components * bytesPerComponent) * first,
                               int32_t(components * bytesPerComponent) * int32_t(first),
                               int32_t(count) * components * bytesPerComponent);
    } else {
        glVertexPointer(components, GL_FLOAT, 0, static_cast<const float*>(data) + size_t(components) * first);
    }
}

void Pattern::CopyNormalData(int, uint32_t, uint32_t, const void*)
{
    KT_ASSERT(false);
}

void Pattern::CopyColorData(int, int, uint32_t, uint32_t, const void*)
{
    KT_ASSERT(false);
}

void Pattern::CopyTexCoordData(int components, int bytesPerComponent, uint32_t first, uint32_t count, const void* data)
{
    if (!data)
        return;
    if (HasBuffers()) {
        if (VertexBuffer* buffer = vertexBuffers->GetBuffer(kTexCoordSlot)) {
            buffer->UpdateData(static_cast<const char*>(data) + size_t(components * bytesPerComponent) * first,
                               int32_t(components * bytesPerComponent) * int32_t(first),
                               int32_t(count) * components * bytesPerComponent);
            vertexBuffers->SetAttributeBuffer(0, buffer);
        }
    } else {
        glTexCoordPointer(components, GL_FLOAT, 0, static_cast<const float*>(data) + size_t(components) * first);
    }
}

Vector3 Pattern::GetPickedPoint3D() const
{
    const uint32_t* data = GetData();
    if (!data || pickedTriangle < 0 || uint32_t(pickedTriangle) >= GetTriangleCount())
        return {};
    const size_t t = size_t(pickedTriangle);
    const auto& p = Mesh3D::positions;
    const uint32_t a = data[3 * t], b = data[3 * t + 1], c = data[3 * t + 2];
    if (a >= p.size() || b >= p.size() || c >= p.size())
        return {};
    return p[a] + (p[b] - p[a]) * pickedWeights[0] + (p[c] - p[a]) * pickedWeights[1];
}

void Pattern::CollectOutlinePoints(std::vector<Vector2>& out) const
{
    const Matrix3 world = GetWorldMatrix();
    for (const Line* line : lines) {
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        if (!line->samples.empty()) {
            for (const Point* sample : line->samples)
                if (sample)
                    out.push_back(TransformPoint2D(world, sample->position));
        } else {
            out.push_back(TransformPoint2D(world, line->startPoint->position));
            out.push_back(TransformPoint2D(world, line->endPoint->position));
        }
    }
}

} // namespace Tessaly
