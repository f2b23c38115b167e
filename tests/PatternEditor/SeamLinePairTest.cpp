// Sewing pairs and the lines along outlines, as far as the pattern's mesh bookkeeping uses them.

#include "PatternEditor/SeamLinePair.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "Support/PatternFixture.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Tessaly::Test {
namespace {

// Records what the stitch-region step asks of a strip.
class CountingRegion : public ThickRegion
{
public:
    CountingRegion(ThickParametricLine* followed, std::map<std::string, int>& calls, std::string label)
        : ThickRegion(followed, StitchStrip, 0)
        , calls(calls)
        , label(std::move(label))
    { }
    void Rebuild() override { ++calls[label + " rebuilt"]; }
    void BuildStitchMesh(const std::vector<Mesh2D::TriangleBox>& boxes, const Voxel& /*grid*/) override
    {
        ++calls[label + " meshed"];
        lastBoxCount = boxes.size();
    }

    std::map<std::string, int>& calls;
    std::string label;
    size_t lastBoxCount = 0;
};

class SeamLinePairTest : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        library.root.AddChild(&editor);
    }
    void TearDown() override
    {
        editor.seamLinePairs.clear();
        editor.DetachFromParent();
        PatternFixture::TearDown();
    }

    static void MarkStates(SeamLinePair& pair)
    {
        pair.seamShown = true;
        pair.firstSeamLine.pointsUnited = true;
        pair.secondSeamLine.pointsUnited = true;
    }
    static bool StatesCleared(const SeamLinePair& pair)
    {
        return !pair.seamShown && !pair.firstSeamLine.pointsUnited && !pair.secondSeamLine.pointsUnited;
    }
    ThickParametricLine* AddStitch(Shape2D& shape, const std::string& label)
    {
        auto* line = new ThickParametricLine();
        line->shape = &shape;
        GiveRegion(*line, label);
        shape.topStitchPool.push_back(line);
        shape.topStitches.push_back(line);
        return line;
    }
    void GiveRegion(ThickParametricLine& line, const std::string& label)
    {
        line.regions.push_back(new CountingRegion(&line, calls, label));
    }

    PatternEditor editor;
    std::map<std::string, int> calls;
};

TEST_F(SeamLinePairTest, ResettingAPiecesPairsClearsTheStatesOfPairsWithASeamLineOnIt)
{
    Pattern piece;
    Pattern other;
    Shape2D inner;
    inner.ownerPattern = &piece;
    SeamLinePair onPiece, onInnerShape, elsewhere, unplaced;
    onPiece.firstSeamLine.shape = &piece;
    onPiece.secondSeamLine.shape = &other;
    onInnerShape.firstSeamLine.shape = &other;
    onInnerShape.secondSeamLine.shape = &inner;
    elsewhere.firstSeamLine.shape = &other;
    elsewhere.secondSeamLine.shape = &other;
    SeamLinePairList pairs;
    for (SeamLinePair* pair : { &onPiece, &onInnerShape, &elsewhere, &unplaced }) {
        MarkStates(*pair);
        pair->FoldAngle = 0.5f;
        pairs.push_back(pair);
    }
    pairs.push_back(nullptr);

    piece.ResetSeamPairStates(pairs);
    EXPECT_TRUE(StatesCleared(onPiece));
    EXPECT_TRUE(StatesCleared(onInnerShape));
    EXPECT_FALSE(StatesCleared(elsewhere));
    EXPECT_FALSE(StatesCleared(unplaced));
    // The user's settings stay.
    EXPECT_FLOAT_EQ(onPiece.FoldAngle, 0.5f);
    EXPECT_TRUE(onPiece.show);
}

