#pragma once
// The plain records a garment DXF becomes before any pattern exists: one DXFBlock per size of a
// piece, gathered into DXFPiece records, with the outline assembly, the reduction across sizes, the
// rule grading and the segment lists of the refresh.

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace Tessaly {

// Point kinds of a polyline point.
enum DXFPointKind : int32_t { DXFVertexPoint = 0, DXFCurvePoint = 2 };

// Tolerances of the import, in drawing units after the import scale.
constexpr float kDXFEndTolerance = 0.1f; // ends that meet, grade labels on points
constexpr float kDXFSamePoint = 1e-5f; // the same point
constexpr float kDXFThinning = 0.55f; // thinning of near points

using DXFMask = std::vector<bool>;

struct DXFPolyline
{
    std::vector<Vector2> points;
    std::vector<Vector2> auxPoints;
    std::vector<int32_t> kinds;
    DXFMask pointFlags;
    bool closed = false;
    int32_t layer = 8;
    bool usedAsOutline = false;
    int32_t styleCode = 0;
    std::vector<int32_t> auxIndices;
    std::vector<std::vector<Vector2>> gradedPositions;
    bool valid = true;

    void RemoveMarkedGradedPositions(const DXFMask& mask);
    void RemoveMarkedPoints(const DXFMask& mask);
};

DXFPolyline MakeDXFPolyline(std::vector<Vector2> points, bool closed, int32_t layer, int32_t styleCode);
bool IsPolylineClosed(const DXFPolyline& polyline);
float PolylinePerimeter(const std::vector<Vector2>& points);
void DXFPolylineBounds(const std::vector<Vector2>& points, Vector2& minimum, Vector2& maximum);

struct DXFAnnotation
{
    QString text;
    Vector2 position;
};

struct DXFNotch
{
    Vector2 position;
    float angle = 0.0f;
};

struct DXFCircle
{
    Vector2 centre;
    float radius = 0.0f;
};

struct DXFGradeLabel
{
    int32_t ruleNumber = 0;
    Vector2 position;
};

struct DXFSegment
{
    Vector2 start;
    Vector2 end;
    int32_t id = 0;
    std::vector<Vector2> curvePoints;
};

class GradeRuleTable;

struct DXFBlock
{
    QString blockName;
    QString pieceName;
    QString category;
    QString sizeName;
    int32_t quantity = 0;
    std::vector<DXFAnnotation> annotations;
    std::vector<DXFPolyline> otherPolylines;
    std::vector<DXFPolyline> boundaryPolylines;
    std::vector<DXFPolyline> grainLineSegments;
    std::vector<DXFPolyline> internalPolylines;
    std::vector<DXFPolyline> cutoutPolylines;
    std::vector<DXFPolyline> sewPolylines;
    std::vector<DXFPolyline> boundaryCheckCurves;
    std::vector<DXFPolyline> internalCheckCurves;
    std::vector<DXFPolyline> cutoutCheckCurves;
    std::vector<DXFPolyline> sewCheckCurves;
    std::vector<DXFNotch> notches;
    // Notches drawn as short LINEs on the notch layer; the end on the outline becomes the notch.
    std::vector<DXFPolyline> notchLines;
    std::vector<Vector2> drillHoles;
    DXFPolyline outline;
    DXFPolyline outlineBackup;
    std::vector<DXFPolyline> internalLines;
    std::vector<DXFCircle> circles;
    std::vector<Vector2> boundaryCurvePoints;
    std::vector<Vector2> internalCurvePoints;
    std::vector<Vector2> cutoutCurvePoints;
    std::vector<Vector2> sewCurvePoints;
    float grainAngle = 0.0f;
    Vector2 insertPosition;
    Vector2 insertRawPosition;
    float insertRotation = 0.0f;
    std::vector<DXFGradeLabel> gradeLabels;

    void AssembleLayers();
    bool ChooseOutline(bool swapOutline);
    void CollectInternalLines(bool ownFile);
    void PlaceNotchLines();
    bool ValidateOutline();
    // scale multiplies the rule displacements like every position of the drawing.
    void ApplyGradeRules(const GradeRuleTable& table, float scale);
    void BuildSegmentLists(std::vector<std::vector<DXFSegment>>& out) const;
};

struct DXFPiece
{
    QString name;
    std::vector<DXFBlock> blocks;
    int32_t sampleIndex = -1;
    bool graded = true;

    bool AcceptsBlock(const DXFBlock& block) const;
    void AddBlock(const DXFBlock& block);
    bool BlocksCorrespond() const;
    void SelectSampleSize(const QString& sampleSizeName);
    void PrepareBlocks(bool ownFile, bool swapOutline);
    void ApplyGradeRules(const GradeRuleTable& table, float scale);
    void Finalize();
    int32_t ChooseBaseBlock() const;
    void ReduceOutline(int32_t base);
    void ReduceInternalLines(int32_t base);

    static void ThinVertexRuns(const std::vector<Vector2>& points, const std::vector<int32_t>& kinds, DXFMask& mask);
    static std::vector<DXFPolyline> ExtractSpikes(const std::vector<Vector2>& points, std::vector<int32_t>& kinds,
                                                  DXFMask& mask);
};

// The outline helpers of the assembly, open for the tests.
void JoinLayerPolylines(DXFBlock& block, std::vector<DXFPolyline>& list);
bool JoinTwoPolylines(DXFPolyline& a, DXFPolyline& b, std::vector<DXFPolyline>& out, bool& closedMade, int32_t layer,
                      int32_t styleCode);
void CloseLongestPolyline(std::vector<DXFPolyline>& list);
void MarkCurvePoints(std::vector<DXFPolyline>& list, const std::vector<Vector2>& curvePoints);
// Reclassifies gentle vertex runs as curve points and thins every curve run; the mask has one bit
// per given point (set = dropped).
void ClassifyAndThinCurves(const std::vector<Vector2>& points, const std::vector<int32_t>& kinds,
                           std::vector<Vector2>& pointsOut, std::vector<int32_t>& kindsOut, DXFMask& mask, bool closed,
                           float distance);

} // namespace Tessaly
