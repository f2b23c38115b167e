#pragma once
// The quad remesher: turns the triangles of a pattern piece into a quad-dominant mesh by an
// advancing front (the Q-Morph method). The front starts on the outline, holes and internal lines;
// each step builds a quad on the front edge of highest priority from the edge, two side edges and
// a top edge, recovering missing edges by diagonal swaps and splits. Records are deleted by
// clearing their alive flag and dropped by the final compaction.

#include "Temp_Quad/BaseStructures.h"

#include <array>
#include <deque>

namespace Tessaly {

// Base, side at the base's second end, top, side at the base's first end: counter-clockwise
// around the quad to be made.
using QuadRequest = std::array<int32_t, 4>;

// A full turn as corner and front angles measure it.
inline constexpr float kFullTurn = 6.283185f;

// A front edge handed together with its open face.
struct FrontEdgeFace
{
    int32_t edge = InvalidIndex;
    int32_t face = InvalidIndex;
    friend bool operator==(const FrontEdgeFace&, const FrontEdgeFace&) = default;
};

// How far a vertex may travel against (lower, at most 0) and along (upper) a direction.
struct MoveBounds
{
    float lower = -10000000.0f;
    float upper = 10000000.0f;
};

class MeshQuad
{
public:
    virtual ~MeshQuad() = default;

    // ---- tables ----
    QuadVertex& GetVertex(int32_t i);
    QuadFace& GetFace(int32_t i);
    QuadEdge& GetEdge(int32_t i);
    int32_t FindEdge(int32_t a, int32_t b);
    int32_t VertexCount() const { return int32_t(vertices.size()); }
    int32_t FaceCount() const { return int32_t(faces.size()); }
    int32_t EdgeCount() const { return int32_t(edges.size()); }
    // Set once an internal check failed; the driver then gives up and keeps the triangles.
    bool IsBroken() const { return broken; }
    int32_t AddVertex(const Vector2& position);
    int32_t AddTriangle(int32_t a, int32_t b, int32_t c);

    // ---- set-up ----
    void BuildEdges(int32_t segmentCount, const int32_t* segments);
    void InitFront();
    void PrepareFront();

    // ---- front queue ----
    void PushFrontEdge(int32_t edge);
    int32_t PopFrontEdge();
    void UpdateFrontEdge(int32_t edge);
    void RemoveFrontEdge(int32_t edge);
    void SetFrontLevel(int32_t edge, int32_t level);
    void RequeueFrontEdge(int32_t edge);
    void UpdateFrontState(int32_t edge);
    bool FrontPrecedes(int32_t a, int32_t b);
    bool HeapEmpty() const { return frontHeap.empty(); }

    // ---- smoothing and swap ----
    void SmoothVertex(int32_t vertex, bool allowFront);
    void SmoothAllVertices();
    void SmoothFrontVertex(int32_t vertex);
    void SmoothQuadCorners(int32_t face);
    void RestoreIfDegenerate(int32_t vertex, const Vector2& oldPosition);
    bool SwapDiagonal(int32_t edge);

    // ---- main loop ----
    void Step();
    void OnLevelChange();

    // ---- queries ----
    float EdgeLength(int32_t edge);
    float TriangleArea(int32_t face);
    float QuadArea(int32_t face);
    float AngleBetweenEdges(int32_t vertex, int32_t a, int32_t b);
    float CornerAngle(int32_t face, int corner);
    float FrontAngle(int32_t a, int32_t b, bool outgoing);
    bool IntersectEdge(const Vector2& p, const Vector2& q, int32_t edge, Vector2& out);
    bool IsFixedEdge(int32_t edge);
    bool IsFrontEdge(int32_t edge);
    bool TouchesFixedEdge(int32_t vertex);
    bool IsOnFront(int32_t vertex);
    bool QuadTouchesFront(int32_t face);
    bool IsBetweenQuads(int32_t edge);
    bool IsSurroundedByQuads(int32_t vertex);
    bool CanSwapEdge(int32_t edge);
    int32_t CommonVertex(int32_t a, int32_t b);
    int32_t EdgeBetween(int32_t a, int32_t b);
    int32_t FaceOfFourEdges(int32_t e1, int32_t e2, int32_t e3, int32_t e4);
    int32_t IncomingFace(int32_t vertex, int32_t edge);
    int32_t OutgoingFace(int32_t vertex, int32_t edge);
    int32_t EdgeBeforeInOutgoingFace(int32_t vertex, int32_t edge);
    int32_t FaceAcross(int32_t face, int slot);
    int32_t OpenFace(int32_t edge);
    FrontEdgeFace NextFrontEdge(FrontEdgeFace pair, int end);
    int32_t TriangleEdgeAtVertex(int32_t vertex, int32_t edge, bool outgoing);
    int32_t NextFrontEdgeAround(int32_t vertex, int32_t edge, bool outgoing);
    int32_t FrontLoopLength(int32_t edge, bool unlimited);
    int32_t FrontChainLength(int32_t p, int32_t q, int32_t edge, bool unlimited);
    bool IsSideEdgeAcceptable(int32_t base, int32_t side, int32_t loopLength);
    void VertexMoveBounds(int32_t vertex, const Vector2& direction, MoveBounds& out);
    bool MergePosition(int32_t a, int32_t b, Vector2& out);

