#pragma once
// The pattern line: every outline segment and internal line of a pattern piece. It joins two shared
// end points through its curve points and keeps a sampled polyline on which all geometry works.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Common/VectorMath.h"
#include "Ingredient/SymmetricElement.h"
#include "PatternEditor/Notch.h"
#include "PatternEditor/ParametricChalkPoint.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/PointList.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Tessaly {

struct DisplayStatePointLine;
class Fabric;
class Line;
class Segment;
class VirtualSeamPointPair;

// One point of an imported line record: its position and one position per garment size.
struct LineImportPoint
{
    Vector2 position;
    std::vector<Vector2> sizePositions;
};

// A line as a pattern exchange document describes it.
struct LineImportRecord
{
    ElementTag tag;
    int32_t curveType = 0;
    std::vector<LineImportPoint> points;
};

// The 2D scene's matrix of a translation, rotation (degrees, counter-clockwise) and uniform scale.
Matrix3 MakeTransform2D(const Vector2& translation, float degrees = 0.0f, float scale = 1.0f);

// Sorted parameters along a line.
using ParameterSet = std::set<float>;

class Line : public SymmetricElement
{
public:
    enum CurveType : int32_t { Straight = 0, Quadratic = 1, CubicCurve = 2, CubicBezier = 3, Arc = 4 };

    Line();
    // A straight line.
    Line(Point* start, Point* end, const ElementTag& tag = {});
    // One new curve point per position; the label's gid comes from the second tag.
    Line(Point* start, Point* end, const std::vector<Vector2>& positions, int32_t type, const ElementTag& tag,
         const ElementTag& secondTag);
    // Through points[first .. last]; a last index of 0 or below first wraps round to points[0].
    Line(const PointList& points, int first, int last, int32_t type, const ElementTag& tag,
         const ElementTag& secondTag);
    Line(const Line& other);
    Line& operator=(const Line& other);
    ~Line() override;

    void Reset();
    void Init(Point* start, Point* end, const ElementTag& tag);
    // With no positions the line is straight. Per-size lists are used when there is one per position.
    void InitWithCurvePoints(Point* start, Point* end, const std::vector<Vector2>& positions, int32_t type,
                             const ElementTag& tag, const ElementTag& secondTag,
                             const std::vector<std::vector<Vector2>>& sizePositions = {});
    // Shares the end points, copies curve points, pins, notches, samples and properties. The twin, the
    // mesh data, the linked measure, chalk points and the alternative range are not copied.
    void CopyFrom(const Line& other);

    // 0 the start point, 1 to n the curve points, n + 1 the end point, null beyond.
    Point* GetPointAt(int index) const;
    // Does not resample.
    void SetType(int32_t type, bool alsoTwin);
    void DeleteOwnedObjects();
    bool IsCurved() const { return curveType != Straight; }

    // Sampling and parameters
    void UpdateSamples();
    static int ComputeSampleCount(const Vector2& e0, const Vector2& e1, const Vector2& e2, const Vector2& e3);
    void UpdateSampleParameters(const Matrix3& transform);
    float GetLength(const Matrix3& transform) const;
    float ToRangeParameter(float t) const;
    float ToLocalParameter(float u) const;
    float ToLocalAlternativeParameter(float u) const;
    int FindSampleSegment(float t) const;
    Vector2 GetPointAtParameter(float t) const;
    void FindNearestPoint(const Vector2& query, Vector2& point, float& t) const;
    // Fills meshArcParameters (3D arc length shares) and meshPointParameters (curve parameters of
    // the 2D positions mapped into the line's frame by the inverse of matrix) for meshPointIndices.
    void MapMeshPoints(const std::vector<Vector3>& positions3D, const std::vector<Vector2>& positions2D,
                       const Matrix3& matrix);
    float GetCurvePointParameter(int curvePointIndex) const;
    void FindCurvePointSpan(const Vector2& position, int& index) const;
    void FindSharpestSample(float lo, float hi, int& index) const;
    bool CollectCornerParameters(int k, float from, float to, ParameterSet& out) const;

    // Curves through points
    void SampleCubicCurve(const std::vector<Vector2>& points);
    void SetCurveThroughPoints(Point* start, Point* end, const std::vector<Vector2>& points, const Matrix3& transform,
                               PointList* pointList = nullptr);
    void InitFromImportRecord(const LineImportRecord& record, int startIndex, int endIndex,
                              const PointList& shapePoints, bool closed, bool lastRecord, int importGid);

    // Twins and selection
    void Select() override;
    void Deselect() override;
    void DeselectWithoutTwin() override;
    void SelectWithoutTwin() override;
    void SetSymmetricPair(SymmetricElement* other) override;
    SymmetricElement* ReleaseSymmetricPair() override;

    // Queries and sample segments
    bool HasSelectedPoint() const;
    bool HasHighlightedPoint() const;
    bool IsStraight() const;
    bool IsParameterNearEndPoint(const Matrix3& transform, float t) const;
    bool IsParameterNearAnyPoint(const Matrix3& transform, float t) const;
    void GetBounds(Vector2& minimum, Vector2& maximum, const Matrix3& transform) const;
    void CollectGuidePoints(std::vector<Vector2>& out) const;
    void GetDirectionReferencePoint(float t, Vector2& out) const;
    void CollectNotchPositions(std::vector<Vector2>& out) const;
    // The curve points' positions for curve type 2, else the line's points at 0.25, 0.5 and 0.75.
    void AppendCurveSamples(std::vector<Vector2>& out) const;
    bool PointerSetContains(const void* pointer) const;
    void RemoveSelectedCurvePoints();
    void RemoveCurvePointsByIndex(const std::vector<int>& indices);
    void CollectSegmentsBetween(float a, float b, std::vector<Vector2>& out) const;

