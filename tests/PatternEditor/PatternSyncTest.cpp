// After every push, undo and redo the pattern editor brings the 3D garment cloth up to the
// command's level; the sewing preparation refuses garments the cloth cannot be built from.

#include "PatternEditor/Editor2D.h"

#include "Cloth/ClothController.h"
#include "Common/KTProgressManager.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/Segment.h"
#include "PatternEditor/UBP.h"
#include "PatternEditor/UndoFunctions.h"
#include "PatternEditor/VirtualSeamPoint.h"
#include "PatternEditor/Point.h"
#include "Common/VectorMath.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Tessaly;

namespace {

// A garment command of a chosen level that marks one piece changed.
class LevelCommand : public UnReFunctionCloth
{
public:
    LevelCommand(Editor2D* editor, int levelIn, Shape2D* pieceIn)
        : UnReFunctionCloth(editor)
        , level(levelIn)
        , piece(pieceIn)
    {
    }
    int GetSyncLevel() override { return level; }
    int PrepareSync() override
    {
        if (piece)
            piece->RaiseUpdateLevel(level);
        return level;
    }

    int level;
    Shape2D* piece;
};

class Frame : public MainFrameBase
{
public:
    View3DBase* Get3DView() override { return &view; }
    bool SaveGarmentFile(const QString& path, const QString& thumbnail) override
    {
        saves.append(path);
        thumbnails.append(thumbnail);
        return true;
    }

    View3DBase view;
    QStringList saves;
    QStringList thumbnails;
};

class RecordingEditor : public PatternEditor
{
public:
    void ShowSyncProgress(const QString& text, int percent) override
    {
        shown.emplace_back(text, percent);
        PatternEditor::ShowSyncProgress(text, percent);
    }
    std::vector<std::pair<QString, int>> shown;
};

const std::vector<Vector2> kBowtie { { 0, 0 }, { 100, 0 }, { 0, 100 }, { 100, 100 } };

std::vector<Vector2> square(float x0, float size = 100.0f)
{
    return { { x0, 0 }, { x0 + size, 0 }, { x0 + size, size }, { x0, size } };
}

class PatternSyncTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        editor = std::make_unique<RecordingEditor>();
        library.root.AddChild(editor.get());
        editor->mainFrame = &frame;
        library.mainFrame = &frame;
    }
    void TearDown() override
    {
        // The cloth gives its pieces back before the editor lets them go.
        if (ClothController* cloth = library.currentClothController) {
            if (cloth->referCount > 0)
                cloth->MinusRefer();
            library.RemoveClothController(cloth);
        }
        for (auto& inner : innerShapes)
            inner->DetachFromParent();
        for (Pattern* piece : editor->patterns)
            if (piece)
                piece->internalShapes.clear();
        editor->ClearUndoStack();
        editor->ClothItems::DeleteContents();
        library.root.RemoveChild(editor.get());
        editor.reset();
        innerShapes.clear();
        library.mainFrame = nullptr;
        g_progressManager = nullptr;
        PatternFixture::TearDown();
    }

    Pattern* AddPiece(const std::vector<Vector2>& points, const char* name = "Piece")
    {
        auto* piece = new Pattern(points);
        piece->name = QString::fromLatin1(name);
        editor->RecordSinglePatternChange(piece, false, nullptr);
        return piece;
    }
    // A piece outside the editor's stack, for the checks that take pieces directly.
    Pattern* LoosePiece(const std::vector<Vector2>& points, const char* name)
    {
        loose.push_back(std::make_unique<Pattern>(points));
        loose.back()->name = QString::fromLatin1(name);
        return loose.back().get();
    }
    // An open internal line from (50, 50) down to (50, end) inside the piece, in world coordinates.
    Shape2D* AddInternalLine(Pattern* piece, float end)
    {
        const Matrix3 toPiece = InvertMatrix3(piece->GetWorldMatrix());
        const std::vector<Vector2> points { TransformPoint2D(toPiece, { 50, 50 }), TransformPoint2D(toPiece, { 50, end }) };
        innerShapes.push_back(std::make_unique<Shape2D>(points, piece, false, false, false));
        Shape2D* inner = innerShapes.back().get();
        inner->ownerPattern = piece;
        piece->AddChild(inner);
        piece->internalShapes.push_back(inner);
        inner->lines.UpdateParameters(inner->GetWorldMatrix());
        return inner;
    }
    static SeamLinePair* MakePair(Pattern* a, Line* lineA, Pattern* b, Line* lineB, bool secondBackward)
    {
        auto* pair = new SeamLinePair();
        pair->firstSeamLine.InitSeamAllowance(a, pair->firstSeamLine.color, lineA, lineA, 0.0f, 1.0f, true);
        pair->secondSeamLine.InitSeamAllowance(b, pair->secondSeamLine.color, lineB, lineB,
                                               secondBackward ? 1.0f : 0.0f, secondBackward ? 0.0f : 1.0f,
                                               !secondBackward);
        return pair;
    }

    Tessaly::Test::MessageSpy spy;
    Frame frame;
    std::unique_ptr<RecordingEditor> editor;
    std::vector<std::unique_ptr<Shape2D>> innerShapes;
    std::vector<std::unique_ptr<Pattern>> loose;
};

