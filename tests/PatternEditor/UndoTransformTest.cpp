#include "PatternEditor/UndoTransformFunctions.h"

#include "Common/VectorMath.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/SeamLineStitch.h"
#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } };

void SelectAll(Shape2D& shape)
{
    for (Point* point : shape.points)
        point->Select();
    for (Line* line : shape.lines)
        line->Select();
}

void ExpectSameMatrix(const Matrix3& a, const Matrix3& b)
{
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(a.m[k], b.m[k], 1e-4f) << "element " << k;
}

std::string DumpOf(UnReFunction& command)
{
    FILE* file = std::tmpfile();
    command.DumpDebug(file);
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file))
        text += buffer;
    std::fclose(file);
    return text;
}

class UndoTransformTest : public Tessaly::Test::PatternFixture
{
};

TEST_F(UndoTransformTest, LevelsFollowWhatMovedAndPreparationRaisesEachShape)
{
    // kind: 'W' a whole pattern, 'P' some points of a pattern, 'I' a whole internal shape.
    struct Case
    {
        const char* kinds;
        int translation;
        int rotation;
    };
    const std::vector<Case> cases {
        { "", 0, 0 }, { "W", 1, 2 }, { "WW", 1, 2 }, { "WP", 5, 2 }, { "P", 5, 2 }, { "WI", 5, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        std::vector<std::unique_ptr<Pattern>> pieces;
        std::vector<std::unique_ptr<Shape2D>> inner;
        std::vector<ShapePointLine> records;
        for (const char* k = c.kinds; *k; ++k) {
            pieces.push_back(std::make_unique<Pattern>(kSquare));
            Pattern& piece = *pieces.back();
            if (*k == 'W') {
                SelectAll(piece);
                records.emplace_back(&piece);
            } else if (*k == 'P') {
                piece.points[0]->Select();
                records.emplace_back(&piece);
            } else {
                inner.push_back(std::make_unique<Shape2D>(std::vector<Vector2> { { 2, 2 }, { 5, 2 }, { 5, 5 } }, &piece,
                                                          true, false, false));
                SelectAll(*inner.back());
                records.emplace_back(inner.back().get());
            }
        }
        UnReTranslation translation(nullptr, records);
        UnReRotation rotation(nullptr, records);
        UnReScaling scaling(nullptr, records, 0);
        EXPECT_EQ(translation.GetSyncLevel(), c.translation);
        EXPECT_EQ(rotation.GetSyncLevel(), c.rotation);
        EXPECT_EQ(scaling.GetSyncLevel(), 5);
        EXPECT_EQ(translation.PrepareSync(), c.translation);
        for (const ShapePointLine& record : records)
            EXPECT_GE(record.shape->updateLevel, record.wholeShape && record.shape->type == 15 ? 1 : 5);
        EXPECT_EQ(scaling.PrepareSync(), 5);
        for (const ShapePointLine& record : records)
            EXPECT_EQ(record.shape->updateLevel, 5);
        inner.clear();
    }
}

TEST_F(UndoTransformTest, MovingWholePiecesUndoesAndRedoesTheMatrixAndThePivot)
{
    PatternEditor editor;
    Pattern piece(kSquare);
    SelectAll(piece);
    const Matrix3 before = piece.localMatrix;
    editor.pivot = editor.pivotStart = { 10, 10 };
    std::vector<ShapePointLine> records { ShapePointLine(&piece) };
    piece.Translate({ 5, 0 }, true);
    const Matrix3 after = piece.localMatrix;
    editor.AddUndo(std::make_unique<UnReTranslation>(&editor, records));
    editor.pivot = editor.pivotStart = { 15, 10 };

    editor.Undo();
    ExpectSameMatrix(piece.localMatrix, before);
    EXPECT_EQ(editor.pivot, (Vector2 { 10, 10 }));
    EXPECT_EQ(editor.pivotStart, (Vector2 { 10, 10 }));
    editor.Redo();
    ExpectSameMatrix(piece.localMatrix, after);
    EXPECT_EQ(editor.pivot, (Vector2 { 15, 10 }));
    editor.Undo();
    ExpectSameMatrix(piece.localMatrix, before);
}

TEST_F(UndoTransformTest, MovingPointsUndoesTheirPositionsAndLaysTheStitchesOfTouchedSeamsAgain)
{
    PatternEditor editor;
    library.root.AddChild(&editor);
    Pattern piece(kSquare);
    Pattern other(kSquare);
    Point* moved = piece.points[2];
    moved->Select();
    const Vector2 start = moved->position;
    std::vector<ShapePointLine> records { ShapePointLine(&piece) };
    ASSERT_EQ(records[0].movedPoints.size(), 1u);
    EXPECT_FALSE(records[0].wholeShape);
    moved->position = { start.x + 3.0f, start.y };
    piece.UpdateGeometry(true);

    // One seam on the moved piece with a stitch, one seam elsewhere.
    SeamLinePair touching;
    touching.firstSeamLine.Set(&piece, piece.lines[0], piece.lines[0], 0.0f, 1.0f, true);
    touching.secondSeamLine.Set(&other, other.lines[1], other.lines[1], 0.0f, 1.0f, true);
    SeamLineStitchPair stitch;
    stitch.startParameter = 0.25f;
    stitch.endParameter = 0.75f;
    stitch.stitches[0] = std::make_unique<SeamLineStitch>();
    touching.stitchPairs.push_back(&stitch);
    SeamLinePair elsewhere;
    elsewhere.firstSeamLine.Set(&other, other.lines[0], other.lines[0], 0.0f, 1.0f, true);
    SeamLineStitchPair untouched;
    untouched.stitches[0] = std::make_unique<SeamLineStitch>();
    elsewhere.stitchPairs.push_back(&untouched);
    editor.seamLinePairs.push_back(&touching);
    editor.seamLinePairs.push_back(&elsewhere);

    UnReTranslation command(&editor, records);
    EXPECT_EQ(command.GetSyncLevel(), 5);
    command.Undo(&editor);
    EXPECT_EQ(moved->position, start);
    EXPECT_EQ(stitch.stitches[0]->shape, &piece);
    EXPECT_NE(stitch.stitches[0]->startLine, nullptr);
    EXPECT_EQ(untouched.stitches[0]->shape, nullptr);
    command.Redo(&editor);
    EXPECT_EQ(moved->position, (Vector2 { start.x + 3.0f, start.y }));

    touching.stitchPairs.clear();
    elsewhere.stitchPairs.clear();
    editor.seamLinePairs.clear();
    library.root.RemoveChild(&editor);
}

TEST_F(UndoTransformTest, RotatingAPieceExchangesItsTwinsMatrixToo)
{
    Pattern piece(kSquare);
    Pattern twin(kSquare);
    piece.SetSymmetricPair(&twin);
    SelectAll(piece);
    const Matrix3 pieceBefore = piece.localMatrix;
    const Matrix3 twinBefore = twin.localMatrix;
    std::vector<ShapePointLine> records { ShapePointLine(&piece) };
    piece.Rotate(90.0f, { 10, 10 }, true);
    const Matrix3 pieceAfter = piece.localMatrix;
    const Matrix3 twinAfter = twin.localMatrix;
    UnReRotation command(nullptr, records);
    EXPECT_EQ(command.GetSyncLevel(), 2);
    command.Undo(nullptr);
    ExpectSameMatrix(piece.localMatrix, pieceBefore);
    ExpectSameMatrix(twin.localMatrix, twinBefore);
    command.Redo(nullptr);
    ExpectSameMatrix(piece.localMatrix, pieceAfter);
    ExpectSameMatrix(twin.localMatrix, twinAfter);
    piece.ReleaseSymmetricPair();
}

TEST_F(UndoTransformTest, AFlipAppliedUndoneAndRedoneLeavesEachPieceFlippedOnce)
{
    Pattern first(kSquare);
    Pattern second(kSquare);
    Tessaly::Test::GiveGridMesh(first);
    Tessaly::Test::GiveGridMesh(second);
    const std::vector<uint32_t> plain = first.triangles;
    first.FlipNormal();
    second.FlipNormal();
    const std::vector<uint32_t> flipped = first.triangles;
    ASSERT_NE(plain, flipped);
    UnReFlipNormal command(nullptr, { &first, &second });
    EXPECT_EQ(command.GetSyncLevel(), 5);
    command.Undo(nullptr);
    EXPECT_EQ(first.triangles, plain);
    EXPECT_EQ(second.triangles, plain);
    command.Redo(nullptr);
    EXPECT_EQ(first.triangles, flipped);
    EXPECT_EQ(second.triangles, flipped);
    EXPECT_EQ(DumpOf(command), "O class Tessaly::UnReFlipNormal\n- Cloth\n");
}

TEST_F(UndoTransformTest, ScalingAndRotationDumpTheirRecordCountTranslationOnlyItsName)
{
    Pattern piece(kSquare);
    std::vector<ShapePointLine> records { ShapePointLine(&piece), ShapePointLine(&piece) };
    UnReScaling scaling(nullptr, records, 0);
    UnReRotation rotation(nullptr, records);
    UnReTranslation translation(nullptr, records);
    EXPECT_EQ(DumpOf(scaling), "O class Tessaly::UnReScaling\n- shapePointLineListSize: 2\n");
    EXPECT_EQ(DumpOf(rotation), "O class Tessaly::UnReRotation\n- shapePointLineListSize: 2\n");
    EXPECT_EQ(DumpOf(translation), "O class Tessaly::UnReTranslation\n");
}

TEST_F(UndoTransformTest, AQuarterTurnAboutZWritesTheRotationColumnMajor)
{
    const Matrix4 m = AxisAngleToMatrix4({ 0.0f, 0.0f, 1.0f }, float(M_PI / 2.0));
    const float expected[16] = { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(m.m[k], expected[k], 1e-6f) << "element " << k;
    const Matrix4 none = AxisAngleToMatrix4({ 0.0f, 0.0f, 1.0f }, 0.0f);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(none.m[k], Matrix4::Identity().m[k], 1e-6f) << "element " << k;
}

} // namespace
