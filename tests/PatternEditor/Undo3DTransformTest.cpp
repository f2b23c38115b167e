// Undo of what the 3D tools do in space: pieces and pins moved or turned, vertices rolled up, scene
// nodes moved or turned, with deleted or removed objects skipped.

#include "Cloth/ClothController.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Ingredient/Pan.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/Undo3DTransformFunctions.h"
#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class Undo3DTransformTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
        Tessaly::Test::GiveMesh(*pattern, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, { 0, 1, 2, 0, 2, 3 });
        cloth.patterns.push_back(pattern.get());
        pattern->clothController = &cloth;
        library.currentClothController = &cloth;
        editor = std::make_unique<PatternEditor>();
    }
    void TearDown() override
    {
        editor.reset();
        cloth.patterns.clear();
        library.currentClothController = nullptr;
        PatternFixture::TearDown();
    }
    Vector3 Vertex(int v) const { return pattern->Mesh3D::positions[size_t(v)]; }

    ClothController cloth;
    std::unique_ptr<Pattern> pattern;
    std::unique_ptr<PatternEditor> editor;
};

TEST_F(Undo3DTransformTest, AClothMoveIsUndoneAndRedoneAndAnEmptyOneDoesNothing)
{
    pattern->Select();
    // The moved pieces move back whatever their selection flags say now.
    const Selection selection { SelectedElement(pattern.get()) };
    UnReTransformCloth move(editor.get(), pattern.get(), { pattern.get() }, selection, Vector3 { 0, 0, 5 }, false);
    pattern->Deselect();
    move.Undo(editor.get());
    ExpectNear(Vertex(2), { 10, 10, -5 });
    move.Redo(editor.get());
    ExpectNear(Vertex(2), { 10, 10, 0 });

    UnReTransformCloth empty(editor.get(), pattern.get(), {}, {}, Vector3 { 0, 0, 5 }, false);
    empty.Undo(editor.get());
    ExpectNear(Vertex(2), { 10, 10, 0 });
}

TEST_F(Undo3DTransformTest, APinOnTheAvatarStaysWhereItIs)
{
    Pin pin({ 10, 10 }, 2, 0, pattern->id);
    pin.attachedToAvatar = true;
    UnReTransformCloth move(editor.get(), &pin, { &pin }, {}, Vector3 { 3, 0, 0 }, true);
    move.Undo(editor.get());
    move.Redo(editor.get());
    ExpectNear(Vertex(2), { 10, 10, 0 });
    pin.attachedToAvatar = false;
    move.Undo(editor.get());
    ExpectNear(Vertex(2), { 7, 10, 0 });
}

TEST_F(Undo3DTransformTest, ATwoStepRotationIsUndoneSecondStepFirst)
{
    pattern->Select();
    const Vector3 centre {};
    // A quarter turn about Z, then a quarter turn about X: order matters for vertex 1.
    UnReRotateCloth turn(editor.get(), { pattern.get() }, { 0, 0, 1 }, { 1, 0, 0 }, kPi / 2, kPi / 2, centre, false);
    turn.Redo(editor.get());
    // (10, 0, 0) -> Z turn -> (0, 10, 0) -> X turn -> (0, 0, 10).
    ExpectNear(Vertex(1), { 0, 0, 10 });
    turn.Undo(editor.get());
    ExpectNear(Vertex(1), { 10, 0, 0 });
}

TEST_F(Undo3DTransformTest, ANodeMoveSkipsNodesDeletedSince)
{
    auto* kept = new Transformer3D();
    auto* gone = new Transformer3D();
    library.root.AddChild(kept);
    library.root.AddChild(gone);
    const std::vector<int32_t> ids { int32_t(kept->id), int32_t(gone->id) };
    Matrix4 m;
    m.m[12] = 7.0f;
    UnReTransformTransformer3D move(ids, m);
    library.root.RemoveChild(gone);
    delete gone;
    move.Redo(editor.get());
    EXPECT_FLOAT_EQ(kept->GetMatrix().m[12], 7.0f);
    move.Undo(editor.get());
    EXPECT_FLOAT_EQ(kept->GetMatrix().m[12], 0.0f);
}

TEST_F(Undo3DTransformTest, ANodeTurnSkipsANodeRemovedFromTheScene)
{
    auto* inScene = new Transformer3D();
    library.root.AddChild(inScene);
    Transformer3D removed;
    UnReRotateTransformer3D turn({ inScene, &removed }, { 0, 1, 0 }, kPi, { 1, 0, 0 });
    turn.Redo(editor.get());
    EXPECT_NEAR(inScene->GetMatrix().m[12], 2.0f, 1e-4f) << "turned about (1, 0, 0)";
    EXPECT_NEAR(removed.GetMatrix().m[12], 0.0f, 1e-6f);
    turn.Undo(editor.get());
    EXPECT_NEAR(inScene->GetMatrix().m[12], 0.0f, 1e-4f);
}

TEST_F(Undo3DTransformTest, ARollUpExchangesSelectionPickAndPositions)
{
    pattern->clothWindowSelection = { 1, 2 };
    cloth.lastPickedVertex = { 0, 1 };
    const std::set<UnReRollUpPartialCloth::VertexPair> rolled { { 0, 1 }, { 0, 2 } };
    // The roll-up moved both vertices up by 4; the command keeps where they were.
    UnReRollUpPartialCloth roll(editor.get(), rolled, { 0, 1 }, { Vertex(1), Vertex(2) });
    pattern->Mesh3D::positions[1].z = 4.0f;
    pattern->Mesh3D::positions[2].z = 4.0f;
    roll.Undo(editor.get());
    EXPECT_FLOAT_EQ(Vertex(1).z, 0.0f);
    EXPECT_FLOAT_EQ(Vertex(2).z, 0.0f);
    roll.Redo(editor.get());
    EXPECT_FLOAT_EQ(Vertex(1).z, 4.0f);
    EXPECT_FLOAT_EQ(Vertex(2).z, 4.0f);

    // An invalid picked vertex at undo time: the cloth gets the recorded one, the record (-1, -1).
    cloth.lastPickedVertex = { 5, 99 };
    roll.Undo(editor.get());
    EXPECT_EQ(cloth.lastPickedVertex, (ClothController::VertexPair { 0, 1 }));
    EXPECT_EQ(roll.pickedVertex, (UnReRollUpPartialCloth::VertexPair { -1, -1 }));
}

TEST_F(Undo3DTransformTest, ARollUpWhoseCountsDoNotMatchMovesNothing)
{
    pattern->clothWindowSelection = { 0, 1, 2 };
    UnReRollUpPartialCloth roll(editor.get(), { { 0, 1 }, { 0, 2 } }, { -1, -1 }, { Vector3 { 0, 0, 9 } });
    roll.Undo(editor.get());
    for (int v = 0; v < 4; ++v)
        EXPECT_FLOAT_EQ(Vertex(v).z, 0.0f);
    EXPECT_EQ(pattern->clothWindowSelection, (std::set<uint32_t> { 1, 2 })) << "the recorded selection came back";
    EXPECT_EQ(roll.vertices.size(), roll.positions.size());
}

} // namespace
