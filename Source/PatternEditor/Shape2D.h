#pragma once
// The flat 2D shape of every pattern piece, internal shape, hole, reference shape and print: its
// outline, pools of everything it created, pick state, box and pending 3D update level.

#include "Ingredient/SelectedElement.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/BoundingRectangle.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/PointList.h"
#include "PatternEditor/Segment.h"
#include "PatternEditor/ThickParametricLine.h"

#include <QString>
#include <QStringList>

#include <cfloat>
#include <map>
#include <set>
#include <vector>

class QColor;
class QPainter;

namespace Tessaly {

class Comment;
class Fabric;
class Pattern;
class SeamLinePairList;
class SegmentSetList;
struct ShapeRecordFields;
struct triangulateio;

// Three outline positions around a corner.
struct ThreePointCorner
{
    bool IsCollinear(float tolerance) const;

    Vector2 previous;
    Vector2 corner;
    Vector2 next;
};

// Where a triangulator input vertex came from on an outline.
struct MeshVertexOrigin
{
    int32_t loopIndex = 0;
    uint64_t lineIndex = 0;
    // -1 for a line's start or end point.
    int32_t sampleIndex = -1;
    // The vertex the outgoing segment ends at.
    int32_t nextVertex = 0;
    bool isLineEnd = true;
};

class Shape2D : public Transformer2D
{
public:
    Shape2D();
    // Construction: each runs one building routine after Init(false, 17). Positions that cannot
    // make an outline leave the shape empty (see the routines).
    Shape2D(const std::vector<Vector2>& positions, Transformer2D* owner, bool closed, bool hole, bool recentre);
    Shape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes, Transformer2D* owner,
            bool closed, bool hole, bool recentre);
    Shape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes, Transformer2D* owner,
            bool closed, bool hole, bool /*unused*/, const std::vector<std::vector<Vector2>>& sizePositions);
    Shape2D(Shape2D* source, bool mirror, const Vector2& position, const Vector2& pivot, Transformer2D* owner,
            bool keepSourceId, bool recentre);
    Shape2D(Shape2D* source, const Vector2& lineStart, const Vector2& lineEnd, Transformer2D* owner);
    Shape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes, Transformer2D* owner,
            bool closed, bool hole, bool recentre, const std::vector<ElementTag>& lineTags);
    Shape2D(Shape2D* source, uint32_t firstLine, uint32_t lineCount, Transformer2D* owner);
    Shape2D(const Shape2D&) = delete;
    Shape2D& operator=(const Shape2D&) = delete;
    ~Shape2D() override;

    // Resets to the defaults; with keepName the type code, name, fold strength and angle stay.
    void Init(bool keepName, int32_t typeCode);
    virtual Pattern* GetPattern() { return ownerPattern; }
    // Levels only grow: the shape, its pattern, its twin and the twin's pattern.
    void RaiseUpdateLevel(int32_t level);
    Matrix3 GetGrainFrameMatrix();
    Matrix3 GetDisplayMatrix();
    // For a pattern, or an internal shape through its pattern: world to the fabric's frame, the
    // inverse rigid world matrix and then the inverse grain-line matrix. Else the identity.
    Matrix3 GetFabricPlacementMatrix();
    // The shape's own fabric on a closed outline that is not a hole.
    Fabric* GetOwnFabric() const;
    void CopyPickFromTwin();
    // Only rewrites the local matrix: moves by a world offset whatever the parents' transforms.
    void TranslateInWorld(const Vector2& offset);
    // Only rewrites the local matrix: counter-clockwise degrees about a world pivot.
    void RotateAboutPoint(float degrees, const Vector2& pivot);
    // Adds an outline point or line to the outline and to the pool that owns it.
    void AddOutlinePoint(Point* point);
    void AddOutlineLine(Line* line);

    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override;
    using Element::Rotate;
    using Element::Scale;
    using Element::Translate;

    // Construction and copying. Each routine refuses (false, shape unchanged) fewer than two
    // positions, or code and position lists of different lengths.
    bool CreateFromPoints(const std::vector<Vector2>& positions, Transformer2D* owner, bool closed);
    bool CreateFromIndexedPoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                                 Transformer2D* owner, bool closed, bool hole, bool recentre);
    bool CreateFromGradedPoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                                Transformer2D* owner, bool closed, bool hole,
                                const std::vector<std::vector<Vector2>>& sizePositions);
    bool CreateFromCodedPoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                               Transformer2D* owner, bool closed, bool hole, bool recentre,
                               const std::vector<ElementTag>& lineTags);
    // Lines over the points already in `points`, control points removed, origin placed, pools filled.
    void BuildOutlineLines(const std::vector<int32_t>& codes, Transformer2D* owner, bool closed, bool recentre);
    void CopyFrom(Shape2D* source, bool mirror, const Vector2& position, const Vector2& pivot, Transformer2D* owner,
                  bool keepSourceId, bool recentre);
    // The mirror image across the world line through lineStart and lineEnd.
    bool CreateMirroredCopy(Shape2D* source, const Vector2& lineStart, const Vector2& lineEnd, Transformer2D* owner);
    void CreateFromOutlineRange(Shape2D* source, uint32_t firstLine, uint32_t lineCount, Transformer2D* owner);
    // The reference-line copy a dummy shape starts from; the caller fills the pools.
    void InitAsReferenceCopy(Shape2D* source);

    // Outline copies and transforms
    void CopyOutlineRange(Shape2D* source, uint32_t firstLine, uint32_t lineCount);
    // Bakes the matrix into every outline and curve point; twins take the same local position.
    void TransformPoints(const Matrix3& matrix);
    void CopyPointPositions(const Shape2D& source);
    void CopySelection(const Shape2D* source);
    void UpdateLineParameters(bool recurse);
    float GetSelectedLinesLength(bool withTwin);
    float GetSelectedLines3DLength(bool withTwin);
    // Nearly straight or closely spaced corners become curve points; null below two positions.
    Shape2D* CreateSimplifiedCopy();

    // Geometry update: samples, outline parameters, box; with alsoTwin the twin is re-paired and
    // refreshed once.
    virtual void UpdateGeometry(bool alsoTwin);
    // Replaces the two lines at the point by one line through the old shape and the point.
    bool MergeLinesAtPoint(Point* point, LineList& createdLines, std::vector<Line*>& removedLines, int32_t curveType);

    // Twins
    void SetSymmetricPair(SymmetricElement* other) override;
    SymmetricElement* ReleaseSymmetricPair() override;
    // On the twin: the world point at the same local position as the partner's world point.
    Vector2 MapTwinPoint(const Vector2& partnerWorld) const;

    // Moves, directions and the shape overrides
    void DisplaceSelectedPoints(const Vector2& worldDisplacement, int32_t mode);
    void CollectDirectionsAtPoint(Point* point, std::vector<Line*>& outLines, std::vector<Vector2>& outDirections);
    virtual void UpdateChildIndices();
    virtual bool IsFullySelected(bool withChildren);
    virtual void SetSizeIndex(int32_t sizeIndex);
    // Displacements for A (the moving outline points), then the collected curve points.
    void BuildDisplacements(const PointList& moving, std::vector<Vector2>& out, const Vector2& t, int32_t mode);
    void AppendCurveFalloffDisplacements(const Line& line, const Vector2& anchor, std::vector<Vector2>& out,
                                         const Vector2& v) const;

    // Moving and transforming
    virtual void SetLocalMatrix(const Matrix3& matrix, const Matrix3& twinMatrix, bool alsoTwin);
    virtual void Translate(const Vector2& offset, bool alsoTwin);
    virtual void MoveSelectedPoints(const Vector2& offset, int32_t mode);
    virtual void Rotate(float degrees, const Vector2& pivot, bool alsoTwin);
    virtual void Scale(const Vector2& factors, const Vector2& pivot, bool alsoTwin);
    // Only rewrites the local matrix: scales by the factors about a world pivot.
    void ScaleAboutPoint(const Vector2& factors, const Vector2& pivot);

    // Selection snapshot bits, selected-line count and kind colour
    bool CollectSelectionBits(std::vector<bool>& pointBits, std::vector<bool>& lineBits,
                              std::vector<std::vector<bool>>& curvePointBits) const;
    int32_t CountSelectedLines() const;
    void ApplyKindColour();

    // ---- Values of the pattern page ----
    // Per-line values: a line takes part when it or the twin's line of the same index is selected.
    std::vector<bool> GetSelectedLineElastic();
    void FillSelectedLineElastic(bool on);
    std::vector<int32_t> GetSelectedLineElasticStrength();
    void FillSelectedLineElasticStrength(int32_t millions);
    std::vector<int32_t> GetSelectedLineElasticRatio();
    void FillSelectedLineElasticRatio(int32_t percent);
    // In the display unit: the world length times the elastic ratio.
    std::vector<float> GetSelectedLineSegmentLength();
    void FillSelectedLineSegmentLength(float length);
    std::vector<bool> GetSelectedLineSeamTaping();
    void FillSelectedLineSeamTaping(bool on);
    std::vector<float> GetSelectedLineSeamTapingWidth();
    void FillSelectedLineSeamTapingWidth(float width);
    std::vector<bool> GetSelectedLineCurvedSide();
    void FillSelectedLineCurvedSide(bool on);
    std::vector<int32_t> GetSelectedLineCurvature();
    void FillSelectedLineCurvature(int32_t percent);
    std::vector<bool> GetSelectedLineDoubleSided();
    void FillSelectedLineDoubleSided(bool on);
    // The outline lines selected on the shape itself.
    bool HasOwnSelectedLine() const;
    int32_t GetFoldStrengthLevel() const { return int32_t(innerBKScale * 5.0f); }
    void SetFoldStrengthLevel(int32_t level);
    int32_t GetFoldAngleDegrees() const;
    void SetFoldAngleDegrees(int32_t degrees);
    bool GetFoldRendering() const { return renderFold; }
    void SetFoldRenderingOfShape(bool on);
    bool IsBonded() const { return IsBond(); }
    void SetBonded(bool on) { SetBond(on); }
    bool IsSkived() const { return IsSkive(); }
    void SetSkived(bool on) { SetSkive(on); }

    // Bond and skive fabric
    void SetBond(bool on);
    bool IsBond() const { return fabric && isBond; }
    void SetSkive(bool on);
    bool IsSkive() const { return fabric && !isBond; }
    void SetSkivePercent(int32_t percent);
    int32_t GetSkivePercent() const { return skivePercent; }
    // The pattern fabric's physical values scaled by percent / 100 - 1 into the shape's fabric.
    static void DerivePhysicalFromPattern(Shape2D& shape, int32_t percent);

    // The shape record of garment files
    bool WriteBinary(FILE* file);
    // A damaged or truncated record fails and leaves the shape as it was.
    bool ReadBinary(FILE* file, uint32_t version, Pattern* owner, const QString& folder, int32_t bendingWingOffset);
    int32_t GetInternalShapeIndex() const;

    // Bounding box
    void ComputeBoundingBox();
    void UpdateBoundingBox(bool withChildren);
    Vector2 GetBoundingBoxCenter();

    // Containment, crossing and orientation
    bool IsPointInside(const Vector2& local) const;
    bool GetOutlineOrientation() const;
    void FindOutlineCorner(ThreePointCorner& out) const;
    bool IsPointInsideSegments(const Vector2& local) const;
    bool IsSegmentOutside(const Segment& segment) const;
    bool OutlinesIntersect(const Shape2D& other, const Matrix3& otherMatrix) const;
    bool ContainsShape(const Shape2D& other, const Matrix3& otherMatrix) const;
    bool IsShapeOutside(const Shape2D& other, const Matrix3& otherMatrix) const;
    bool IsTouchedByPolyline(const std::vector<Vector2>& worldPoints) const;

    // Outline checks of validation; distances below 0.1 count as touching.
    bool HasClosePoints() const;
    bool HasFoldBack() const;
    bool HasStraightLinesCloseTo(const Shape2D& other) const;

    // Triangulator input: the outline (and for a pattern its internal shapes, or only its holes)
    // as points and segments in world coordinates.
    void CountMeshInput(int& vertexCount, int& segmentCount, bool holesOnly) const;
    void FillMeshInput(int& vertexIndex, int& segmentIndex, double* vertices, int* segmentPairs,
                       std::vector<MeshVertexOrigin>& origins, int& loopIndex, bool holesOnly) const;
    // A world point strictly inside the outline.
    Vector2 GetInteriorPoint() const;

    // ---- Outline segments and their boundary points ----
    // For a pattern each of these goes on with its internal shapes.
    // The outline parameters where the outline is cut: line starts, the end, virtual seam points.
    void CollectSegmentParameters();
    // One forward segment per pair of neighbouring cut parameters, each in a set of its own.
    void BuildSegments(SegmentSetList& sets);
    // Each segment learns the outline line that holds it (by the chain ranges with useAlternativeRange).
    void AssignSegmentsToLines(bool useAlternativeRange);
    void ClearSegments();
    // The segments drop their point entries; the boundary points stay with their list.
    void ClearSegmentPoints();
    // Boundary points along every segment into the list, consecutive segments sharing their joint,
    // linked along the outline. The segments must have no entries yet.
    void CreateSegmentPoints(UBPList& list);
    void RebuildLineSegmentLists();
    // Entries by root, and the segment of each entry.
    void MapSegmentPoints(std::map<UBP*, std::vector<UBPOnSegment*>>& rootMap,
                          std::map<UBPOnSegment*, Segment*>& entryMap);
    // The length of the boundary-point chain, and each entry's share of it.
    void UpdatePointChainLength();
    void UpdatePointParams();
    void ClearVirtualSeamData();
    // Mesh constraint segments from the unmarked segments' roots, numbered by the roots' index; a
    // hole's marker is negated. With recordIndices the segments keep their roots' indices.
    void CountSegmentMeshInput(uint32_t& counter) const;
    void FillSegmentMeshInput(uint32_t& counter, int32_t* segmentList, int32_t* markerList, int32_t& marker,
                              bool recordIndices);
    // A point strictly inside the shape, from the owning pattern's boundary points in use.
    Vector2 GetInteriorPointFromBoundary();
    // Distinct mesh vertices along the outline lines.
    int CountBoundaryMeshPoints() const;
    // ---- end of outline segments ----

    // Picking; pixelSize is one view pixel in world units.
    bool IsInPickBox(const Vector2& viewPoint, float pixelSize) const;
    bool PickOutline(const Vector2& viewPoint, float tolerance, bool skipBoxTest, float pixelSize);
    // A top stitch under the world point: the one picked before (its part again), else the first
    // whose end or stretch is within the tolerance. Sets pickedTopStitch and pickedTopStitchPart.
    bool PickTopStitch(const Vector2& viewPoint, float tolerance);
    bool PickPoint(const Matrix3& world, const Vector2& viewPoint, const Vector2& local, float tolerance,
                   bool withCurvePoints);
    bool PickParts(const Vector2& viewPoint, float tolerance, int32_t flags, float pixelSize);
    // Flags: 1 points, 2 points and curve points, 4 lines, 0x10 the area. The pattern editor's tool
    // mode decides about added points and locked patterns.
    virtual Shape2D* PickChild(const Vector2& viewPoint, float tolerance, bool clearPickedParts, int32_t flags,
                               float pixelSize);
    virtual Shape2D* PickNearestChild(const Vector2& viewPoint, float tolerance, float& distance, bool skipBoxTest,
                                      float pixelSize);

    // Outline queries
    void SelectAllStitches();
    void SelectAllHems();
    bool IsPickedPointInner() const;
    // Each segment starts before it ends and, after the first, after the previous one starts.
    bool AreSegmentsOrdered() const;
    bool HasOutlineMeshPoint(int32_t vertex) const;
    // Mesh vertices of the outline lines: emptied, or refilled from the segments whose range
    // (the alternative one with useAlternativeRange) falls within each line's.
    virtual void ClearLineMeshPoints();
    void MapSegmentMeshPointsToLines(bool useAlternativeRange);
    // v and its outline neighbours (breadth first) while the outline bends by at most 20 degrees.
    void CollectStraightOutlineRun(uint32_t vertex, std::set<uint32_t>& out, bool use3D);
    void DeleteLineOwnedObjects();

    // ---- Drawing in the 2D views ----
    // Style codes pick colour, width and the selection colours (see ShapeDrawing.cpp); 7 draws an
    // internal line or comment leader, 8 one colour for every state. Flag 0x4 draws the points.
    void DrawGL(int& style, int flags, const float colour[3]);
    void DrawOutlineGL(const float colour[3], float width, int flags, bool smallPoints, bool plainLineStates,
                       bool plainPointStates, bool markParentOfSelected);
    // The outline lines, then (outside print layout, with flag 0x4) the outline points.
    void DrawWithState(const DisplayState2D& state);
    void DrawInColour(const float colour[3], float size, int flags);
    void DrawAsLineGL(const float colour[3], float width, int flags);
    // The point-adding and line-split tools' markers and the two parts of the picked line.
    void DrawSplitPreviewGL(const float colour[3]);
    void Paint(QPainter& painter, int style);
    void PaintOutline(QPainter& painter, const float colour[3]);
    void PaintLineLengths(QPainter& painter);
    // 3D draws over the pattern's 3D vertices, one strip per outline line through its mesh points.
    void DrawLineStrips3D(const std::vector<Vector3>& vertices, bool towardCamera);
    void DrawLinesWithWidth3D(const std::vector<Vector3>& vertices, const float colour[4], float width);
    void DrawOutline3D(const std::vector<Vector3>& vertices, bool internal);
    // The internal-line style of the property page; widths in the display unit.
    void SetLineStyle(int32_t style) { lineStyle = style; }
    int32_t GetLineStyle() const { return lineStyle; }
    void SetLineColourFromQColor(const QColor& colour);
    QColor GetLineColourAsQColor() const;
    // Values below one millimetre are ignored.
    void SetLineWidthInDisplayUnits(float value);
    float GetLineWidthInDisplayUnits() const;

    Pattern* ownerPattern = nullptr;
    PointList points;
    LineList lines;
    PointList pointPool { true };
    LineList linePool { true };
    ThickParametricLineList topStitchPool { true };
    ThickParametricLineList topStitches;
    BoundingRectangle boundingRectangle;
    bool drawEnabled = true;
    Point* pickedPoint = nullptr;
    Line* pickedLine = nullptr;
    ThickParametricLine* pickedTopStitch = nullptr;
    int32_t pickedTopStitchPart = 0;
    float pickedParam = 0.0f;
    Vector2 pickedPosition;
    std::vector<Vector2> splitPoints;
    float pickedDistance = FLT_MAX;
    SegmentList segments { true };
    // The outline's length in the alternative measure (along the 3D mesh), kept by the synchronisation.
    float alternativeOutlineLength = 0.0f;
    std::set<float> segmentParams;
    std::vector<uint32_t> bendingWingIndices;
    bool isHole = false;
    bool isDummy = false;
    bool renderFold = true;
    float colour[3] = { 0.0f, 0.0f, 0.0f };
    float lineWidth = 1.0f;
    float lineColour[4] = { 50.0f / 255.0f, 5.0f / 255.0f, 105.0f / 255.0f, 1.0f };
    int32_t lineStyle = 0;
    bool hidePoints = false;
    bool commentClip = false;
    bool isCommentLeader = false;
    Comment* comment = nullptr;
    int32_t commentIndex = 0;
    int32_t sourceGid = 0;
    bool splitDialogOption = false;
    uint32_t sourceId = 0;
    Fabric* fabric = nullptr;
    int32_t updateLevel = 0;
    int32_t skivePercent = 100;
    bool isBond = true;
    float innerBKScale = 1.0f;
    float foldAngle = 0.0f;
    bool deactivated = false;
    bool textureEditMarked = false;
    bool showSplitParts = false;
    // ---- scene-tree drawing hooks ----
    // The selection frame of a selected shape, then the children; nothing at all for a shape of a
    // pattern that is fully selected with its children.
    void Draw2D(float pixelSize) override;
    // The frame of a selected or highlighted shape for printing, then the children.
    void Paint2D(QPainter& painter, float pixelSize) override;

    // ---- length labels ----
    // The outline line lengths as text in the 2D label font, black for a pattern, blue for a hole
    // and red otherwise: every line with all, else only the lines that are selected or have a
    // selected point, and none for a shape fully selected with its children. value is only passed on.
    virtual void DrawLineLengthsGL(uint32_t value, bool all);
    // The length of every outline line at its middle mesh vertex of the 3D vertices, as 3D text.
    void DrawLineLengthLabels3D(const std::vector<Vector3>& vertices);
    // The two length labels of the split preview of the picked line, under the world matrix.
    void DrawSplitLabelsGL(const Matrix3& world);

