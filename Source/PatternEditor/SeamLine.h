#pragma once
// One side of a sewing: the stretch of a piece's outline (or of one of its internal shapes) that is
// sewn to another such stretch.

#include "PatternEditor/ThickParametricLine.h"

#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class QXmlStreamWriter;

namespace Tessaly {

class Camera;
class SeamAllowanceProperty;
class Segment;
class SegmentSet;
class UBP;

class SeamLine : public ThickParametricLine
{
public:
    SeamLine() { ResetAsSeamAllowance(); }
    ~SeamLine() override;

    // A fresh seam-allowance line: no style, the thick line's reset, kind 4, its name and the
    // sewing flags off. The segments, mesh points and strips stay.
    void ResetAsSeamAllowance();
    // Also forgets the seam-allowance property.
    void ResetStitch() override;
    void InitSeamAllowance(Shape2D* onShape, const float lineColor[3], Line* start, Line* end, float startT, float endT,
                           bool runsForward);
    void InitOnCopiedPatterns(const std::vector<Pattern*>& sourcePatterns, const SeamLine& source,
                              const std::vector<Pattern*>& targetPatterns);
    void InitOnCopiedShapes(const std::vector<Shape2D*>& sourceShapes, const SeamLine& source,
                            const std::vector<Shape2D*>& targetShapes);
    // Every field of the other without its style, then its segments, mesh points and flags.
    void CopyFrom(const SeamLine* other);
    // The property is the sewing pair's; without shaders no strip is made.
    void SetSeamAllowanceProperty(SeamAllowanceProperty* property);

    // ---- records ----
    // The line record, the mesh point count and indices, then the thick-line fields.
    bool WriteBinary(FILE* file) const;
    // Any version: text before 50 (mesh points from 32), thick fields after 227. False, with the
    // line reset, for a damaged record.
    bool ReadBinary(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase);
    // (pattern list index, mesh vertex) to the garment-wide number of a vertex.
    using VertexNumbers = std::map<std::pair<int32_t, int32_t>, int32_t>;
    // A "SeamLine" element with the one-based garment numbers of the mesh points; nothing for
    // fewer than two points.
    void WriteMeshPointIndexesXml(QXmlStreamWriter& writer, const VertexNumbers& vertexNumbers,
                                  const std::vector<int32_t>& firstVertexNumbers, bool useFirstVertexNumbers) const;

    // ---- drawing ----
    // The codes the pattern window draws seam lines with.
    enum DisplayType : int32_t {
        DisplayNormal = 0,
        DisplaySewing = 1,
        DisplayLengthWarning = 5,
        DisplayPleatGuide = 7,
        DisplayTranslucent = 9
    };
    // Alpha, width, colours and end sizes of a display type.
    struct DisplayStyle
    {
        float alpha = 1.0f;
        float lineWidth = 2.0f;
        float lineColor[3] = { 0.0f, 0.0f, 0.0f };
        float endColor[3] = { 0.1f, 0.5f, 0.7f };
        float startSize = 6.0f;
        float endSize = 6.0f;
    };
    DisplayStyle GetDisplayStyle(int32_t displayType, bool active) const;
    // In the 2D window: the line, its ends, and with showTick a direction tick (and its length).
    void DrawInPattern(int32_t displayType, bool showLength, bool active, const Camera* camera, bool showTick) const;
    // Over the pattern's 3D mesh.
    void DrawOnGarment(bool useGivenColor, const float givenColor[4], float lineWidth) const;

    // ---- overlap tests ----
    bool OverlapsOutlineLine(const Shape2D* onShape, const Line* outlineLine) const;
    bool Overlaps(const SeamLine* other, bool alt) const;
    // Both ends and the middle of this line lie on the other (bounds included).
    bool LiesWithin(const SeamLine* other) const;

    // ---- segments and sewing points ----
    // The shape's segments the line covers, in the line's direction.
    void UpdateSegments(bool alt);
    // The mesh vertices along the covered segments, in the line's direction, each once.
    void UpdateMeshPointIndexes();
    int32_t GetSegmentMeshPointIndex(size_t i, size_t k) const;
    Segment* GetPreviousSegment(const Segment* segment) const;
    void CollectSegmentSets(std::vector<SegmentSet*>& out, bool alt) const;
    // The roots of the line's boundary points in its direction, each segment joint once.
    std::vector<UBP*> CollectBoundaryRoots() const;
    // Unites the two lines' boundary points one to one; true when the first and last unions hold.
    bool UniteBoundaryPoints(const SeamLine& other) const;

    // Set on the seam line the sewing tools picked last.
    bool pickMark = false;
    // The outline segments the line covers, in its direction; not owned, never stored.
    std::vector<Segment*> segments;
    // The pattern mesh's vertices along the line, in its direction, each once.
    std::vector<int32_t> meshPointIndexes;
    bool oneToManyWarning = false;
    // The synchronisation united the line's boundary points one to one with its partner's.
    bool pointsUnited = false;
    // The sewing pair's seam-allowance property; not owned, not counted.
    SeamAllowanceProperty* seamAllowance = nullptr;

private:
    // The covered segments of the shape, in the line's direction.
    std::vector<Segment*> WalkSegments(bool alt) const;
    bool CoversSegment(const Segment* segment, bool alt) const;
};

} // namespace Tessaly
