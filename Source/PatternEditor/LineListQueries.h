#pragma once
// Look-ups along an outline chain: chain parameters, neighbouring lines and the simulation-mesh
// points along the lines. Every index given is checked against the list it indexes.

#include "Common/Vector.h"
#include "PatternEditor/LineList.h"

#include <QPointF>

#include <cstdint>
#include <set>
#include <vector>

namespace Tessaly {

// The summed length of the lines under the matrix.
float GetTotalLength(const LineList& lines, const Matrix3& transform);
// Snaps the local parameter t on the line to the nearest of the line's ends (0 then 1) and the
// candidates on the same line, measured along the chain; only a distance strictly below the
// threshold snaps, and on equal distances the earlier target stays. With endsFirst an end within
// the threshold wins over a nearer candidate; without it a candidate within the threshold wins.
void FindClosestParameter(const LineList& lines, const std::vector<Line*>& candidateLines,
                          const std::vector<float>& candidateParameters, const Line* line, float& t, float threshold,
                          bool endsFirst);
// The outline polygon for painting: per line its samples but the last (curves with samples) or its
// start point, and the last end point when the chain is open. Count and fill agree.
uint32_t CountOutlineVertices(const LineList& lines);
void FillOutlinePolygon(const LineList& lines, std::vector<QPointF>& out);
// Refers, without owning, to the selected lines of the source.
void SetToSelectedOf(LineList& target, const LineList& source);

// b - a; on a closed chain the signed difference the shorter way round (|b - a| >= 0.5 wraps).
float ParameterDifference(const LineList& lines, float a, float b);
// The signed distance along the chain from the first place to the second.
float LengthBetween(const LineList& lines, const Line* first, float firstT, const Line* second, float secondT);
// Null for a chain of one line; at the ends of a closed chain the chain wraps round, of an open one
// there is none. Null for an index outside the list.
Line* GetPreviousLine(const LineList& lines, int32_t index);
Line* GetNextLine(const LineList& lines, int32_t index);
// -1 when no line starts there.
int32_t IndexOfLineStartingAt(const LineList& lines, const Point* point);
bool ContainsLine(const LineList& lines, const Point* start, const Point* end);
bool IsNoneSelected(const LineList& lines);
void CollectSelected(const LineList& lines, std::vector<Line*>& out);
// The end points that a move of the selected lines leaves in place.
void CollectFixedPoints(LineList& lines, std::set<Point*>& out);

// The first line holding the mesh index and its place there; the outputs stay as they are when
// the index is not found.
bool FindMeshPoint(const LineList& lines, uint32_t meshIndex, int32_t& lineIndex, int32_t& position);
// The mesh point before and after along the chain; false (out untouched) when there is none.
bool GetPreviousMeshPoint(const LineList& lines, uint32_t meshIndex, uint32_t& out);
bool GetNextMeshPoint(const LineList& lines, uint32_t meshIndex, uint32_t& out);
// The unit direction of the chain at a line's mesh point, from the 3D mesh positions. A line with
// fewer than two mesh points, or an index outside the line or the positions, gives (1, 0, 0)
// without reading.
Vector3& GetMeshTangent(const LineList& lines, Vector3& out, int32_t lineIndex, int32_t position,
                        const std::vector<Vector3>& meshPositions);
// Whether the entry after the position is unflagged; false when there is none.
bool IsNextMeshPointUnflagged(const LineList& lines, int32_t lineIndex, int32_t position);

} // namespace Tessaly
