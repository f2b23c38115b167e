#include "Cloth/ClothItems.h"

#include "Cloth/Trim/ButtonArbiter.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/Piping.h"
#include "Common/ElementLists.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Basting.h"

#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tessaly;

namespace {

class ClothItemsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Library& library = TheLibrary();
        library.ReleaseAll();
        library.InitializeMembers();
    }

    static bool alive(uint32_t id) { return Element::FindRegistered(id) != nullptr; }
};

TEST_F(ClothItemsTest, AppendTakesAReferenceOnEachPatternAndSeamLinePair)
{
    Pattern front, back;
    SeamLinePair seam;
    Piping piping;
    Tack tack;
    ClothItems loaded;
    loaded.patterns.assign({ &front, &back });
    loaded.seamLinePairs.push_back(&seam);
    loaded.pipings.push_back(&piping);
    loaded.bastings.push_back(&tack);
    loaded.subLayers.emplace_back(0, 1);

    ClothItems open;
    open.Append(loaded);
    EXPECT_EQ(front.referCount, 1u);
    EXPECT_EQ(back.referCount, 1u);
    EXPECT_EQ(seam.referCount, 1u);
    EXPECT_EQ(open.patterns.size(), 2u);
    EXPECT_EQ(open.pipings.size(), 1u);
    EXPECT_EQ(open.bastings.size(), 1u);
    EXPECT_EQ(open.subLayers.size(), 1u);
    EXPECT_EQ(loaded.patterns.size(), 2u);

    open.Append(open);
    EXPECT_EQ(open.patterns.size(), 4u);
    EXPECT_EQ(front.referCount, 2u);
    open.Clear(true);
    open.Clear(true);
    EXPECT_EQ(front.referCount, 0u);
    EXPECT_TRUE(open.patterns.empty());
}

TEST_F(ClothItemsTest, AppendNewTakesOnlyWhatWasAddedSinceTheSnapshot)
{
    Tack t1, t2, t3, t4, t5;
    Pattern front;
    ClothItems source;
    source.bastings = { &t1, &t2, &t3 };
    const ClothItems snapshot = source;
    source.bastings.push_back(&t4);
    source.bastings.push_back(&t5);
    source.patterns.push_back(&front);

    ClothItems added;
    added.AppendNew(snapshot, source);
    EXPECT_EQ(added.bastings, (std::vector<Basting*> { &t4, &t5 }));
    EXPECT_EQ(added.patterns.size(), 1u);
    EXPECT_EQ(front.referCount, 0u);
}

TEST_F(ClothItemsTest, AssignToItselfRaisesEveryCountAndChangesNothingElse)
{
    Pattern front;
    SeamLinePair seam;
    Piping piping;
    ClothItems items;
    items.patterns.push_back(&front);
    items.patterns.clothVertexTable[{ 0, 1 }] = 5;
    items.seamLinePairs.push_back(&seam);
    items.pipings.push_back(&piping);

    items.Assign(items);
    EXPECT_EQ(front.referCount, 1u);
    EXPECT_EQ(seam.referCount, 1u);
    EXPECT_EQ(items.patterns.size(), 1u);
    EXPECT_EQ(items.patterns.clothVertexTable.size(), 1u);
    EXPECT_EQ(items.pipings.size(), 1u);

    ClothItems copy;
    copy.Assign(items);
    EXPECT_EQ(front.referCount, 2u);
    EXPECT_EQ(copy.patterns.clothVertexTable.at({ 0, 1 }), 5);
    items.Clear(true);
    copy.Clear(true);
    EXPECT_EQ(front.referCount, 0u);
}

TEST_F(ClothItemsTest, SwapTwiceRestoresBothRecords)
{
    Pattern front;
    SeamLinePair seam;
    Tack tack;
    ClothItems a, b;
    a.patterns.push_back(&front);
    a.patterns.owns = false;
    a.seamLinePairs.push_back(&seam);
    a.seamLinePairs.sewingCounter = 3;
    a.seamLinePairs.lastPair = &seam;
    b.bastings.push_back(&tack);
    b.subLayers.emplace_back(2, 3);

    ClothItems::Swap(a, b);
    EXPECT_TRUE(a.patterns.empty());
    EXPECT_EQ(a.bastings.size(), 1u);
    EXPECT_EQ(b.seamLinePairs.sewingCounter, 3);
    EXPECT_EQ(b.seamLinePairs.lastPair, &seam);
    ClothItems::Swap(a, b);
    EXPECT_EQ(a.patterns.size(), 1u);
    EXPECT_EQ(a.seamLinePairs.sewingCounter, 3);
    EXPECT_EQ(a.seamLinePairs.lastPair, &seam);
    EXPECT_EQ(b.bastings.size(), 1u);
    EXPECT_EQ(b.subLayers[0], SubLayer(2, 3));
    EXPECT_EQ(front.referCount, 0u);
}

