// A fabric's edits reach the pieces cut from it: physical values a built simulation, face
// materials the pieces' render meshes.

#include "Cloth/ClothController.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "Solver/DeforTessal.h"
#include "Support/RenderedPiece.h"
#include "Support/SolverSheet.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// One 10 x 10 piece of the editor in a simulation-ready cloth: its two local triangles are cloth
// triangles 0 and 1.
class FabricSimulationPushTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        GiveSquareMesh(piece);
        piece.fabric = fabric;
        std::vector<Vector3> points = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 0, 10, 0 } };
        const std::vector<uint32_t> corners = { 0, 1, 2, 0, 2, 3 };
        std::vector<float> angles(points.size(), 0.0f);
        DeforTessalPrepareInput input = Tessaly::Test::ClothInput(points, points, corners, corners, angles);
        input.settings = Tessaly::Test::QuietSettings();
        solver.Prepare(std::move(input));
        cloth.patterns.push_back(&piece);
        for (int v = 0; v < 4; ++v)
            cloth.patterns.clothVertexTable[{ 0, v }] = v;
        cloth.patterns.clothTriangleTable[{ 0, 0 }] = 0;
        cloth.patterns.clothTriangleTable[{ 0, 1 }] = 1;
        cloth.solver = &solver;
        piece.clothController = &cloth;
        library.root.AddChild(&editor);
        editor.patterns.push_back(&piece);
    }
    void TearDown() override
    {
        editor.patterns.clear();
        editor.DetachFromParent();
        cloth.patterns.clear();
        piece.clothController = nullptr;
        piece.fabric = nullptr;
        cloth.solver = nullptr;
        PatternFixture::TearDown();
    }

    DeforTessal solver;
    ClothController cloth;
    Pattern piece;
    PatternEditor editor;
};

TEST_F(FabricSimulationPushTest, ANewStretchReachesTheBuiltSimulation)
{
    fabric->SetStretchWeft(4321.0f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[0].stretchWeft, 4321.0f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[1].stretchWeft, 4321.0f);
    EXPECT_FLOAT_EQ(fabric->physicalProperty.stretchWeft, 4321.0f);
}

TEST_F(FabricSimulationPushTest, APhysicalPropertyArrivesWithoutItsThickness)
{
    PatternPhysicalProperty property;
    property.name = QStringLiteral("Canvas");
    property.shear = 777.0f;
    property.thickness = 2.0f;
    fabric->physicalProperty.thickness = 0.7f;
    fabric->SetPhysicalProperty(property);
    EXPECT_EQ(fabric->physicalProperty.name, QStringLiteral("Canvas"));
    EXPECT_FLOAT_EQ(solver.solverTriangles[0].shear, 777.0f);
    EXPECT_FLOAT_EQ(fabric->physicalProperty.thickness, 0.7f);
}

TEST_F(FabricSimulationPushTest, TheRigidFusibleValuesReachTheSimulationToo)
{
    fabric->physicalProperty.internalDamping = 0.25f;
    fabric->SetFusibleRigid();
    EXPECT_FLOAT_EQ(solver.solverTriangles[0].shear, 1.7e6f);
    EXPECT_FLOAT_EQ(fabric->physicalProperty.internalDamping, 0.25f);
    EXPECT_EQ(fabric->physicalProperty.name, QStringLiteral("Fusible_Rigid"));
}

class FabricMaterialPushTest : public Tessaly::Test::RenderedPieceFixture
{
protected:
    void SetUp() override
    {
        RenderedPieceFixture::SetUp();
        library.root.AddChild(&editor);
        editor.patterns.push_back(pattern.get());
    }
    void TearDown() override
    {
        editor.patterns.clear();
        editor.DetachFromParent();
        RenderedPieceFixture::TearDown();
    }

    PatternEditor editor;
};

TEST_F(FabricMaterialPushTest, AChangedMaterialReachesThePiecesRenderMeshes)
{
    // A new piece is cut from the Library's current fabric.
    ASSERT_EQ(pattern->fabric, fabric);
    MatShape* shape = Build(0);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->meshes.size(), 3u);
    FaceMaterial* front = fabric->GetColorwayFace(0, 0);
    FaceMaterial* back = fabric->SetSeparateFace(true, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(shape->meshes[1]->material, back);
    back->NotifyFabrics();
    EXPECT_EQ(shape->meshes[0]->material, front);
    EXPECT_EQ(shape->meshes[1]->material, back);
    // Switched off, the back shows the front again.
    fabric->SetSeparateFace(false, 1);
    fabric->ApplyMaterialsToPatterns();
    EXPECT_EQ(shape->meshes[1]->material, front);
}

} // namespace
