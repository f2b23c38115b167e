#include <GL/glew.h>

#include "Renderer/IndexedMesh.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/Shape.h"
#include "Renderer/VertexBuffer.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace Tessaly {

namespace {

std::atomic<uint32_t> nextMeshSerial { 0 };

Vector3 Transformed(const float m[16], const float* p)
{
    return { m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
             m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14] };
}

} // namespace

IndexedMesh::IndexedMesh(Shape* owner, int32_t, uint32_t count, const uint32_t* indices, bool withTexCoords)
{
    Reset();
    KT_ASSERT(owner);
    shape = owner;
    InitTriangles(count, indices, withTexCoords);
}

IndexedMesh::~IndexedMesh()
{
    Clear();
}

void IndexedMesh::Reset()
{
    primitiveKind = 4;
    normalsShared = channelsShared = false;
    indexCount = 0;
    positionIndices.clear();
    positions = normals = nullptr;
    positionSource = normalSource = -1;
    channelSources.clear();
    channelData.clear();
    channelSets.clear();
    unified = false;
    buffers = nullptr;
    buffersDirty = true;
    SetRenderName(("IndexedMesh" + std::to_string(nextMeshSerial++)).c_str());
}

void IndexedMesh::Clear()
{
    positionIndices.clear();
    channelSources.clear();
    channelData.clear();
    channelSets.clear();
    ReleaseBuffers();
}

void IndexedMesh::InitTriangles(uint32_t count, const uint32_t* indices, bool withTexCoords)
{
    primitiveKind = 4;
    indexCount = count;
    if (count != 0) {
        positionIndices.assign(count, 0);
        if (indices)
            std::copy(indices, indices + count, positionIndices.begin());
        positionSource = 0;
        normalSource = 1;
        normalsShared = true;
        if (withTexCoords)
            ShareTexCoordChannel(2);
        RefreshSourceData();
        CreateBuffers();
    }
    unified = true;
}

void IndexedMesh::ShareTexCoordChannel(int32_t source)
{
    channelSources.push_back(source);
    channelData.push_back(nullptr);
    channelSets.push_back(0);
    channelsShared = true;
    RefreshSourceData();
}

void IndexedMesh::RefreshSourceData()
{
    auto dataOf = [this](int32_t n) -> float* {
        if (!shape || n < 0 || size_t(n) >= shape->sources.size() || !shape->sources[size_t(n)])
            return nullptr;
        return shape->sources[size_t(n)]->data;
    };
    positions = dataOf(positionSource);
    normals = dataOf(normalSource);
    for (size_t i = 0; i < channelSources.size(); ++i)
        channelData[i] = dataOf(channelSources[i]);
}

void IndexedMesh::DrawPositions(bool)
{
    if (positionIndices.empty() || indexCount == 0)
        return;
    KT_ASSERT(positions);
    if (!positions)
        return;
    DrawElements(uint32_t(primitiveKind), 0, std::min<uint32_t>(indexCount, uint32_t(positionIndices.size())),
                 positionIndices.data());
}

int32_t IndexedMesh::Pick(const Vector3& origin, const Vector3& direction, const float matrix[16], Vector3& hit) const
{
    if (!positions || !shape || primitiveKind != 4)
        return -1;
    const uint32_t vertexCount = shape->GetCurrentVertexCount();
    const uint32_t triangles = std::min<uint32_t>(indexCount, uint32_t(positionIndices.size())) / 3;
    int32_t best = -1;
    float bestT = std::numeric_limits<float>::max();
    for (uint32_t t = 0; t < triangles; ++t) {
        const uint32_t* c = positionIndices.data() + 3 * size_t(t);
        if (c[0] >= vertexCount || c[1] >= vertexCount || c[2] >= vertexCount)
            continue;
        const Vector3 a = Transformed(matrix, positions + 3 * size_t(c[0]));
        const Vector3 b = Transformed(matrix, positions + 3 * size_t(c[1]));
        const Vector3 d = Transformed(matrix, positions + 3 * size_t(c[2]));
        Vector3 candidate;
        if (IntersectRayTriangle(a, b, d, origin, direction, candidate) && candidate.z < bestT) {
            bestT = candidate.z;
            best = int32_t(t);
            hit = candidate;
        }
    }
    return best;
}

void IndexedMesh::DrawRange(uint32_t primitive, uint32_t first, uint32_t count, const uint32_t* indices,
                            IndexBuffer* buffer)
{
    if (!indices || count == 0)
        return;
    if (buffers && buffer) {
        RefreshIfDirty();
        buffer->UpdateData(indices, 0, int32_t(count * 4));
        buffers->Bind(3);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->bufferId);
        glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<const void*>(uintptr_t(first) * 4));
        buffers->Unbind();
        return;
    }
    glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, indices + first);
}

void IndexedMesh::DrawElements(uint32_t primitive, uint32_t first, uint32_t count, const uint32_t* indices)
{
    if (!indices || count == 0)
        return;
    if (buffers && buffers->indexBuffer) {
        RefreshIfDirty();
        buffers->indexBuffer->UpdateData(indices, 0, int32_t(indexCount * 4));
        buffers->Bind(3);
        glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<const void*>(uintptr_t(first) * 4));
        buffers->Unbind();
        return;
    }
    glDrawElements(primitive, GLsizei(count), GL_UNSIGNED_INT, indices + first);
}

void IndexedMesh::CreateBuffers()
{
    if (!GraphicOptions::Instance().useVBOs)
        return;
    KT_ASSERT(!buffers);
    if (buffers)
        return;
    buffers = new VertexBuffers;
    buffers->indexBuffer = new IndexBuffer(int32_t(indexCount * 4));
    MarkDirty();
}

void IndexedMesh::ReleaseBuffers()
{
    if (!GraphicOptions::Instance().useVBOs || !buffers)
        return;
    // The vertex buffers belong to the shape.
    std::fill(buffers->buffers.begin(), buffers->buffers.end(), nullptr);
    delete buffers;
    buffers = nullptr;
}

void IndexedMesh::RefreshIfDirty()
{
    if (!buffersDirty || !buffers || !shape)
        return;
    for (int slot = 0; slot < VertexBuffers::kSlotCount; ++slot)
        buffers->buffers[size_t(slot)] = shape->vertexBuffers[size_t(slot)];
    buffersDirty = false;
}

} // namespace Tessaly
