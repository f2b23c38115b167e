// The 3D view's tick: one step and one packet per drawn frame, the garment's preparation and the
// status texts.

#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Common/ProgramMode.h"
#include "GuiBase/Kizket.h"
#include "GuiBase/MainFrameBase.h"
#include "Support/LibraryFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class PacketFrame : public MainFrameBase
{
public:
    void ExecuteKizket(Kizket* packet) override { ran.push_back(packet->commandId); }
    std::vector<int32_t> ran;
};

// A garment whose preparation the test decides: with or without a fold to finish.
class PreparingView : public View3DBase
{
public:
    bool needs = true;
    bool fold = false;
    int saves = 0;
    int restores = 0;
    std::vector<int> stepModes;

protected:
    bool ClothNeedsPreparation(ClothController&) override { return needs; }
    bool ClothHasUnfinishedFold(ClothController&) override { return fold; }
    bool ClothHasFoldAngle(ClothController&) override { return fold; }
    void SaveClothFoldStates(ClothController&) override { ++saves; }
    void RestoreClothFoldStates(ClothController&) override { ++restores; }
    void MarkClothSewingDone(ClothController&) override { needs = false; }
    void SimulateClothSteps(ClothController&, unsigned, float, int mode) override { stepModes.push_back(mode); }
};

class View3DBaseTest : public Test::LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        View3DBase::firstTick = false;
        g_workingMode = kSimulationMode;
        cloth = new ClothController;
        library.AddController(cloth);
        cloth->PlusRefer();
    }
    void TearDown() override
    {
        cloth->MinusRefer();
        library.currentClothController = nullptr;
        g_workingMode = kSimulationMode;
        LibraryFixture::TearDown();
    }
    static std::unique_ptr<Kizket> packet(int32_t id) { return std::make_unique<Kizket>(id); }

    ClothController* cloth = nullptr;
};

TEST_F(View3DBaseTest, WithoutADrawnFrameTheTickTakesNoPacketAndNoStep)
{
    PacketFrame frame;
    PreparingView view;
    view.mainFrame = &frame;
    view.needs = false;
    cloth->SetActive(false);
    view.QueuePacket(packet(2667));
    view.frameDrawn = false;
    view.Tick();
    view.Tick();
    EXPECT_TRUE(frame.ran.empty());
    EXPECT_EQ(view.QueuedPacketCount(), 1u);
    EXPECT_TRUE(view.stepModes.empty());
}

TEST_F(View3DBaseTest, QueuedPacketsRunOnePerDrawnFrameInArrivalOrder)
{
    PacketFrame frame;
    PreparingView view;
    view.mainFrame = &frame;
    view.needs = false;
    // A running simulation asks for a redraw on every tick it advances.
    cloth->SetActive(true);
    for (int32_t id : { 0, 334, 667 })
        view.QueuePacket(packet(id));
    for (int frameNumber = 1; frameNumber <= 3; ++frameNumber) {
        view.frameDrawn = true; // the frame was drawn
        view.Tick();
        EXPECT_FALSE(view.frameDrawn) << "the tick asked for the next frame";
        view.Tick();
        view.Tick();
        ASSERT_EQ(frame.ran.size(), size_t(frameNumber));
    }
    EXPECT_EQ(frame.ran, (std::vector<int32_t> { 0, 334, 667 }));
}

TEST_F(View3DBaseTest, NoPacketRunsWhileTheGarmentIsPrepared)
{
    PacketFrame frame;
    PreparingView view;
    view.mainFrame = &frame;
    cloth->SetActive(true);
    view.frameDrawn = true;
    view.Tick(); // starts the preparation
    ASSERT_TRUE(view.preparing);
    view.QueuePacket(packet(668));
    view.frameDrawn = true;
    view.Tick();
    EXPECT_TRUE(frame.ran.empty());
}

TEST_F(View3DBaseTest, AFoldedGarmentFoldsTenTicksThenDrapesForty)
{
    struct Case
    {
        const char* name;
        bool fold;
        int foldTicks;
        std::vector<int> firstDrapePercents;
    };
    const Case cases[] = { { "folded", true, 10, { 20, 22, 24 } }, { "flat", false, 0, { 0, 2, 5, 7 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparingView view;
        view.fold = c.fold;
        cloth->SetActive(true);
        std::vector<std::pair<QString, int>> shown;
        for (int tick = 0; tick < 100 && (tick == 0 || view.preparing); ++tick) {
            view.frameDrawn = true;
            view.Tick();
            shown.emplace_back(view.prepareText, view.preparePercent);
        }
        EXPECT_FALSE(view.preparing);
        const int total = c.foldTicks + 40;
        ASSERT_EQ(shown.size(), size_t(total));
        for (int i = 0; i < total; ++i) {
            EXPECT_EQ(shown[i].first, i < c.foldTicks ? QStringLiteral("Folding") : QStringLiteral("Draping")) << i;
            EXPECT_EQ(shown[i].second, i * 100 / total) << i;
        }
        if (c.foldTicks) {
            EXPECT_EQ(shown[1].second, 2);
            EXPECT_EQ(shown[2].second, 4);
        }
        for (size_t i = 0; i < c.firstDrapePercents.size(); ++i)
            EXPECT_EQ(shown[c.foldTicks + i].second, c.firstDrapePercents[i]);
        // Folding steps in mode 0, draping in mode 2; the fold states are saved once and restored once.
        ASSERT_EQ(view.stepModes.size(), size_t(total));
        EXPECT_EQ(view.stepModes.front(), c.foldTicks ? 0 : 2);
        EXPECT_EQ(view.stepModes.back(), 2);
        EXPECT_EQ(view.saves, c.foldTicks ? 1 : 0);
        EXPECT_EQ(view.restores, c.foldTicks ? 1 : 0);
    }
}

TEST_F(View3DBaseTest, TheRemainingTimeIsHoursMinutesAndSecondsWithoutLeadingZeros)
{
    EXPECT_EQ(View3DBase::FormatRemainTime(3725), QStringLiteral("remain time: 1 : 2 : 5"));
    EXPECT_EQ(View3DBase::FormatRemainTime(59), QStringLiteral("remain time: 0 : 0 : 59"));
    EXPECT_EQ(View3DBase::PolyCountText(4, 8), QStringLiteral("Poly Count: 4 tris, 8 verts"));
}

} // namespace
