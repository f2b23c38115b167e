#include <GL/glew.h>

#include "Renderer/Shape.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace Tessaly {

namespace {

constexpr int kPositionSlot = 0;
constexpr int kNormalSlot = 1;
constexpr int kFirstTexCoordSlot = 3;
constexpr uint32_t kTexCoordSlots = 5;

Vector3 ReadVector(const float* data, uint32_t index)
{
    const float* p = data + 3 * size_t(index);
    return { p[0], p[1], p[2] };
}

void AddVector(float* data, uint32_t index, const Vector3& v)
{
    float* p = data + 3 * size_t(index);
    p[0] += v.x;
    p[1] += v.y;
    p[2] += v.z;
}

} // namespace

Source::Source(int32_t components, uint32_t elements, float* values)
    : componentCount(components)
    , elementCount(elements)
    , data(values)
{
    KT_ASSERT(elements != 0);
}

Source::~Source()
{
    delete[] data;
}

void Source::ConvertToTexCoords()
{
    if (!data || componentCount == 2 || componentCount < 1)
        return;
    float* pairs = new float[2 * size_t(elementCount)];
    for (uint32_t i = 0; i < elementCount; ++i) {
        const float* element = data + size_t(componentCount) * i;
        pairs[2 * size_t(i)] = element[0];
        pairs[2 * size_t(i) + 1] = componentCount > 1 ? element[1] : 0.0f;
    }
    delete[] data;
    data = pairs;
    componentCount = 2;
}

Shape::Shape()
{
    Init();
}

Shape::~Shape()
{
    Clear();
}

void Shape::Init()
{
    type = 21;
    positionSource = normalSource = colorSource = -1;
    sources.owns = true;
    meshes.owns = true;
    driverVertexMap.clear();
    meshVertexMap.clear();
    driver = nullptr;
    vertexBuffers.assign(8, nullptr);
}

void Shape::Clear()
{
    meshes.Clear(true);
    sources.Clear(true);
    driverVertexMap.clear();
    meshVertexMap.clear();
    ReleaseBuffers();
    vertexBuffers.assign(8, nullptr);
    positionSource = normalSource = colorSource = -1;
}

Source* Shape::SourceAt(int32_t n) const
{
    if (n < 0 || size_t(n) >= sources.size())
        return nullptr;
    return sources[size_t(n)];
}

void Shape::SetPositionSource(int32_t n)
{
    const Source* source = SourceAt(n);
    KT_ASSERT(source && source->componentCount == 3);
    positionSource = n;
    const uint32_t count = source ? source->elementCount : 0;
    driverVertexMap.resize(count);
    meshVertexMap.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        driverVertexMap[i] = meshVertexMap[i] = i;
}

void Shape::SetNormalSource(int32_t n)
{
    const Source* source = SourceAt(n);
    KT_ASSERT(source && source->componentCount == 3);
    normalSource = n;
}

uint32_t Shape::GetCurrentVertexCount() const
{
    const Source* source = SourceAt(positionSource);
    return source ? source->elementCount : 0;
}

float* Shape::GetCurrentVertices() const
{
    const Source* source = SourceAt(positionSource);
    return source ? source->data : nullptr;
}

uint32_t Shape::GetNormalCount() const
{
    const Source* source = SourceAt(normalSource);
    return source ? source->elementCount : 0;
}

float* Shape::GetNormals() const
{
    const Source* source = SourceAt(normalSource);
    return source ? source->data : nullptr;
}

uint32_t Shape::GetTexCoordSourceCount() const
{
    uint32_t count = 0;
    for (int32_t i = 0; i < int32_t(sources.size()); ++i)
        if (i != positionSource && i != normalSource && i != colorSource)
            ++count;
    return count;
}

int32_t Shape::GetTexCoordSourceIndex(uint32_t n) const
{
    uint32_t seen = 0;
    for (int32_t i = 0; i < int32_t(sources.size()); ++i) {
        if (i == positionSource || i == normalSource || i == colorSource)
            continue;
        if (seen++ == n)
            return i;
    }
    return -1;
}

uint32_t Shape::GetTexCoordCount(uint32_t n) const
{
    const Source* source = SourceAt(GetTexCoordSourceIndex(n));
    return source ? source->elementCount : 0;
}

float* Shape::GetTexCoords(uint32_t n) const
{
    const Source* source = SourceAt(GetTexCoordSourceIndex(n));
    return source ? source->data : nullptr;
}

void Shape::CreateBuffers()
{
    if (!GraphicOptions::Instance().useVBOs)
        return;
    auto make = [this](int slot, uint32_t bytes) {
        KT_ASSERT(!vertexBuffers[size_t(slot)]);
        if (vertexBuffers[size_t(slot)] || bytes == 0)
            return;
        vertexBuffers[size_t(slot)] = new VertexBuffer(int32_t(bytes));
    };
    if (GetCurrentVertexCount() > 0)
        make(kPositionSlot, GetCurrentVertexCount() * 12);
    if (GetNormalCount() > 0)
        make(kNormalSlot, GetNormalCount() * 12);
    const uint32_t channels = std::min(GetTexCoordSourceCount(), kTexCoordSlots);
    for (uint32_t n = 0; n < channels; ++n)
        if (GetTexCoordCount(n) > 0)
            make(kFirstTexCoordSlot + int(n), GetTexCoordCount(n) * 8);
    for (IndexedMesh* mesh : meshes)
        if (mesh && mesh->buffers)
            for (int slot = 0; slot < VertexBuffers::kSlotCount; ++slot)
                mesh->buffers->buffers[size_t(slot)] = vertexBuffers[size_t(slot)];
}

