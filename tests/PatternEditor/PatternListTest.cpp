#include "PatternEditor/PatternList.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "Support/GridMesh.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tessaly;

namespace {

class PatternListTest : public Tessaly::Test::PatternFixture
{
protected:
    // The pieces release the current fabric, which the Library reset deletes.
    void TearDown() override
    {
        pieces.clear();
        PatternFixture::TearDown();
    }
    // A 10 x 10 square centred at (x, y).
    Pattern* MakeSquare(float x, float y, float size = 10.0f)
    {
        pieces.push_back(std::make_unique<Pattern>(Vector2 { x, y }, size, size, 0.0f));
        return pieces.back().get();
    }
    static void SelectWholeOutline(Pattern& pattern)
    {
        for (Point* point : pattern.points)
            point->selected = true;
        for (Line* line : pattern.lines)
            line->selected = true;
    }
    static Vector2 BoxCentre(const Pattern& pattern)
    {
        const BoundingRectangle& b = pattern.boundingRectangle;
        return { (b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f };
    }

    std::vector<std::unique_ptr<Pattern>> pieces;
};

// Counts its own destruction, so that tests see who deletes pieces.
class CountedPattern : public Pattern
{
public:
    explicit CountedPattern(int& deaths)
        : deaths(deaths)
    { }
    ~CountedPattern() override { ++deaths; }
    int& deaths;
};

} // namespace

TEST_F(PatternListTest, DestroyingAnOwningListLeavesItsPiecesAliveWhileClearDeletesThem)
{
    int deaths = 0;
    auto* kept = new CountedPattern(deaths);
    {
        PatternList list;
        list.owns = true;
        list.push_back(kept);
    }
    EXPECT_EQ(deaths, 0);

    PatternList owning;
    owning.owns = true;
    owning.push_back(kept);
    owning.push_back(new CountedPattern(deaths));
    owning.Clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(owning.empty());

    int spared = 0;
    CountedPattern onStack(spared);
    PatternList borrowing;
    borrowing.push_back(&onStack);
    borrowing.Clear();
    EXPECT_TRUE(borrowing.empty());
    EXPECT_EQ(spared, 0);
}

TEST_F(PatternListTest, ClearKeepsTheTablesAndTheCurrentSizeButForgetsTheSizeNames)
{
    PatternList list;
    list.clothVertexTable[{ 0, 1 }] = 4;
    list.clothTriangleTable[{ 0, 2 }] = 5;
    list.sizeNames = { "S", "M" };
    list.currentSizeIndex = 1;
    list.Clear();
    EXPECT_EQ(list.FindClothVertex(PatternList::MakeKey(0, 1)), 4);
    EXPECT_EQ(list.FindClothTriangle(PatternList::MakeKey(0, 2)), 5);
    EXPECT_EQ(list.currentSizeIndex, 1);
    EXPECT_TRUE(list.sizeNames.empty());
}

TEST_F(PatternListTest, KeysCarryThePatternInTheLowAndTheLocalIndexInTheHighHalf)
{
    PatternList list;
    list.clothVertexTable[{ 2, 17 }] = 40;
    list.clothTriangleTable[{ -1, 3 }] = 9;
    EXPECT_EQ(PatternList::MakeKey(2, 17), (uint64_t(17) << 32) + 2);
    EXPECT_EQ(list.FindClothVertex((uint64_t(17) << 32) + 2), 40);
    EXPECT_EQ(list.FindClothVertex((uint64_t(2) << 32) + 17), -1);
    EXPECT_EQ(list.FindClothTriangle((uint64_t(3) << 32) | 0xFFFFFFFFu), 9);
    EXPECT_EQ(list.FindClothTriangle(PatternList::MakeKey(1, 3)), -1);
}

TEST_F(PatternListTest, AssignTakesPointersAndTablesButNotSizesOrOwnership)
{
    Pattern* a = MakeSquare(0, 0);
    PatternList source;
    source.push_back(a);
    source.clothVertexTable[{ 0, 0 }] = 7;
    source.clothTriangleTable[{ 0, 0 }] = 8;
    source.sizeNames = { "L" };
    source.currentSizeIndex = 3;

    PatternList target;
    target.push_back(MakeSquare(50, 0));
    target.clothVertexTable[{ 5, 5 }] = 1;
    target.Assign(source);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0], a);
    EXPECT_EQ(target.FindClothVertex(PatternList::MakeKey(0, 0)), 7);
    EXPECT_EQ(target.FindClothVertex(PatternList::MakeKey(5, 5)), -1);
    EXPECT_EQ(target.FindClothTriangle(PatternList::MakeKey(0, 0)), 8);
    EXPECT_TRUE(target.sizeNames.empty());
    EXPECT_EQ(target.currentSizeIndex, 0);
    EXPECT_FALSE(target.owns);

    const PatternList copy(source);
    EXPECT_EQ(copy.sizeNames, source.sizeNames);
    EXPECT_EQ(copy.currentSizeIndex, 3);
}