TEST_F(SeamLinePairTest, StitchRegionStepRebuildsThePiecesLinesAndMeshesThemWithTheSeamsOnThePiece)
{
    Pattern piece;
    GiveSquareMesh(piece);
    piece.BuildPointLocation(piece.Mesh2D::positions);
    Pattern other;
    // The piece's lists of internal shapes do not own them.
    auto innerShape = std::make_unique<Shape2D>();
    Shape2D* inner = innerShape.get();
    inner->ownerPattern = &piece;
    piece.internalShapes.push_back(inner);
    piece.allInternalShapes.push_back(inner);
    AddStitch(piece, "piece stitch");
    AddStitch(*inner, "inner stitch");
    AddStitch(other, "other stitch");

    SeamLinePair pair;
    pair.firstSeamLine.shape = &piece;
    pair.secondSeamLine.shape = &other;
    GiveRegion(pair.firstSeamLine, "first seam");
    GiveRegion(pair.secondSeamLine, "second seam");
    SeamLineStitchPair stitch;
    for (auto& side : stitch.stitches)
        side = std::make_unique<SeamLineStitch>();
    GiveRegion(*stitch.stitches[0], "first side stitch");
    GiveRegion(*stitch.stitches[1], "second side stitch");
    pair.stitchPairs.push_back(&stitch);
    // Both sides of this one lie on the piece: it is meshed on both.
    SeamLinePair folded;
    folded.firstSeamLine.shape = &piece;
    folded.secondSeamLine.shape = inner;
    GiveRegion(folded.firstSeamLine, "folded first");
    GiveRegion(folded.secondSeamLine, "folded second");
    editor.seamLinePairs.push_back(&pair);
    editor.seamLinePairs.push_back(&folded);
    editor.seamLinePairs.push_back(nullptr);

    piece.UpdateStitchRegions();
    const std::map<std::string, int> expected {
        { "piece stitch rebuilt", 1 }, { "piece stitch meshed", 1 },  { "inner stitch rebuilt", 1 },
        { "inner stitch meshed", 1 },  { "first seam meshed", 1 },    { "first side stitch meshed", 1 },
        { "folded first meshed", 1 },  { "folded second meshed", 1 },
    };
    EXPECT_EQ(calls, expected);
    const auto* region = static_cast<const CountingRegion*>(piece.topStitches[0]->regions[0]);
    EXPECT_EQ(region->lastBoxCount, 2u);
}

TEST_F(SeamLinePairTest, RetiredStripsAreNeitherRebuiltNorMeshed)
{
    Pattern piece;
    GiveSquareMesh(piece);
    ThickParametricLine* line = AddStitch(piece, "old");
    line->RetireRegions();
    GiveRegion(*line, "new");
    piece.UpdateStitchRegions();
    EXPECT_EQ(calls, (std::map<std::string, int> { { "new rebuilt", 1 }, { "new meshed", 1 } }));
    EXPECT_EQ(line->retiredRegions.size(), 1u);
}

TEST_F(SeamLinePairTest, APairStartsAsTwoSeamAllowanceLinesOfWhichTheFirstIsTheFirstSide)
{
    SeamLinePair pair;
    EXPECT_EQ(pair.type, 20);
    EXPECT_EQ(pair.name, QStringLiteral("SeamLinePair_%1").arg(pair.id));
    for (const SeamLine* line : { &pair.firstSeamLine, &pair.secondSeamLine }) {
        EXPECT_EQ(line->kind, ThickParametricLine::KindSeamAllowance);
        EXPECT_EQ(line->type, 29);
        EXPECT_EQ(line->name, QStringLiteral("Seam Allowance%1").arg(line->id));
    }
    EXPECT_TRUE(pair.firstSeamLine.firstSide);
    EXPECT_FALSE(pair.secondSeamLine.firstSide);

    // Only pairs the user sees can be selected; selecting marks both whole lines.
    pair.userVisible = false;
    pair.Select();
    EXPECT_FALSE(pair.IsSelected());
    pair.userVisible = true;
    pair.Select();
    EXPECT_EQ(pair.firstSeamLine.selectedPart, 3);
    EXPECT_EQ(pair.secondSeamLine.selectedPart, 3);
    pair.Deselect();
    EXPECT_FALSE(pair.IsSelected());
}

