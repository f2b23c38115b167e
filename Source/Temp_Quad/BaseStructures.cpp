#include "Temp_Quad/BaseStructures.h"

#include "Common/KTMessage.h"

#include <algorithm>

namespace Tessaly {

namespace {
const char* const kSource = "Temp_Quad/BaseStructures";

bool CheckSlot(int i, int count, int line)
{
    const bool ok = i >= 0 && i < count;
    ktAssert(ok, kSource, line);
    return ok;
}
} // namespace

bool QuadIndexSet::Insert(int32_t index)
{
    const auto at = std::lower_bound(items.begin(), items.end(), index);
    if (at != items.end() && *at == index)
        return false;
    items.insert(at, index);
    return true;
}

bool QuadIndexSet::Erase(int32_t index)
{
    const auto at = std::lower_bound(items.begin(), items.end(), index);
    if (at == items.end() || *at != index)
        return false;
    items.erase(at);
    return true;
}

bool QuadIndexSet::Contains(int32_t index) const
{
    return std::binary_search(items.begin(), items.end(), index);
}

float QuadVertex::GetPosition(int i) const
{
    if (!CheckSlot(i, 2, __LINE__))
        return 0.0f;
    return i == 0 ? position.x : position.y;
}

void QuadVertex::SetPosition(int i, float value)
{
    if (!CheckSlot(i, 2, __LINE__))
        return;
    (i == 0 ? position.x : position.y) = value;
}

int32_t QuadVertex::GetFace(size_t k) const
{
    ktAssert(k < faces.Size(), kSource, __LINE__);
    return k < faces.Size() ? faces.At(k) : InvalidIndex;
}

int32_t QuadVertex::GetEdge(size_t k) const
{
    ktAssert(k < edges.Size(), kSource, __LINE__);
    return k < edges.Size() ? edges.At(k) : InvalidIndex;
}

void QuadVertex::AddFace(int32_t face)
{
    ktAssert(face != InvalidIndex, kSource, __LINE__);
    if (face != InvalidIndex)
        faces.Insert(face);
}

void QuadVertex::AddEdge(int32_t edge)
{
    ktAssert(edge != InvalidIndex, kSource, __LINE__);
    if (edge != InvalidIndex)
        edges.Insert(edge);
}

int32_t QuadEdge::GetVertex(int i) const
{
    return CheckSlot(i, 2, __LINE__) ? vertices[i] : InvalidIndex;
}

void QuadEdge::SetVertex(int i, int32_t vertex)
{
    if (CheckSlot(i, 2, __LINE__))
        vertices[i] = vertex;
}

int32_t QuadEdge::GetFace(int i) const
{
    return CheckSlot(i, 2, __LINE__) ? faces[i] : InvalidIndex;
}

void QuadEdge::SetFace(int i, int32_t face)
{
    if (CheckSlot(i, 2, __LINE__))
        faces[i] = face;
}

int32_t QuadEdge::OtherVertex(int32_t vertex) const
{
    if (vertex == vertices[0])
        return vertices[1];
    if (vertex == vertices[1])
        return vertices[0];
    return InvalidIndex;
}

int32_t QuadEdge::OtherFace(int32_t face) const
{
    if (face == InvalidIndex)
        return InvalidIndex;
    if (face == faces[0])
        return faces[1];
    if (face == faces[1])
        return faces[0];
    return InvalidIndex;
}

bool QuadEdge::ReplaceFace(int32_t old, int32_t replacement)
{
    if ((faces[0] != old && faces[1] != old) || faces[0] == replacement || faces[1] == replacement)
        return false;
    SetFaces(replacement, faces[0] == old ? faces[1] : faces[0]);
    return true;
}

bool QuadEdge::ReplaceVertex(int32_t old, int32_t replacement)
{
    if (!HasVertex(old) || HasVertex(replacement))
        return false;
    SetVertices(replacement, OtherVertex(old));
    return true;
}

void QuadEdge::SetVertices(int32_t a, int32_t b)
{
    vertices[0] = std::min(a, b);
    vertices[1] = std::max(a, b);
}

void QuadEdge::SetFaces(int32_t a, int32_t b)
{
    faces[0] = std::min(a, b);
    faces[1] = std::max(a, b);
}

int32_t QuadFace::GetVertex(int i) const
{
    return CheckSlot(i, 4, __LINE__) ? vertices[i] : InvalidIndex;
}

void QuadFace::SetVertex(int i, int32_t vertex)
{
    if (CheckSlot(i, 4, __LINE__))
        vertices[i] = vertex;
}

int32_t QuadFace::GetEdge(int i) const
{
    return CheckSlot(i, 4, __LINE__) ? edges[i] : InvalidIndex;
}

void QuadFace::SetEdge(int i, int32_t edge)
{
    if (CheckSlot(i, 4, __LINE__))
        edges[i] = edge;
}

bool QuadFace::ReplaceVertex(int32_t old, int32_t replacement)
{
    if (!alive || SlotOfVertex(replacement) >= 0)
        return false;
    const int slot = SlotOfVertex(old);
    if (slot < 0)
        return false;
    vertices[slot] = replacement;
    return true;
}

bool QuadFace::ReplaceEdge(int32_t old, int32_t replacement)
{
    if (!alive || SlotOfEdge(replacement) >= 0)
        return false;
    const int slot = SlotOfEdge(old);
    if (slot < 0)
        return false;
    edges[slot] = replacement;
    return true;
}

bool QuadFace::IsTriangle() const
{
    return alive && vertices[0] != InvalidIndex && vertices[1] != InvalidIndex && vertices[2] != InvalidIndex
        && vertices[3] == InvalidIndex;
}

bool QuadFace::IsQuad() const
{
    return alive && vertices[0] != InvalidIndex && vertices[1] != InvalidIndex && vertices[2] != InvalidIndex
        && vertices[3] != InvalidIndex;
}

int QuadFace::SlotOfVertex(int32_t vertex) const
{
    if (vertex == InvalidIndex)
        return -1;
    for (int i = 0; i < 4; ++i)
        if (vertices[i] == vertex)
            return i;
    return -1;
}

int QuadFace::SlotOfEdge(int32_t edge) const
{
    if (edge == InvalidIndex)
        return -1;
    for (int i = 0; i < 4; ++i)
        if (edges[i] == edge)
            return i;
    return -1;
}

} // namespace Tessaly