TEST_F(PatternListTest, MembershipAndIndicesFollowTheListOrder)
{
    Pattern* a = MakeSquare(0, 0);
    Pattern* b = MakeSquare(20, 0);
    auto* print = new PrintTexture();
    b->printTextures.push_back(print);
    b->allPrintTextures.push_back(print);
    b->allPrintTextures.owns = true;
    PatternList list;
    list.push_back(a);
    list.push_back(nullptr);
    list.push_back(b);
    list.UpdateIndices();
    EXPECT_EQ(a->indexInParent, 0);
    EXPECT_EQ(b->indexInParent, 2);
    EXPECT_TRUE(list.Contains(b));
    EXPECT_FALSE(list.Contains(nullptr));
    EXPECT_TRUE(list.ContainsPrintTexture(print));
    EXPECT_FALSE(list.ContainsPrintTexture(nullptr));
    EXPECT_FALSE(list.ContainsPrintTexture(a));
}

TEST_F(PatternListTest, FindingByGidIgnoresTheTextAndTheSecondFlag)
{
    Pattern* a = MakeSquare(0, 0);
    Pattern* b = MakeSquare(20, 0);
    a->tag = ElementTag("front", 4, 1);
    b->tag = ElementTag("back", 4, 1);
    b->tag.flagA = true;
    PatternList list;
    list.push_back(a);
    list.push_back(b);

    ElementTag wanted("other text", 4, 1);
    wanted.isBlank = false;
    EXPECT_EQ(list.FindPatternByGid(wanted), a);
    wanted.flagA = true;
    EXPECT_EQ(list.FindPatternByGid(wanted), b);
    EXPECT_EQ(list.FindPatternByGid(ElementTag("front", 4, 2)), nullptr);
}

TEST_F(PatternListTest, OutlineLineGidsAreSeenOnAnyPiece)
{
    Pattern* a = MakeSquare(0, 0);
    Pattern* b = MakeSquare(20, 0);
    PatternList list;
    list.push_back(a);
    list.push_back(b);
    EXPECT_FALSE(list.HasOutlineLineGids());
    b->lines[2]->label.subGid = 3;
    EXPECT_TRUE(list.HasOutlineLineGids());
}

TEST_F(PatternListTest, AddingAPieceRegistersItAndHangsItUnderTheEditor)
{
    PatternEditor editor;
    auto* piece = new Pattern(Vector2 { 0, 0 }, 10, 10, 0);
    PatternList list;
    list.AddPattern(piece, &editor);
    list.AddPattern(nullptr, &editor);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(piece->referCount, 1u);
    EXPECT_EQ(piece->parent, static_cast<Transformer*>(static_cast<Transformer2D*>(&editor)));
    EXPECT_TRUE(TheLibrary().patternList.Contains(piece));
    piece->DetachFromParent();
}

TEST_F(PatternListTest, RemovingASelectedPieceTakesItsUnlockedTwinAlong)
{
    const struct
    {
        const char* name;
        bool twinLocked;
        size_t remaining;
    } cases[] = {
        { "unlocked twin", false, 1 },
        { "locked twin", true, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern* left = MakeSquare(0, 0);
        Pattern* right = MakeSquare(20, 0);
        Pattern* other = MakeSquare(40, 0);
        left->twin = right;
        right->twin = left;
        right->deactivated = c.twinLocked;
        SelectWholeOutline(*left);
        PatternList list;
        list.push_back(left);
        list.push_back(other);
        list.push_back(right);
        list.RemoveSelectedPatterns();
        EXPECT_EQ(list.size(), c.remaining);
        EXPECT_FALSE(list.Contains(left));
        EXPECT_TRUE(list.Contains(other));
        EXPECT_EQ(list.Contains(right), c.twinLocked);
        left->twin = nullptr;
        right->twin = nullptr;
    }
}

TEST_F(PatternListTest, ALockedSelectedPieceStaysAndAPieceLosingTooManyPointsGoes)
{
    Pattern* locked = MakeSquare(0, 0);
    Pattern* collapsing = MakeSquare(20, 0);
    Pattern* intact = MakeSquare(40, 0);
    locked->deactivated = true;
    SelectWholeOutline(*locked);
    collapsing->points[0]->selected = true;
    collapsing->points[1]->selected = true;
    intact->points[0]->selected = true;
    PatternList list;
    list.push_back(locked);
    list.push_back(collapsing);
    list.push_back(intact);
    list.RemoveSelectedPatterns();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], locked);
    EXPECT_EQ(list[1], intact);
}