void Shape::ReleaseBuffers()
{
    if (!GraphicOptions::Instance().useVBOs)
        return;
    for (VertexBuffer*& buffer : vertexBuffers) {
        delete buffer;
        buffer = nullptr;
    }
    for (IndexedMesh* mesh : meshes)
        if (mesh && mesh->buffers)
            std::fill(mesh->buffers->buffers.begin(), mesh->buffers->buffers.end(), nullptr);
}

void Shape::InvalidateBuffers()
{
    if (VertexBuffer* buffer = vertexBuffers[kPositionSlot])
        buffer->needsUpload = true;
    if (Pattern* pattern = GetOwnerPattern())
        if (pattern->positionBuffer)
            pattern->positionBuffer->needsUpload = true;
}

void Shape::InvalidateNormalBuffer()
{
    if (VertexBuffer* buffer = vertexBuffers[kNormalSlot])
        buffer->needsUpload = true;
}

void Shape::InvalidateTexCoordBuffers()
{
    for (uint32_t n = 0; n < kTexCoordSlots; ++n)
        if (VertexBuffer* buffer = vertexBuffers[kFirstTexCoordSlot + n])
            buffer->needsUpload = true;
}

void Shape::ClearNormals()
{
    if (float* normals = GetNormals())
        std::fill(normals, normals + 3 * size_t(GetNormalCount()), 0.0f);
}

void Shape::NormalizeNormals()
{
    float* normals = GetNormals();
    if (!normals)
        return;
    const uint32_t count = GetNormalCount();
    for (uint32_t i = 0; i < count; ++i) {
        Vector3 n = ReadVector(normals, i);
        Normalize3(n);
        float* p = normals + 3 * size_t(i);
        p[0] = n.x;
        p[1] = n.y;
        p[2] = n.z;
    }
}

void Shape::UpdateNormals(bool clear, bool normalise)
{
    float* positions = GetCurrentVertices();
    float* normals = GetNormals();
    if (!positions || !normals)
        return;
    if (clear)
        ClearNormals();
    const uint32_t positionCount = GetCurrentVertexCount();
    const uint32_t normalCount = GetNormalCount();
    for (const IndexedMesh* mesh : meshes) {
        if (!mesh || mesh->positionIndices.empty() || mesh->primitiveKind != 4)
            continue;
        const uint32_t* corners = mesh->positionIndices.data();
        const uint32_t count = std::min<uint32_t>(mesh->indexCount, uint32_t(mesh->positionIndices.size())) / 3;
        for (uint32_t t = 0; t < count; ++t) {
            const uint32_t a = corners[3 * t], b = corners[3 * t + 1], c = corners[3 * t + 2];
            if (a >= positionCount || b >= positionCount || c >= positionCount || a >= normalCount || b >= normalCount
                || c >= normalCount)
                continue;
            const Vector3 p0 = ReadVector(positions, a);
            const Vector3 face = Cross(ReadVector(positions, b) - p0, ReadVector(positions, c) - p0);
            AddVector(normals, a, face);
            AddVector(normals, b, face);
            AddVector(normals, c, face);
        }
    }
    if (normalise)
        NormalizeNormals();
    InvalidateNormalBuffer();
}

void Shape::CopyVertexData(int components, int bytesPerComponent, uint32_t first, uint32_t count, const void* data)
{
    if (!data)
        return;
    if (VertexBuffer* buffer = vertexBuffers[kPositionSlot]) {
        buffer->UpdateData(data, components * bytesPerComponent * int32_t(first),
                           components * bytesPerComponent * int32_t(count));
        return;
    }
    glVertexPointer(components, GL_FLOAT, 0, static_cast<const float*>(data) + size_t(components) * first);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void Shape::CopyNormalData(int bytesPerComponent, uint32_t first, uint32_t count, const void* data)
{
    if (!data)
        return;
    if (VertexBuffer* buffer = vertexBuffers[kNormalSlot]) {
        buffer->UpdateData(data, 3 * bytesPerComponent * int32_t(first), 3 * bytesPerComponent * int32_t(count));
        return;
    }
    glNormalPointer(GL_FLOAT, 0, static_cast<const float*>(data) + 3 * size_t(first));
    glEnableClientState(GL_NORMAL_ARRAY);
}

void Shape::CopyColorData(int, int, uint32_t, uint32_t, const void*)
{
    KT_ASSERT(false);
}

void Shape::CopyTexCoordData(int, int, uint32_t, uint32_t, const void*)
{
    KT_ASSERT(false);
}

} // namespace Tessaly