TEST_F(PatternSyncTest, LevelsUpToFourKeepTheClothAndLevelFiveMakesANewOne)
{
    Pattern* piece = AddPiece(square(0));
    ClothController* first = library.currentClothController;
    ASSERT_NE(first, nullptr) << "a new piece is a level-5 step";
    EXPECT_EQ(piece->clothController, first);
    EXPECT_TRUE(first->IsBuilt());
    EXPECT_GT(piece->Mesh2D::vertexCount, 3u) << "the piece was meshed before the cloth was built";

    for (int level : { 0, 1, 2, 3, 4 }) {
        editor->AddUndo(std::make_unique<LevelCommand>(editor.get(), level, piece));
        EXPECT_EQ(library.currentClothController, first) << level;
        EXPECT_EQ(piece->updateLevel, 0) << "every synchronisation clears the pending levels";
    }
    editor->AddUndo(std::make_unique<LevelCommand>(editor.get(), 5, piece));
    EXPECT_NE(library.currentClothController, nullptr);
    EXPECT_NE(library.currentClothController, first);
    EXPECT_EQ(piece->clothController, library.currentClothController);
    EXPECT_EQ(editor->pendingSyncLevel, 5) << "incremental synchronisations raise the pending level";
}

TEST_F(PatternSyncTest, AFullSynchronisationShowsItsProgressAndEndsOnlyWhatItBegan)
{
    AddPiece(square(0));
    QWidget window;
    KTProgressManager manager(&window);
    g_progressManager = &manager;

    editor->shown.clear();
    ASSERT_TRUE(editor->SynchronizeTo3D(true));
    const std::vector<std::pair<QString, int>> expected { { QStringLiteral("Synchronization: Start"), 20 },
                                                          { QStringLiteral("Synchronization: Recreate Cloth"), 70 },
                                                          { QStringLiteral("Synchronization: Complete"), 90 } };
    EXPECT_EQ(editor->shown, expected);
    EXPECT_EQ(editor->pendingSyncLevel, 0);
    EXPECT_TRUE(editor->commandStack[0]->synchronizedFully);
    EXPECT_TRUE(manager.m_statusStack.empty()) << "its own progress state is ended";

    // Another operation's state, whose nested begins are refused, is left to that operation.
    manager.Begin(false);
    manager.m_bAcceptBegin = false;
    editor->pendingSyncLevel = 5;
    ASSERT_TRUE(editor->SynchronizeTo3D(true));
    EXPECT_EQ(manager.m_statusStack.size(), 1u);
    manager.End();
}