TEST_F(PatternListTest, PiecesOverlapWhenCrossingPairsReachSeventyPercentOfTheCount)
{
    const struct
    {
        const char* name;
        std::vector<float> centres;
        bool overlapping;
    } cases[] = {
        // Neighbours 6 apart cross; those 12 apart do not.
        { "three crossing pairs of five", { 0, 6, 12, 18, 100 }, false },
        { "four crossing pairs of five", { 0, 6, 12, 18, 24 }, true },
        { "single piece", { 0 }, false },
        { "no piece", {}, false },
        { "one crossing pair of two stays below 1.4", { 0, 6 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatternList list;
        for (float x : c.centres)
            list.push_back(MakeSquare(x, 0));
        EXPECT_EQ(list.AreMostPatternsOverlapping(), c.overlapping);
    }
}

TEST_F(PatternListTest, GridRowsStartAtMultiplesOfTheRowLengthCountedFromTheListStart)
{
    PatternList list;
    for (int i = 0; i < 7; ++i)
        list.push_back(MakeSquare(float(100 * i), 50.0f, 10.0f + float(i)));
    list[1]->Select();
    list.ArrangeInGrid(3, 5);

    // The pieces before the first index stay where they were.
    EXPECT_NEAR(BoxCentre(*list[0]).x, 0.0f, 1e-3f);
    EXPECT_NEAR(BoxCentre(*list[1]).x, 100.0f, 1e-3f);
    EXPECT_TRUE(list[1]->IsSelected());

    // Piece 3 is centred; 4 continues the first row; 5 starts the second (5 mod 5 = 0); 6 follows it.
    const float size[7] = { 10, 11, 12, 13, 14, 15, 16 };
    const Vector2 expected3 { 0, 0 };
    const Vector2 expected4 { size[3] / 2 + size[4] / 2, 0 };
    const float rowY = size[4] / 2 + size[5];
    const Vector2 expected5 { 0, rowY };
    const Vector2 expected6 { size[5] / 2 + size[6] / 2, rowY };
    const Vector2 expected[] = { expected3, expected4, expected5, expected6 };
    for (int i = 3; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(BoxCentre(*list[i]).x, expected[i - 3].x, 1e-3f);
        EXPECT_NEAR(BoxCentre(*list[i]).y, expected[i - 3].y, 1e-3f);
        EXPECT_FALSE(list[i]->IsSelected());
    }
}

TEST_F(PatternListTest, AverageCentreOfAnEmptyListIsTheOrigin)
{
    PatternList list;
    const Vector3 centre = list.GetAverageCenter();
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    EXPECT_EQ(centre.z, 0.0f);
}

TEST_F(PatternListTest, ValidationStopsAtTheFirstFailingPieceAndShowsOnlyItsMessage)
{
    PatternList list;
    EXPECT_TRUE(list.ValidateAll());
    list.push_back(MakeSquare(0, 0, 100));
    {
        Tessaly::Test::MessageSpy spy;
        EXPECT_TRUE(list.ValidateAll());
        EXPECT_TRUE(spy.messages().isEmpty());
    }
    // Two pieces whose outlines cross themselves.
    for (int i = 0; i < 2; ++i) {
        pieces.push_back(
            std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 100, 0 }, { 0, 100 }, { 100, 100 } }));
        list.push_back(pieces.back().get());
    }
    Tessaly::Test::MessageSpy spy;
    EXPECT_FALSE(list.ValidateAll());
    EXPECT_EQ(spy.messages().size(), 1);
}

TEST_F(PatternListTest, ClothTrianglesAreAddedOnceAndNeverForWeldedCorners)
{
    Pattern* piece = MakeSquare(0, 0, 20);
    Tessaly::Test::GiveGridMesh(*piece);
    // Corner 4 welds onto corner 1, so triangle 0 (0, 1, 4) collapses.
    piece->weldSets.assign(9, {});
    piece->weldSets[4] = { 1 };
    PatternList list;
    list.push_back(piece);
    struct Case
    {
        int32_t patternIndex;
        int32_t triangle;
        int32_t clothTriangle;
        bool added;
    };
    for (const Case c : { Case { 0, 0, 10, false }, Case { 0, 1, 11, true }, Case { 0, 1, 12, false },
                          Case { 1, 0, 13, false }, Case { 0, 99, 14, false } }) {
        EXPECT_EQ(list.AddClothTriangle(PatternList::MakeKey(c.patternIndex, c.triangle), c.clothTriangle), c.added)
            << c.patternIndex << " " << c.triangle;
    }
    EXPECT_EQ(list.FindClothTriangle(PatternList::MakeKey(0, 0)), -1);
    EXPECT_EQ(list.FindClothTriangle(PatternList::MakeKey(0, 1)), 11);
    EXPECT_EQ(list.clothTriangleTable.size(), 1u);
}

TEST_F(PatternListTest, PrintingPaintsEveryShownPieceOutline)
{
    PatternList list;
    list.push_back(MakeSquare(8.5f, 8.5f, 10));
    list.push_back(MakeSquare(24.5f, 24.5f, 10));
    list.back()->drawEnabled = false;
    for (Pattern* piece : list)
        piece->colour[0] = 1.0f;
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        list.PaintPatterns(painter, false, false, 0, 0);
    }
    // The shown piece's left edge runs along x = 3; the hidden piece leaves x = 19 dark.
    EXPECT_GT(image.pixelColor(3, 8).red(), 128);
    EXPECT_EQ(image.pixelColor(19, 24), QColor(Qt::black));
}