    // ---- move bounds of one face ----
    void TriangleMoveBounds(int32_t vertex, int32_t face, const Vector2& direction, MoveBounds& out);
    void QuadMoveBounds(int32_t vertex, int32_t face, const Vector2& direction, MoveBounds& out);

    // ---- side edges ----
    void SelectSideEdges(QuadRequest& request);
    int32_t SplitEdge(int32_t vertex, int32_t edge, const Vector2& point);
    bool TakeFrontEdgeAsTop(int32_t endA, int32_t endB, int32_t frontEdge, QuadRequest& request);

    // ---- quad completion and small loops ----
    bool FindTopEdge(QuadRequest& request);
    void UpdateFrontAfterQuad(const QuadRequest& request);
    void RefreshAroundQuad();
    bool CloseSmallLoop(int32_t edge);

    // ---- special cases ----
    // The open face of a front edge with one side edge chosen (front state 1 or 2), else none.
    int32_t OpenFaceOfSideEdge(int32_t edge);
    bool FindSeamNeighbour(int32_t edge, int32_t& neighbour);
    bool FindTransitionNeighbour(int32_t edge, int32_t& neighbour);

    // ---- edge recovery ----
    bool TraceSegment(int32_t s, int32_t t, std::deque<int32_t>& queue);
    bool PushFrontEndAcross(int32_t s, int32_t t, const Vector2& normal, int32_t edge);
    int32_t SwapCrossingEdges(std::deque<int32_t>& queue, int32_t a, int32_t b, int32_t pa, int32_t pb);
    int32_t CloseFrontCorner(int32_t a, int32_t b);

    // ---- transitions and seams ----
    bool TransitionSeam(int32_t longEdge, int32_t shortEdge);
    void SplitSeamEdge(int32_t longEdge, int32_t shortEdge, int32_t w);
    bool TransitionSplit(int32_t longEdge, int32_t shortEdge);
    void SplitTransitionQuad(int32_t longEdge, int32_t shortEdge);
    bool CloseSeam(int32_t a, int32_t b);
    void CollapseSeamQuad(int32_t face, int k, const Vector2& position);
    void MoveVertexIntoSlot(int32_t keep, int32_t slot);

    // ---- face formation ----
    int32_t FormQuad(const std::array<int32_t, 4>& loop);
    int32_t FormTriangle(const std::array<int32_t, 3>& loop);

    // ---- low-valence vertices ----
    bool CleanAroundEdge(int32_t edge);
    bool RemoveLowValenceVertex(int32_t vertex);
    void SplitQuad(int32_t face, int corner);

    // ---- final clean-up and compaction ----
    void FinalCleanup();
    bool RemoveDoublets();
    bool CollapseQuads();
    bool CollapseQuad(int32_t face, int corner);
    bool ReplaceThreeThreeEdges();
    void ReplaceThreeThreeEdge(int32_t e, int32_t a, int32_t b, const std::array<int32_t, 4>& farEnds,
                               const std::array<int32_t, 4>& spokes, int k, int32_t fa, int32_t fb);
    void Compact();

    // ---- output ----
    void RotateFace(int32_t face, int k);

    std::deque<QuadVertex> vertices;
    std::deque<QuadFace> faces;
    std::deque<QuadEdge> edges;
    float meanFixedEdgeLength = 0.0f;
    std::vector<int32_t> frontHeap;
    int32_t currentLevel = 0;
    int32_t initialFrontSize = 0;

private:
    // Reports a failed internal check and marks the mesh broken; answers the condition.
    bool Check(bool condition, int line);
    // Closes the front corner of a and b and finds the quad G beside a, the common vertex c and
    // its slot d in G; false when any is missing.
    // The new front edge takes the removed one's place; both neighbours' states are refreshed.
    void HandFrontOver(int32_t removed, int32_t added, int32_t face);
    bool CloseTransitionCorner(int32_t a, int32_t b, int32_t& G, int32_t& c, int& d);
    // The record at i, or the cleared scratch record (not alive) when i is out of range.
    template<typename Record>
    Record& RecordAt(std::deque<Record>& table, int32_t i, Record& scratch, int line);
    void SiftUp(size_t position, bool compare);
    void SiftDown(size_t position);
    void SwapHeapEntries(size_t i, size_t j);
    Vector2 Position(int32_t vertex) { return GetVertex(vertex).position; }
    void DeleteEdge(int32_t edge);
    template<size_t N> int32_t FormFace(const std::array<int32_t, N>& loop);

    bool broken = false;
    // Handed out for an index out of range so nothing is read or written outside the tables.
    QuadVertex scratchVertex;
    QuadFace scratchFace;
    QuadEdge scratchEdge;
};

} // namespace Tessaly
