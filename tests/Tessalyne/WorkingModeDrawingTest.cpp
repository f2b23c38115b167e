#include "PatternEditor/MarkDrawing.h"

#include "Common/AppInfo.h"
#include "Common/ProgramMode.h"
#include "PatternEditor/GridMesh.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternPhysicalProperty.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/KTSingleApplication.h"
#include "Tessalyne/KTTitleBar.h"
#include "Tessalyne/Tessalyne.h"
#include "Tessalyne/TitleFrame.h"

#include <QAction>
#include <QApplication>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class NoQuit : public InitializeInterface
{
public:
    void Quit() override { }
};

// The pattern window's picture of a piece under the mode the title bar's list switches to.
class WorkingModeDrawingTest : public Test::MarkDrawingTest
{
protected:
    void SetUp() override
    {
        // The window first: building it may make a context of its own current.
        AppInfo::Instance().InitializeForCurrentProcess();
        frame = new TitleFrame;
        g_mainWindow = new Tessalyne(qApp, frame, &quit, QString());
        MarkDrawingTest::SetUp();
    }
    void TearDown() override
    {
        piece.reset();
        if (frame) {
            ReleaseMainWindowAndLibrary();
            delete frame;
        }
        g_workingMode = kSimulationMode;
        MarkDrawingTest::TearDown();
    }

    // A piece over pixels 4 to 28 whose whole mesh is one property region.
    Pattern& MakePieceWithRegion()
    {
        const std::vector<Vector2> corners { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } };
        piece = std::make_unique<Pattern>(corners);
        Tessaly::Test::GiveMesh(*piece, corners, { 0, 1, 2, 0, 2, 3 });
        piece->AddPartialPropertyRegion({ &property, { 0, 1 } });
        return *piece;
    }

    NoQuit quit;
    TitleFrame* frame = nullptr;
    PatternPhysicalProperty property;
    std::unique_ptr<Pattern> piece;
};

} // namespace

TEST_F(WorkingModeDrawingTest, PlacementOnFabricFromTheModeListLeavesThePieceRegionsOut)
{
    Pattern& pattern = MakePieceWithRegion();
    // The list offers placement on fabric only with a textured fabric; this test has none.
    frame->titleBar->placementOnFabricAction->setEnabled(true);
    struct Case
    {
        QAction* action;
        std::array<int, 3> centre;
    };
    // The region tint blended over black, and nothing of it on the fabric.
    const Case cases[] = {
        { frame->titleBar->simulationAction, { 58, 34, 6 } },
        { frame->titleBar->placementOnFabricAction, { 0, 0, 0 } },
        { frame->titleBar->simulationAction, { 58, 34, 6 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        c.action->trigger();
        glClear(GL_COLOR_BUFFER_BIT);
        pattern.Draw3D(0, false, 0, false, nullptr, false, false);
        const std::array<int, 3> pixel = Pixel(16, 16);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(pixel[k] - c.centre[k]), 2) << "channel " << k;
        ExpectStateRestored();
    }
}
