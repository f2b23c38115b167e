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

#include <cfloat>
#include <set>
#include <vector>

namespace Tessaly {

class Comment;
class Fabric;
class Pattern;

// Three outline positions around a corner.
struct ThreePointCorner
{
    bool IsCollinear(float tolerance) const;

    Vector2 previous;
    Vector2 corner;
    Vector2 next;
};

class Shape2D : public Transformer2D
{
public:
    Shape2D();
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

    // Picking; pixelSize is one view pixel in world units.
    bool IsInPickBox(const Vector2& viewPoint, float pixelSize) const;
    bool PickOutline(const Vector2& viewPoint, float tolerance, bool skipBoxTest, float pixelSize);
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
    bool HasOutlineMeshPoint(int32_t vertex) const;
    void DeleteLineOwnedObjects();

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

protected:
    bool AnyPartSelected() const;
    // A record of this shape's selected points, lines and curve points, in list order.
    SelectedElement MakeSnapshot();

private:
    void ReleaseOwnedParts();
};

// Pattern pieces (not piping strips) and plain shapes.
bool IsPatternOrShapeElement(const Element* element);
// Attaches a notch at each local position to the nearest line closer than 5.
void AttachNotchesToNearestLines(const std::vector<Vector2>& positions, LineList& lines);

} // namespace Tessaly