    // Intersection and containment
    bool Intersects(const Line& other, const Matrix3& ownTransform, const Matrix3& otherTransform) const;
    void CollectIntersectionParameters(const Line& other, const Matrix3& ownTransform, const Matrix3& otherTransform,
                                       ParameterSet& out) const;
    int CountRayCrossingsX(const Vector2& point, bool& touched) const;
    int CountRayCrossingsY(const Vector2& point, bool& touched) const;

    // Curve-point editing; none of these resamples.
    void AppendCurvePoint(Point* point, PointList* extraList, bool alsoTwin);
    void InsertCurvePoint(int index, Point* point, bool alsoTwin);
    void SetCurvePoint(int index, Point* point, bool alsoTwin);
    void SetCurvePoints(const PointList& points, bool alsoTwin);
    void ClearCurvePoints(bool alsoTwin);
    void UpdatePointIndices(bool alsoTwin);
    // Chalk points of the owner pattern every spacing along the chord from 0 while below 1; none
    // when the start point belongs to no pattern. A chord longer than kMaxChalkPoints spacings
    // gets kMaxChalkPoints points spread evenly.
    void RebuildChalkPoints(float spacing);
    static constexpr size_t kMaxChalkPoints = 10000;
    void DeselectCurvePoints(bool alsoTwin);
    void SetSizeIndex(int sizeIndex, bool alsoTwin);
    void MakeQuadratic(Point* controlPoint, bool alsoTwin);
    void MakeStraight(bool alsoTwin);

    // ---- 2D drawing ----
    // The line in the width and colour its state asks for; style bit 0x8 adds the control points,
    // 0x10 (with 0x8) redraws the selected or highlighted curve points.
    void DrawGL(const DisplayStatePointLine& style) const;

    Point* startPoint = nullptr;
    Point* endPoint = nullptr;
    PointList curvePoints;
    PointList ownedCurvePoints { true };
    std::vector<float> sampleParameters;
    std::vector<Point*> samples;
    float startParameter = 0.0f;
    float endParameter = 0.0f;
    ElementTag label;
    int32_t curveType = Straight;
    PinList pins;
    PinList ownedPins { true };
    std::vector<uint32_t> meshPointIndices;
    std::vector<bool> meshPointFlags;
    std::vector<int32_t> springIndices;
    std::vector<float> meshArcParameters;
    std::vector<float> meshPointParameters;
    std::vector<VirtualSeamPointPair*> seamPointReferences;
    std::vector<const void*> pointerSet;
    std::vector<Notch> notches;
    int32_t linkedMeasureIndex = -1;
    int32_t linkedMeasureCheck = 0;
    std::vector<ParametricChalkPoint> chalkPoints;
    bool dummyShapeLine = false;
    bool elastic = false;
    float elasticRatio = 0.8f;
    float elasticStrength = 10000000.0f;
    float alternativeStartParameter = 0.0f;
    float alternativeEndParameter = 0.0f;
    bool seamTaping = false;
    bool curved = false;
    Fabric* tapingFabric = nullptr;
    float tapingWidth = 10.0f;
    int32_t curvature = 80;
    int32_t doubleSided = 0;

    // The line's position in its outline list, set by LineList::UpdateLineIndices.
    int32_t lineIndex = 0;
    // ---- split preview ----
    // Set by the line-length dialog: which side of a split the preview shows as the first part.
    bool splitSideFlag = false;

    // ---- Outline segments on the line ----
    // The shape's segments that lie on the line, in outline order; the shape owns them.
    std::vector<Segment*> segments;
    // Line parameters where the sewing build cuts the outline for a virtual seam point.
    std::vector<float> virtualSeamParams;
    // ---- end of outline segments ----

    // The record in shape records: points are named by their outline index.
    bool WriteBinary(FILE* file) const;
    // Into a line constructed empty; text before version 50. False on a short or damaged record or
    // a point index outside points; the caller then discards the line. pinContext is the element id
    // of the pattern that the line's pins belong to.
    bool ReadRecord(FILE* file, unsigned version, const PointList& points, int32_t pinContext);

    // ---- length label ----
    // The length under the 2D transform in the display unit, as 3D text at the middle mesh vertex
    // (the mean of the two middle ones for an even count); nothing with fewer than two mesh points
    // or a mesh point outside the vertices.
    void DrawLengthLabel3D(const std::vector<Vector3>& vertices, const Matrix3& transform) const;

private:
    Line* TwinLine() const;
    // The twin's matching point: p's twin, or a new unselected copy paired with p.
    static Point* TwinPointOf(Point* p, bool& created);
    void RefreshOwnedCurvePoints();
    bool ReadTextRecord(FILE* file, unsigned version, const PointList& points);
    void RefreshOwnedPins();
    // The polyline the geometry tests walk: the end points of a straight line, else the samples.
    void BuildPolyline(const Matrix3& transform, std::vector<Vector2>& out) const;
};

// A GL line strip through the indexed vertices; with towardCamera each vertex moves one unit toward
// the eye of the current model-view matrix. Indices outside the vertices are skipped.
void DrawIndexedLineStrip(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                          bool towardCamera);

// Same size, and every entry of a's set is in b's set.
bool HaveSamePointerSets(const Line& a, const Line& b);

} // namespace Tessaly