// ---- ends of a parametric line ----

struct NormalizeCase
{
    const char* what;
    bool closed;
    int startLine;
    float startParameter;
    int endLine;
    float endParameter;
    bool forward;
    int expectedStartLine;
    float expectedStartParameter;
    int expectedEndLine;
    float expectedEndParameter;
};

TEST(ParametricLineTest, EndsOnCornersAreReferredToTheLineTheStretchRunsAlong)
{
    const NormalizeCase cases[] = {
        { "inner parameters stay", true, 0, 0.25f, 2, 0.5f, true, 0, 0.25f, 2, 0.5f },
        { "near-ends snap", true, 1, 0.0004f, 1, 0.9995f, true, 1, 0.0f, 1, 1.0f },
        { "forward start at a line's end moves on", true, 0, 1.0f, 2, 0.5f, true, 1, 0.0f, 2, 0.5f },
        { "forward end at a line's start moves back", true, 0, 0.5f, 2, 0.0f, true, 0, 0.5f, 1, 1.0f },
        { "wraps past the last line", true, 3, 1.0f, 0, 0.0f, true, 0, 0.0f, 3, 1.0f },
        { "backward start at a line's start moves back", true, 2, 0.0f, 0, 0.5f, false, 1, 1.0f, 0, 0.5f },
        { "backward end at a line's end moves on", true, 2, 0.5f, 0, 1.0f, false, 2, 0.5f, 1, 0.0f },
        { "open outline keeps its first start", false, 0, 0.0f, 2, 1.0f, false, 0, 0.0f, 2, 1.0f },
        { "open outline moves inner corners", false, 0, 1.0f, 2, 0.0f, true, 1, 0.0f, 1, 1.0f },
        { "open outline keeps its ends going forward", false, 2, 1.0f, 0, 0.0f, true, 2, 1.0f, 0, 0.0f },
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Shape2D shape;
        BuildOutline(shape, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, c.closed);
        ParametricLine line;
        line.Init(&shape, shape.lines[size_t(c.startLine)], shape.lines[size_t(c.endLine)], c.startParameter,
                  c.endParameter, c.forward);
        EXPECT_EQ(shape.lines.IndexOf(line.startLine), c.expectedStartLine);
        EXPECT_FLOAT_EQ(line.startParameter, c.expectedStartParameter);
        EXPECT_EQ(shape.lines.IndexOf(line.endLine), c.expectedEndLine);
        EXPECT_FLOAT_EQ(line.endParameter, c.expectedEndParameter);
    }
}

TEST(ThickParametricLineTest, ACopyOnACopiedShapeFollowsTheCopysLinesAndKeepsNoStrips)
{
    Shape2D source;
    BuildOutline(source, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    Shape2D copy;
    BuildOutline(copy, { { 20, 0 }, { 30, 0 }, { 30, 10 }, { 20, 10 } });
    ThickParametricLine line;
    line.Init(&source, source.lines[1], source.lines[3], 0.25f, 0.75f, false);
    line.kind = ThickParametricLine::KindTopStitch;
    line.regions.push_back(new ThickRegion(&line, ThickRegion::StitchStrip, 0));

    ThickParametricLine copied(line, &copy);
    EXPECT_EQ(copied.shape, &copy);
    EXPECT_EQ(copied.startLine, copy.lines[1]);
    EXPECT_EQ(copied.endLine, copy.lines[3]);
    EXPECT_FLOAT_EQ(copied.startParameter, 0.25f);
    EXPECT_FLOAT_EQ(copied.endParameter, 0.75f);
    EXPECT_FALSE(copied.forward);
    EXPECT_EQ(copied.name, QStringLiteral("Stitch_%1").arg(copied.id));
    EXPECT_TRUE(copied.regions.empty());
}

} // namespace
} // namespace Tessaly::Test