protected:
    bool AnyPartSelected() const;
    // The old text block of a shape whose header lines its owner's record holds elsewhere: the
    // transform line, the point list and the line list, taken with the given hole and fold flags.
    // Text versions only; a damaged or truncated block leaves the shape as it was.
    bool ReadTextBlock(FILE* file, uint32_t version, Pattern* owner, const QString& folder, bool hole, bool folded);
    // A record of this shape's selected points, lines and curve points, in list order.
    SelectedElement MakeSnapshot();

private:
    // Everything of the shape record after its header; the shape takes over all of it at the end.
    bool ReadRecordBody(FILE* file, uint32_t version, Pattern* owner, const QString& folder, ShapeRecordFields& f);
    void ReleaseOwnedParts();
    void CreateOutlinePoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                             Transformer2D* owner, bool hole, const std::vector<std::vector<Vector2>>& sizePositions);
    // Removes the control points, places the origin, fills the pools and refreshes the geometry.
    void FinishOutline(Transformer2D* owner, bool recentre);
    // The bond or skive layer of the source: its mode, percent and a copy of its own fabric.
    void CopyOwnFabricFrom(const Shape2D& source);
    // The look, identity and kind of the source, as every whole copy takes them.
    void CopyShapeValues(const Shape2D& source);
    // The kind, fold and fill colour of the source, which even a redrawn copy keeps.
    void CopyKindValues(const Shape2D& source);
    // The source's outline points and lines, each copied line joined to the copied points.
    void CopyOutlinePointsAndLines(const Shape2D& source);
};

// Finds which line of b lies on which line of a and the angle that turns a onto b; false when the
// outlines do not match within the length tolerance.
bool MatchShapeOutlines(Shape2D& a, Shape2D& b, float tolerance, std::map<Line*, Line*>& lineMap,
                        std::map<Shape2D*, Shape2D*>& shapeMap, float& angle);

// ---- Drawing helpers of the 2D views ----
// A filled arrow head at `to`, pointing away from `from`.
void DrawArrowHead(const Vector2& from, const Vector2& to, float length, float width, const float colour[3]);
// "Normal Line" (0) and "Dotted Line" (1).
QStringList GetLineStyleNames();
// A length in millimetres as the labels show it: the display unit, two decimals.
QString FormatLengthLabel(float millimetres);
// Triangulates the input ("pzYP") and gives the centroid of the last triangle that has an area (the
// mean of the input points when none has); frees the arrays of both records.
Vector2 FindInteriorPoint(triangulateio& in, triangulateio& out);

// Pattern pieces (not piping strips) and plain shapes.
bool IsPatternOrShapeElement(const Element* element);
// Attaches a notch at each local position to the nearest line closer than 5.
void AttachNotchesToNearestLines(const std::vector<Vector2>& positions, LineList& lines);

} // namespace Tessaly
