#pragma once
// A stretch of a shape's outline: from a parameter on one outline line, along the outline in one
// direction, to a parameter on another. It keeps no coordinates, so it follows outline edits.

#include "Common/Vector.h"
#include "Ingredient/Element.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace Tessaly {

class Line;
class LineList;
class Pattern;
class PatternList;
class Shape2D;

class ParametricLine : public Element
{
public:
    // Bytes of the record on a pattern's outline; an internal shape's adds its index.
    static constexpr int kRecordSize = 37;
    static constexpr int kInternalRecordSize = 41;
    // Parameters this near 0 or 1 are taken as the end of their outline line.
    static constexpr float kEndSnap = 0.001f;

    ParametricLine() = default;
    ~ParametricLine() override = default;

    bool IsSelected() const override { return selectedPart != 0; }
    void Select() override;
    void Deselect() override;

    // Every field back to its initial value, then the six values, then Normalize.
    virtual void Init(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward);
    // The six values only (colour, selection, loop flag and alternative fractions stay), then Normalize.
    void Set(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward);
    // Parameters within 0.001 of 0 or 1 snap to it, and an end on an outline corner is referred to
    // the outline line the stretch runs along next to it.
    void Normalize();
    // Moves the end; a line started empty becomes a full loop once its end has left its start.
    void SetEnd(Line* line, float parameter);
    // Moves the chosen ends along the outline by an outline fraction.
    void ShiftEnds(bool moveStart, bool moveEnd, float delta);
    // On a closed outline an alternative fraction at the corner keeps to the stretch's side.
    void SetAltStartFraction(float x);
    void SetAltEndFraction(float x);

    // ---- the outline measures ----
    // The outline fraction (or with alt the alternative one) of the start and of the end.
    float GetStartFraction(bool alt = false) const;
    float GetEndFraction(bool alt = false) const;
    bool IsOutlineClosed() const;
    bool IsValid(bool alt = false) const;
    bool IsFullLoop(bool alt = false) const;
    // The share of the outline covered, 0 to 1.
    float GetParameterSpan(bool alt = false) const;
    float GetLength(bool alt = false) const;
    // The outline fraction at the local fraction t of the stretch (0 its start, 1 its end).
    float OutlineFractionAt(float t, bool alt = false) const;
    // The local fraction of an outline fraction, clamped to 0..1.
    float FractionAlong(float x) const;
    bool ContainsFraction(float x, bool inclusive, bool alt = false) const;
    // The outline line and its parameter at the world distance d from the start (or back from the end).
    Line* PointAtDistanceFromStart(float d, float& parameter) const;
    Line* PointAtDistanceFromEnd(float d, float& parameter) const;
    // 1 the start, 2 the end (world points within the tolerance), 3 the stretch, 0 nothing.
    int32_t PickPart(const Vector2& point, float pointFraction, float tolerance) const;
    bool EndsInRectangle(const Vector2& minCorner, const Vector2& maxCorner) const;
    // The end points in the shape's frame and in the world.
    Vector2 GetStartPoint() const;
    Vector2 GetEndPoint() const;
    Vector2 GetStartWorldPoint() const;
    Vector2 GetEndWorldPoint() const;
    // For an outline line holding an end: its fractions, -1 for an end it does not hold.
    void CollectEndFractionsOnLine(const Line* line, std::vector<float>& startFractions,
                                   std::vector<float>& endFractions) const;
    // The two ends on the pattern's 3D mesh; false when an end line carries no mesh vertex.
    bool Get3DEnds(Vector3& outStart, Vector3& outEnd, bool alt, const Pattern* pattern) const;

    // ---- drawing (the calling view's GL context current) ----
    // The stretch in the shape's world frame; the ends as points when asked. An invalid line
    // shows only its start point.
    void Draw2D(float startPointSize, float endPointSize, const float startPointColor[3], const float endPointColor[3],
                float lineWidth, const float lineColor[3], float alpha, bool drawEnds) const;
    // One line strip over the pattern's 3D mesh, one unit towards the camera.
    void Draw3D(bool drawEnds, bool alt) const;
    // The outline polyline of the stretch in the shape's frame (what Draw2D draws).
    std::vector<Vector2> CollectPolyline() const;

    // ---- copies onto copied shapes ----
    // The same outline line indices on the shape at the source shape's position in the target list.
    virtual void CopyOntoShapes(const std::vector<Shape2D*>& sourceShapes, const ParametricLine& source,
                                const std::vector<Shape2D*>& targetShapes);
    virtual void CopyOntoPatterns(const std::vector<Pattern*>& sourcePatterns, const ParametricLine& source,
                                  const std::vector<Pattern*>& targetPatterns);
    // A new line on a copy or mirror of the source's shape; null when the start line has no image.
    static ParametricLine* CreateOnShape(const ParametricLine& source, const std::map<Line*, Line*>& lineMap,
                                         Shape2D* onShape, bool keepDirection);

    // ---- the record ----
    // Path (pattern, or internal shape and pattern), colour, line indices, parameters, direction.
    bool WriteBinary(FILE* file) const;
    // A record of any version; the stored pattern index plus the base names the pattern in the
    // list. False, with the line as reset, for a damaged record or a path that names nothing.
    bool Read(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase);
    // The binary record onto a known shape; the stored path is skipped.
    bool ReadOnShape(FILE* file, int version, Shape2D* onShape);

    // The shape whose outline the line follows: a pattern or one of its internal shapes; not owned.
    Shape2D* shape = nullptr;
    Line* startLine = nullptr;
    Line* endLine = nullptr;
    float startParameter = 0.0f;
    float endParameter = 0.0f;
    // Runs in the outline's order (rising line index and parameter).
    bool forward = true;
    float color[3] = { 184.0f / 255.0f, 38.0f / 255.0f, 71.0f / 255.0f };
    // 0 none, 1 the start end, 2 the end, 3 the whole line.
    int32_t selectedPart = 0;
    // Coincident ends on a closed outline: the whole outline (true) or nothing.
    bool fullLoop = true;
    float altStartFraction = 0.0f;
    float altEndFraction = 0.0f;

protected:
    // The initial values of every field but the six that Init and Set store.
    void ResetLineFields();
    // Colour, line indices, parameters and direction, after the path; the lines must exist.
    bool ReadLineFields(FILE* file);
    // The outline length, or with alt the shape's alternative length.
    float OutlineLength(bool alt) const;
    // s = e, or on a closed outline the two ends of the fraction range.
    bool AreEndsCoincident(bool alt) const;
};

// The share of the outline from fraction a to fraction b in the given direction.
float CircularSpan(float a, float b, bool forward);
// The mesh segment of an outline line that holds the line parameter t.
int32_t MeshSegmentAt(float t, const Line* line, bool alt);
float MeshSegmentFraction(int32_t i, const Line* line, float t, bool alt);
void InvertLineSelection(const std::vector<ParametricLine*>& lines);

} // namespace Tessaly