TEST_F(ClothItemsTest, DeleteContentsDeletesWhatOnlyThisRecordHeld)
{
    Library& library = TheLibrary();
    auto* pattern = new Pattern;
    auto* shared = new Pattern;
    auto* seam = new SeamLinePair;
    auto* fabric = new Fabric;
    library.patternList.assign({ pattern, shared });
    library.seamLinePairList.push_back(seam);
    library.fabricList.push_back(fabric);
    const uint32_t patternId = pattern->id, sharedId = shared->id, seamId = seam->id, fabricId = fabric->id;
    shared->PlusRefer();

    ClothItems garment;
    garment.patterns.assign({ pattern, shared });
    garment.seamLinePairs.push_back(seam);
    pattern->PlusRefer();
    shared->PlusRefer();
    seam->PlusRefer();
    garment.pipings.push_back(new Piping);
    garment.bastings.push_back(new Tack);
    auto* link = new ButtonArbiter;
    link->tacks.push_back(new Tack);
    garment.buttonLinks.push_back(link);
    garment.subLayers.emplace_back(0, 1);

    garment.DeleteContents();
    EXPECT_FALSE(alive(patternId));
    EXPECT_FALSE(alive(seamId));
    EXPECT_FALSE(alive(fabricId));
    ASSERT_TRUE(alive(sharedId));
    EXPECT_EQ(shared->referCount, 1u);
    EXPECT_TRUE(garment.patterns.empty());
    EXPECT_TRUE(garment.pipings.empty());
    EXPECT_TRUE(garment.buttonLinks.empty());
    EXPECT_EQ(garment.subLayers.size(), 1u);
    shared->MinusRefer();
}

TEST_F(ClothItemsTest, DestroyingRecordsLeavesTheirElementsAlive)
{
    Pattern front;
    SeamLinePair seam;
    Piping piping;
    Tack tack;
    {
        ClothItems items;
        items.patterns.push_back(&front);
        items.seamLinePairs.push_back(&seam);
        items.seamLinePairs.owns = true;
        items.pipings.push_back(&piping);
        items.bastings.push_back(&tack);
    }
    EXPECT_TRUE(alive(front.id));
    EXPECT_TRUE(alive(seam.id));
    EXPECT_TRUE(alive(piping.id));
    EXPECT_TRUE(alive(tack.id));
}

TEST_F(ClothItemsTest, ReleasingAPatternTwiceReportsTheReferenceError)
{
    Tessaly::Test::MessageSpy spy;
    Pattern front;
    ClothItems items;
    items.patterns.push_back(&front);
    items.Clear(true);
    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_TRUE(spy.messages().first().text.contains(QStringLiteral("MinusRefer() called.")));
    EXPECT_EQ(front.referCount, 0u);
}

TEST_F(ClothItemsTest, FindChangedButtonComparesLinksByTheirPair)
{
    ButtonHead heads[2];
    ButtonHole holes[3];
    ButtonHead* headA = &heads[0];
    ButtonHead* headB = &heads[1];
    ButtonHole* holeA = &holes[0];
    ButtonHole* holeB = &holes[1];
    ButtonHole* holeC = &holes[2];
    ButtonArbiter a1(headA, holeA), b1(headB, holeB), a2(headA, holeA), b2(headB, holeB), b3(headB, holeC);

    ClothItems before, after;
    before.buttonLinks = { &a1, &b1 };
    after.buttonLinks = { &b2, &a2 };
    EXPECT_EQ(before.FindChangedButton(after), nullptr);
    after.buttonLinks = { &a2, &b3 };
    EXPECT_EQ(before.FindChangedButton(after), headB);
    after.buttonLinks = { &a2, &b2, &b3 };
    EXPECT_EQ(before.FindChangedButton(after), headB);
}

} // namespace
