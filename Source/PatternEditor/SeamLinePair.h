#pragma once
// A sewing connection of two seam lines, and the garment's list of them.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/SeamLine.h"
#include "PatternEditor/SeamLineStitch.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class QXmlStreamWriter;

namespace Tessaly {

class Camera;
class ClothController;
class Pattern;
class PatternList;

// The settings of a sewing pair, as its property page edits them.
class SeamLinePairProperty
{
public:
    virtual ~SeamLinePairProperty() = default;

    bool show = true;
    bool storedFlag = false;
    // Toggled by the show/hide-seam command; not stored.
    bool seamShown = false;
    // False for pairs another feature builds for itself: never drawn, picked or selected.
    bool userVisible = true;
    // Which seam lines get the default seam allowance: 0 none, 1 the first, 2 the second, else both.
    int32_t seamAllowanceSides = 3;
    // Only active pairs are sewn.
    bool active = true;
    // sin((A - 180 degrees) / 2) of the fold angle A: 0 a flat seam, -1 at 0 degrees, +1 at 360.
    float FoldAngle = 0.0f;
    // The stiffness scale of the pair's bending wings.
    float BKScale = 1.0f;
    int32_t topStitchSide = 0;
    // 0 makes a pair of foldable pieces a fold seam; 1 keeps it an ordinary seam.
    uint8_t sewingLineType = 0;
};

class SeamLinePair : public Element, public SeamLinePairProperty
{
public:
    // The longer of two usable seam lines is at most this many times the shorter.
    static constexpr float kMaxLengthRatio = 30.0f;

    SeamLinePair();
    // Copies of the two seam lines; the seam-allowance refresh only when asked.
    SeamLinePair(const SeamLine& first, const SeamLine& second, bool refresh);
    // The copy of a pair onto copied patterns (or shapes): the same lines on the matching pieces.
    SeamLinePair(const std::vector<Pattern*>& sourcePatterns, const SeamLinePair& source,
                 const std::vector<Pattern*>& targetPatterns);
    SeamLinePair(const std::vector<Shape2D*>& sourceShapes, const SeamLinePair& source,
                 const std::vector<Shape2D*>& targetShapes);
    ~SeamLinePair() override;

    bool IsSelected() const override;
    // Only pairs the user sees can be selected.
    void Select() override;
    void Deselect() override;

    // Every value back to its first state; both seam lines reset.
    void Reset();
    // Frees what the garment cloth built on the pair, the strips and the owned stitch pairs.
    void ReleaseData();
    // Gives the seam lines the Library's default seam-allowance property, by seamAllowanceSides.
    void Refresh();
    void ClearSeamLineStyles();
    // Whether one of the two seam lines lies on a shape of the pattern.
    bool TouchesPattern(const Pattern* pattern) const;

    // ---- settings of the property page ----
    // "Fold Strength", 0 to 100: five steps per unit of BKScale.
    int32_t GetFoldStrengthSlider() const;
    void SetFoldStrengthSlider(int32_t value);
    // "Fold Angle", 0 to 360 degrees; reads back as set.
    int32_t GetFoldAngleDegrees() const;
    void SetFoldAngleDegrees(int32_t degrees);
    // "Sewing Line Type": index 1 is the fold seam, shown only for foldable pieces.
    int32_t GetSewingLineTypeIndex() const;
    void SetSewingLineTypeIndex(int32_t index);
    bool IsShown() const { return show; }
    void SetShown(bool value) { show = value; }
    bool IsActive() const { return active; }
    // Also the seam lines' drawing; a built garment cloth rebuilds its sewing.
    void SetActive(bool value);

    // ---- folds ----
    // Stores the value; a merged, active fold seam's bending wings take it as their target.
    void SetFoldAngleValue(float value);
    // A merged fold seam's bending wings take BKScale.
    void ApplyFoldStrength(ClothController* cloth);
    // Both seam lines on pieces, or on foldable shapes.
    bool HasFoldablePieces() const;
    bool IsOrdinarySeam() const { return !(HasFoldablePieces() && sewingLineType == 0); }

    // ---- checks ----
    bool IsUsable(bool alt, bool checkLengthRatio) const;
    bool HasAcceptableLengthRatio(bool check) const;
    bool JoinsPatternsIn(const std::vector<Pattern*>& patterns, bool requireSelected) const;
    bool HasSelectedStitchPair() const;
    // 0 for the first seam line's pattern, 1 for the second's, -1 for another.
    int32_t GetSide(const Pattern* pattern) const;

    // ---- drawing ----
    // The sewing-length check of the preferences.
    struct LengthCheck
    {
        bool checkLengthDifference = true;
        bool checkRatioDifference = true;
        float lengthDifference = 5.0f;
        float ratioDifference = 0.1f;
    };
    static LengthCheck lengthCheck;
    // Display type 5 stays only for a pair that fails the sewing-length check; every other type stays.
    int32_t CheckedDisplayType(int32_t displayType) const;
    // The two seam lines with the dashed connectors between their ends, in the pattern window.
    void DrawInPattern(int32_t displayType, bool showLength, bool force, const Camera* camera, bool showTick) const;
    void DrawConnectors(int32_t displayType, bool force) const;
    // The colour of the connectors for a display type.
    void GetConnectorColor(int32_t displayType, float out[3]) const;
    // The textured ribbon along the seam on the garment: two vertices per mesh point of the first side.
    void AllocateSewingLineRibbon();
    void UpdateSewingLineRibbon();
    void DrawSewingLineRibbon(uint32_t texture) const;