TEST_F(PatternSyncTest, CrossedPointsRefuseTheStepWhichIsUndoneWithClothAndLevelsKept)
{
    Pattern* piece = AddPiece(square(0));
    ClothController* cloth = library.currentClothController;
    ASSERT_NE(cloth, nullptr);
    const int pending = editor->pendingSyncLevel;
    spy.clear();

    Pattern* crossed = AddPiece(kBowtie, "Crossed");
    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_TRUE(spy.messages().front().text.startsWith(
        QStringLiteral("Two continuous points are crossed. Please remove a point.")))
        << spy.messages().front().text.toStdString();
    EXPECT_EQ(editor->stackPos, 0);
    EXPECT_EQ(editor->commandStack.size(), 2u) << "the refused step stays above the position";
    EXPECT_EQ(std::count(editor->patterns.begin(), editor->patterns.end(), crossed), 0);
    EXPECT_EQ(library.currentClothController, cloth);
    EXPECT_EQ(editor->pendingSyncLevel, pending);
    EXPECT_EQ(piece->updateLevel, 0);
}

TEST_F(PatternSyncTest, UndoAndRedoOfANewPieceRemoveAndRebuildTheCloth)
{
    AddPiece(square(0));
    ASSERT_NE(library.currentClothController, nullptr);
    editor->Undo();
    EXPECT_TRUE(editor->patterns.empty());
    EXPECT_EQ(library.currentClothController, nullptr) << "no pieces, no garment cloth";
    EXPECT_TRUE(editor->commandStack[0]->synchronizedFully) << "undoing the bottom step synchronises in full";
    editor->Redo();
    ASSERT_EQ(editor->patterns.size(), 1u);
    ASSERT_NE(library.currentClothController, nullptr);
    EXPECT_EQ(editor->patterns[0]->clothController, library.currentClothController);
}

TEST_F(PatternSyncTest, SewnPiecesAreBuiltIntoOneCloth)
{
    Pattern* left = AddPiece(square(0), "Left");
    Pattern* right = AddPiece(square(200), "Right");
    SeamLinePair* pair = MakePair(left, left->lines[1], right, right->lines[3], true);
    ASSERT_TRUE(editor->RecordSeamLinePairsAdded({ pair }));
    ClothController* cloth = library.currentClothController;
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(std::count(cloth->seamLinePairs.begin(), cloth->seamLinePairs.end(), pair), 1);
    EXPECT_GE(pair->firstSeamLine.meshPointIndexes.size(), 2u);
    EXPECT_EQ(pair->firstSeamLine.meshPointIndexes.size(), pair->secondSeamLine.meshPointIndexes.size());
}

TEST_F(PatternSyncTest, AutosaveRunsOnceInThreeMinutesAfterLevelFourAndNeverBelow)
{
    int64_t now = 0;
    library.SetCounterSource([&now] { return now; }, 1000);
    library.startTime = 0.0;
    editor->savedStackPos = 7;
    const QString userPath = library.currentFiles[CurrentGarmentFile].path;

    now = 200000;
    editor->AddUndo(std::make_unique<LevelCommand>(editor.get(), 4, nullptr));
    ASSERT_EQ(frame.saves.size(), 1);
    EXPECT_TRUE(frame.saves[0].endsWith(QLatin1String("/autosave.zpac"))) << frame.saves[0].toStdString();
    EXPECT_TRUE(frame.thumbnails[0].endsWith(QLatin1String("/autosave.png")));
    EXPECT_EQ(editor->savedStackPos, 7) << "an autosave is not the user's save";
    EXPECT_EQ(library.currentFiles[CurrentGarmentFile].path, userPath);

    now = 250000;
    editor->AddUndo(std::make_unique<LevelCommand>(editor.get(), 4, nullptr));
    EXPECT_EQ(frame.saves.size(), 1) << "within 180 s of the last autosave";

    now = 900000;
    for (int level : { 0, 1, 2, 3 })
        editor->AddUndo(std::make_unique<LevelCommand>(editor.get(), level, nullptr));
    EXPECT_EQ(frame.saves.size(), 1) << "levels up to 3 never save";
    editor->Undo();
    editor->Redo();
    EXPECT_EQ(frame.saves.size(), 1) << "undo and redo never save";
}

