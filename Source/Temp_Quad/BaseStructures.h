#pragma once
// The records of the quad remesher: vertices, edges and faces that refer to each other by 32-bit
// indices into the tables of MeshQuad. Deleted records only lose their alive flag until the tables
// are compacted, so indices stay valid while the remesher runs.

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

// "None" for every index, level and heap position. Larger than every real index, so ordered
// comparisons keep it last.
constexpr int32_t InvalidIndex = 10000000;

// An ascending set of indices; small, so a sorted array serves and the k-th entry is direct.
class QuadIndexSet
{
public:
    bool Insert(int32_t index);
    bool Erase(int32_t index);
    bool Contains(int32_t index) const;
    size_t Size() const { return items.size(); }
    bool Empty() const { return items.empty(); }
    int32_t At(size_t k) const { return items[k]; }
    void Clear() { items.clear(); }
    std::vector<int32_t>::const_iterator begin() const { return items.begin(); }
    std::vector<int32_t>::const_iterator end() const { return items.end(); }
    // A copy for loops whose body may change the set.
    std::vector<int32_t> Items() const { return items; }

private:
    std::vector<int32_t> items;
};

class QuadVertex
{
public:
    virtual ~QuadVertex() = default;

    float GetPosition(int i) const;
    void SetPosition(int i, float value);
    // The k-th smallest face or edge index.
    int32_t GetFace(size_t k) const;
    int32_t GetEdge(size_t k) const;
    void AddFace(int32_t face);
    void AddEdge(int32_t edge);

    Vector2 position;
    QuadIndexSet faces;
    QuadIndexSet edges;
    bool alive = true;
};

class QuadEdge
{
public:
    virtual ~QuadEdge() = default;

    int32_t GetVertex(int i) const;
    void SetVertex(int i, int32_t vertex);
    int32_t GetFace(int i) const;
    void SetFace(int i, int32_t face);
    int32_t OtherVertex(int32_t vertex) const;
    int32_t OtherFace(int32_t face) const;
    // False (and no change) unless old is one of the faces and replacement is not.
    bool ReplaceFace(int32_t old, int32_t replacement);
    // Swaps the end old for replacement when old is an end and replacement is not; keeps the pair
    // ascending.
    bool ReplaceVertex(int32_t old, int32_t replacement);
    bool HasVertex(int32_t vertex) const { return vertices[0] == vertex || vertices[1] == vertex; }
    bool HasFace(int32_t face) const { return face != InvalidIndex && (faces[0] == face || faces[1] == face); }
    void SetVertices(int32_t a, int32_t b);
    void SetFaces(int32_t a, int32_t b);

    int32_t vertices[2] = { InvalidIndex, InvalidIndex };
    int32_t faces[2] = { InvalidIndex, InvalidIndex };
    // 2: the unmeshed region is narrow at the first end, 1: at the second end.
    int32_t frontState = 0;
    int32_t frontLevel = InvalidIndex;
    bool fixed = false;
    bool alive = true;
    int32_t heapIndex = InvalidIndex;
};

class QuadFace
{
public:
    virtual ~QuadFace() = default;

    int32_t GetVertex(int i) const;
    void SetVertex(int i, int32_t vertex);
    int32_t GetEdge(int i) const;
    void SetEdge(int i, int32_t edge);
    bool ReplaceVertex(int32_t old, int32_t replacement);
    bool ReplaceEdge(int32_t old, int32_t replacement);
    bool IsTriangle() const;
    bool IsQuad() const;
    int CornerCount() const { return vertices[3] == InvalidIndex ? 3 : 4; }
    // Slot of a corner or edge, -1 when absent.
    int SlotOfVertex(int32_t vertex) const;
    int SlotOfEdge(int32_t edge) const;

    // Counter-clockwise; a triangle has InvalidIndex as its fourth corner and edge. Edge i joins
    // corner i and corner i + 1.
    int32_t vertices[4] = { InvalidIndex, InvalidIndex, InvalidIndex, InvalidIndex };
    int32_t edges[4] = { InvalidIndex, InvalidIndex, InvalidIndex, InvalidIndex };
    // Closes a three-edge front loop and stays a triangle in the result.
    bool keptTriangle = false;
    bool alive = true;
};

} // namespace Tessaly