    // ---- the seam on the 3D meshes ----
    // The triangle of that side's piece holding the seam edge from mesh point index to index + 1.
    int32_t FindSeamTriangle(int32_t side, int32_t index) const;
    // The present fold angle across seam edge index, pi outside the seam.
    float MeasureFoldAngle(int32_t index) const;
    // Turns the free vertex of the other side's triangle so that the edge reaches the angle.
    void FoldSeamTriangle(int32_t side, int32_t index, float targetAngle);
    bool HaveSameSeamWinding() const;
    // The two sides lie together (within 3) at every mesh point.
    bool IsSeamClosed() const;
    // FoldAngle +1 or -1 by the way the meshes bend along the seam.
    void ComputeFoldDirection();

    // ---- records ----
    bool WriteBinary(FILE* file) const;
    // Any version. False for a record that cannot be read whole: the pair is then reset.
    bool Read(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase);
    // "SeamLinePair" with "FoldAngle" and "BKScale", then the two seam lines' elements.
    void WriteXml(QXmlStreamWriter& writer, const SeamLine::VertexNumbers& vertexNumbers,
                  const std::vector<int32_t>& firstVertexNumbers, bool useFirstVertexNumbers) const;

    SeamLine firstSeamLine;
    SeamLine secondSeamLine;
    // The top stitches along the seam; not owned.
    SeamLineStitchPairList stitchPairs;
    // The stitch pairs the pair owns (those it was built or read with).
    SeamLineStitchPairList ownedStitchPairs { true };
    // The pair's first bending wing in the garment cloth, -1 for none.
    int32_t foldWingStart = -1;
    // Set by the garment cloth while the seam is welded.
    bool merged = false;
    std::vector<int32_t> sewingSpringIndices;
    // A disabled pair is never usable.
    bool disabled = false;
    // The pair's second id in pattern exchange, the only part of its exchange identity stored.
    int32_t exchangeSecondId = 0;
    int32_t foldWingCount = 0;
    // The ribbon: 2n vertices (x, y, z), 2n texture coordinates, indices 0 to 2n - 1.
    std::vector<float> ribbonVertices;
    std::vector<float> ribbonTexCoords;
    std::vector<int32_t> ribbonIndices;

private:
    bool ReadText(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase);
    bool IsClothBuilt(const ClothController* cloth) const;
};

class SeamLinePairList : public ElementVector<SeamLinePair*>
{
public:
    SeamLinePairList() = default;
    SeamLinePairList(const SeamLinePairList&) = default;
    SeamLinePairList& operator=(const SeamLinePairList&) = default;
    // The pairs belong to the garment, never to a list: the list forgets them before it goes.
    ~SeamLinePairList() override { clear(); }

    // ---- queries ----
    bool AreAllUsable(bool checkLengthRatio) const;
    bool OverlapsOutlineLine(const Shape2D* shape, const Line* outlineLine, bool skipLast) const;
    // The last pair, the one being drawn, is never looked at.
    bool OverlapsSeamLine(const SeamLine* line) const;
    bool FindSecondSideDirection(const Shape2D* shape, bool& outForward, bool skipLast) const;
    bool HasOneToManyWarning() const;

    // ---- one-to-many sewing ----
    // Shares the line out among the pairs' first seam lines, in proportion to their second ones.
    void SplitAtParametricLineEnds(const SeamLinePairList& allPairs, const SeamLine& line, bool skipLast,
                                   float snapTolerance);

    // ---- picking and selection ----
    int32_t HighlightAt(const Shape2D* shape, const Vector2& point, float pointFraction, float tolerance);
    void ClearPickMarks(const SeamLine* except);
    bool CollectSeamLinesInRectangle(const Vector2& cornerA, const Vector2& cornerB, std::vector<SeamLine*>& out) const;
    void CollectPairsJoining(const std::vector<Pattern*>& patterns, std::vector<SeamLinePair*>& out,
                             bool requireSelected) const;

    // ---- the sewing record ----
    // Where the reader's progress goes: the global progress display unless replaced.
    using ProgressSink = void (*)(const QString& text, int percent);
    static ProgressSink progressSink;
    // i32 count, then each pair's record.
    bool WriteBinary(FILE* file) const;
    // Any version, with "Loading Seam Lines ..." for binary records. The pairs read join the list
    // and the Library's pair list only when the whole record was read; otherwise nothing changes.
    bool Read(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase);

    SeamLinePair* lastPair = nullptr;
    SeamLine* lastPairSecondLine = nullptr;
    bool sewingFlag = false;
    int32_t sewingCounter = 0;
    SeamLinePair* pickedPair = nullptr;
    SeamLine* pickedSeamLine = nullptr;
    // Set by the binary sewing reader; the garment cloth draws its sewing lines only while it is set.
    bool prepared = false;
    int32_t pickedPart = 0;
};

} // namespace Tessaly