TEST_F(PatternSyncTest, CrossingOutlineEdgesFailTheOutlineCheckWithThePiecesName)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> outline;
        bool valid;
    };
    const Case cases[] = { { "square", square(0), true }, { "bowtie", kBowtie, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern* piece = LoosePiece(c.outline, "Front");
        QString message;
        EXPECT_EQ(editor->ValidatePatternOutlines({ piece }, message), c.valid);
        if (!c.valid)
            EXPECT_EQ(message, QStringLiteral("Pattern outlines are intersecting. Please decrease the Particle "
                                              "Distance value.Pattern Name : Front"));
    }
}

TEST_F(PatternSyncTest, InternalLineEndsNearTheOutlineBreakItAndAreWeldedToIt)
{
    struct Case
    {
        const char* name;
        float end;
        size_t breaks;
        size_t pairs;
        bool welded;
    };
    const Case cases[] = {
        { "on the edge", 0.0f, 1, 1, true },
        { "0.4 away", 0.4f, 1, 1, true },
        { "0.6 away", 0.6f, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern* piece = LoosePiece(square(0), "Front");
        piece->lines.UpdateParameters(piece->GetWorldMatrix());
        Shape2D* inner = AddInternalLine(piece, c.end);
        editor->CreateVirtualSeamPoints({ piece }, {});
        // The outline line along y = 0.
        Line* bottom = nullptr;
        const Matrix3 world = piece->GetWorldMatrix();
        for (Line* line : piece->lines)
            if (std::fabs(TransformPoint2D(world, line->startPoint->position).y) < 1e-3f
                && std::fabs(TransformPoint2D(world, line->endPoint->position).y) < 1e-3f)
                bottom = line;
        ASSERT_NE(bottom, nullptr);
        EXPECT_EQ(bottom->virtualSeamParams.size(), c.breaks);
        EXPECT_EQ(editor->virtualSeamPointPairs[piece].size(), c.pairs);
        if (c.breaks == 1)
            EXPECT_NEAR(bottom->virtualSeamParams[0], 0.5f, 1e-4f) << "mid-edge, not snapped to a corner";

        ASSERT_TRUE(editor->PrepareSewing(true, { piece }, {}));
        std::set<UBP*> outlineRoots;
        for (Segment* segment : piece->segments)
            for (UBPOnSegment* entry : segment->points)
                outlineRoots.insert(entry->GetRootPoint());
        ASSERT_FALSE(inner->segments.empty());
        ASSERT_FALSE(inner->segments.back()->points.empty());
        UBP* endRoot = inner->segments.back()->points.back()->GetRootPoint();
        EXPECT_EQ(outlineRoots.count(endRoot) == 1, c.welded);
        inner->DetachFromParent();
        piece->internalShapes.clear();
    }
}

TEST_F(PatternSyncTest, OverlappingSewingIsRefusedWhenAddedAndDisabledInARebuild)
{
    Pattern* left = AddPiece(square(0), "Left");
    AddPiece(square(200), "Right");
    const size_t steps = editor->commandStack.size();
    auto* pair = MakePair(left, left->lines[0], left, left->lines[0], true);
    pair->name = QStringLiteral("Seam 1");
    spy.clear();
    EXPECT_FALSE(editor->RecordSeamLinePairsAdded({ pair }));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().text, QStringLiteral("Overlapping sewing line. Seam Name: Seam 1 "));
    EXPECT_TRUE(editor->seamLinePairs.empty());
    EXPECT_EQ(editor->commandStack.size(), steps);

    // Met while rebuilding, the pair is left out silently.
    spy.clear();
    ASSERT_TRUE(editor->PrepareSewing(true, { left }, { pair }));
    EXPECT_TRUE(pair->disabled);
    EXPECT_TRUE(spy.messages().isEmpty());
    delete pair;
}

} // namespace
