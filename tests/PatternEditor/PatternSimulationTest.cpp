#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Support/PatternFixture.h"
#include "Solver/DeforTessal.h"

#include "Support/SolverSheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Tessaly;

namespace {

// Two separate squares merged into one cloth: the first belongs to another piece (cloth triangles
// 0 and 1), the second to the piece under test (its local triangles 0 and 1 are cloth triangles 3
// and 2). The piece sits at index 1 of the cloth's list.
class PatternSimulationTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        fabric->physicalProperty.thickness = 0.5f;
        GiveSquareMesh(piece);
        GiveSquareMesh(other, 100.0f);
        piece.fabric = fabric;

        std::vector<Vector3> points;
        for (float x0 : { 100.0f, 0.0f })
            for (const Vector2& p : std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } })
                points.push_back({ p.x + x0, p.y, 0.0f });
        const std::vector<uint32_t> corners = { 0, 1, 2, 0, 2, 3, 4, 6, 7, 4, 5, 6 };
        std::vector<float> angles(points.size(), 0.0f);
        DeforTessalPrepareInput input = Tessaly::Test::ClothInput(points, points, corners, corners, angles);
        input.settings = Tessaly::Test::QuietSettings();
        solver.Prepare(std::move(input));

        cloth.patterns.push_back(&other);
        cloth.patterns.push_back(&piece);
        for (int v = 0; v < 4; ++v) {
            cloth.patterns.clothVertexTable[{ 0, v }] = v;
            cloth.patterns.clothVertexTable[{ 1, v }] = 4 + v;
        }
        cloth.patterns.clothTriangleTable[{ 0, 0 }] = 0;
        cloth.patterns.clothTriangleTable[{ 0, 1 }] = 1;
        cloth.patterns.clothTriangleTable[{ 1, 0 }] = 3;
        cloth.patterns.clothTriangleTable[{ 1, 1 }] = 2;
        cloth.solver = &solver;
        piece.clothController = &cloth;
    }
    void TearDown() override
    {
        piece.clothController = nullptr;
        piece.fabric = nullptr;
        cloth.solver = nullptr;
        PatternFixture::TearDown();
    }

    DeforTessal solver;
    ClothController cloth;
    Pattern piece;
    Pattern other;
};

struct SetterCase
{
    const char* name;
    std::function<void(Pattern&, float)> set;
    std::function<float(const DeforTessalTriangle&)> field;
    float value;
    float stored;
};

std::vector<SetterCase> setterCases()
{
    return {
        { "stretch weft", &Pattern::SetClothStretchWeft, [](auto& t) { return t.stretchWeft; }, 1234, 1234 },
        { "stretch warp", &Pattern::SetClothStretchWarp, [](auto& t) { return t.stretchWarp; }, 1235, 1235 },
        { "shear", &Pattern::SetClothShear, [](auto& t) { return t.shear; }, 1236, 1236 },
        { "bending weft", &Pattern::SetClothBendingWeft, [](auto& t) { return t.bendingWeft; }, 17, 17 },
        { "bending warp", &Pattern::SetClothBendingWarp, [](auto& t) { return t.bendingWarp; }, 18, 18 },
        { "damping", &Pattern::SetClothInternalDamping, [](auto& t) { return t.internalDamping; }, 0.5f, 0.5f },
        { "friction", &Pattern::SetClothFriction, [](auto& t) { return t.friction; }, 0.25f, 0.25f },
        { "buckling stiffness weft", &Pattern::SetClothBucklingStiffnessWeft,
          [](auto& t) { return t.bucklingStiffnessWeft; }, 0.3f, 0.3f },
        { "buckling stiffness warp", &Pattern::SetClothBucklingStiffnessWarp,
          [](auto& t) { return t.bucklingStiffnessWarp; }, 0.4f, 0.4f },
        { "buckling ratio weft", &Pattern::SetClothBucklingRatioWeft, [](auto& t) { return t.bucklingRatioWeft; }, 1.0f,
          0.999f },
        { "buckling ratio warp", &Pattern::SetClothBucklingRatioWarp, [](auto& t) { return t.bucklingRatioWarp; }, 0.5f,
          0.5f },
        { "density", &Pattern::SetClothDensity, [](auto& t) { return t.density; }, 0.002f, 0.002f },
        { "shrinkage weft", &Pattern::SetShrinkageWeft, [](auto& t) { return t.restScaleWeft; }, 1.2f, 1.2f },
        { "shrinkage warp", &Pattern::SetShrinkageWarp, [](auto& t) { return t.restScaleWarp; }, 0.9f, 0.9f },
        { "pressure", &Pattern::SetPressure, [](auto& t) { return t.pressure; }, 3.0f, 3.0f },
    };
}

} // namespace

TEST_F(PatternSimulationTest, EverySetterReachesOnlyThisPiecesClothTriangles)
{
    for (const SetterCase& c : setterCases()) {
        SCOPED_TRACE(c.name);
        const float before = c.field(solver.solverTriangles[0]);
        c.set(piece, c.value);
        EXPECT_FLOAT_EQ(c.field(solver.solverTriangles[2]), c.stored);
        EXPECT_FLOAT_EQ(c.field(solver.solverTriangles[3]), c.stored);
        EXPECT_FLOAT_EQ(c.field(solver.solverTriangles[0]), before);
        EXPECT_FLOAT_EQ(c.field(solver.solverTriangles[1]), before);
    }
    EXPECT_FLOAT_EQ(piece.shrinkageWeft, 1.2f);
    EXPECT_FLOAT_EQ(piece.pressure, 3.0f);
}

TEST_F(PatternSimulationTest, NothingReachesTheSolverUnlessTheClothIsReadyAndThePieceTakesPart)
{
    const auto triangles = cloth.patterns.clothTriangleTable;
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> restore;
    } cases[] = {
        { "no garment cloth", [&] { piece.clothController = nullptr; },
          [&] {
              piece.clothController = &cloth;
          } },
        { "no solver", [&] { cloth.solver = nullptr; },
          [&] {
              cloth.solver = &solver;
          } },
        { "tables not built", [&] { cloth.patterns.clothTriangleTable.clear(); },
          [&] {
              cloth.patterns.clothTriangleTable = triangles;
          } },
        { "piece not in the cloth", [&] { cloth.patterns.pop_back(); },
          [&] {
              cloth.patterns.push_back(&piece);
          } },
        { "deactivated piece", [&] { piece.active = false; },
          [&] {
              piece.active = true;
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const float shear = solver.solverTriangles[2].shear;
        const float scale = solver.solverTriangles[2].restScaleWeft;
        piece.SetClothShear(shear + 100.0f);
        piece.SetShrinkageWeft(1.2f);
        piece.SetLayer(4);
        EXPECT_FLOAT_EQ(solver.solverTriangles[2].shear, shear);
        EXPECT_FLOAT_EQ(solver.solverTriangles[2].restScaleWeft, scale);
        EXPECT_NE(solver.triangleRecords[2].layer, 4);
        // The storing members still store.
        EXPECT_FLOAT_EQ(piece.shrinkageWeft, 1.2f);
        EXPECT_EQ(piece.layer, 4);
        c.restore();
    }
    // The same calls reach the solver once everything is in place again.
    piece.SetLayer(4);
    EXPECT_EQ(solver.triangleRecords[2].layer, 4);
}

TEST_F(PatternSimulationTest, FrozenPieceStillReceivesValues)
{
    piece.SetFrozen(true);
    EXPECT_FALSE(piece.active);
    EXPECT_FALSE(piece.IsDeactivated());
    piece.SetClothShear(777.0f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[2].shear, 777.0f);
}

TEST_F(PatternSimulationTest, CollisionThicknessIsHalfTheFabricThicknessPlusTheAddition)
{
    // Fabric 0.5 plus 3.5 gives 2; the records start at 1.5.
    piece.SetAdditionalCollisionThickness(3.5f);
    EXPECT_FLOAT_EQ(piece.additionalCollisionThickness, 3.5f);
    for (uint32_t t : { 2u, 3u }) {
        EXPECT_FLOAT_EQ(solver.triangleRecords[t].thickness, 2.0f);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(solver.vertexRecords[solver.Corners(t)[k]].thickness, 2.0f);
    }
    EXPECT_FLOAT_EQ(solver.triangleRecords[0].thickness, 1.5f);
    EXPECT_FLOAT_EQ(solver.vertexRecords[0].thickness, 1.5f);
}

TEST_F(PatternSimulationTest, LayerReachesThePiecesTrianglesAndTheirCorners)
{
    piece.SetLayer(3);
    EXPECT_EQ(solver.triangleRecords[2].layer, 3);
    EXPECT_EQ(solver.triangleRecords[3].layer, 3);
    EXPECT_EQ(solver.vertexRecords[5].layer, 3);
    EXPECT_EQ(solver.triangleRecords[0].layer, 0);
}

TEST_F(PatternSimulationTest, FabricValuesAreAppliedWithTheStrengthenedBending)
{
    fabric->physicalProperty.shear = 4321.0f;
    fabric->physicalProperty.bendingWeft = 11.0f;
    fabric->physicalProperty.bendingWarp = 12.0f;
    piece.ApplyFabricPhysicalProperties();
    EXPECT_FLOAT_EQ(solver.solverTriangles[2].shear, 4321.0f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[2].bendingWeft, 11.0f);

    piece.SetStrengthened(true);
    EXPECT_TRUE(piece.strengthened);
    EXPECT_FLOAT_EQ(solver.solverTriangles[3].bendingWeft, 70000.0f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[3].bendingWarp, 70000.0f);
    piece.ApplyFabricPhysicalProperties();
    EXPECT_FLOAT_EQ(solver.solverTriangles[3].bendingWarp, 70000.0f);

    piece.SetStrengthened(false);
    EXPECT_FLOAT_EQ(solver.solverTriangles[3].bendingWeft, 11.0f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[3].bendingWarp, 12.0f);
}

TEST_F(PatternSimulationTest, StrengtheningBeforeTheSimulationOnlySetsTheFlag)
{
    piece.clothController = nullptr;
    const float bending = solver.solverTriangles[2].bendingWeft;
    piece.SetStrengthened(true);
    EXPECT_TRUE(piece.strengthened);
    EXPECT_FLOAT_EQ(solver.solverTriangles[2].bendingWeft, bending);
}

TEST_F(PatternSimulationTest, PagesShowShrinkageInPercentAndStoreTheGrainDirectionInRange)
{
    piece.shrinkageWeft = 0.95f;
    EXPECT_FLOAT_EQ(piece.GetShrinkageWeftPercent(), 95.0f);
    piece.SetShrinkageWeftPercent(103.0f);
    EXPECT_FLOAT_EQ(piece.shrinkageWeft, 1.03f);
    piece.SetShrinkageWarpPercent(90.0f);
    EXPECT_FLOAT_EQ(piece.shrinkageWarp, 0.9f);

    piece.SetGrainDirection(-30.0f);
    EXPECT_FLOAT_EQ(piece.GetGrainDirection(), 330.0f);
}

TEST_F(PatternSimulationTest, DynamicsValuesRoundTripThroughThePage)
{
    PatternDynamicsProperties values = piece.GetDynamicsProperties();
    values.shrinkageWarp = 1.1f;
    values.layer = 2;
    values.pressure = 5.0f;
    piece.SetDynamicsProperties(values);
    EXPECT_FLOAT_EQ(piece.shrinkageWarp, 1.1f);
    EXPECT_EQ(piece.layer, 2);
    EXPECT_FLOAT_EQ(solver.solverTriangles[2].restScaleWarp, 1.1f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[3].pressure, 5.0f);
    EXPECT_EQ(solver.triangleRecords[3].layer, 2);
}

TEST_F(PatternSimulationTest, AddingAChildShapeMakesThePieceItsOwner)
{
    auto* shape = new Shape2D();
    piece.allInternalShapes.push_back(shape);
    piece.allInternalShapes.owns = true;
    const size_t before = piece.children.size();
    piece.AddChild(nullptr);
    EXPECT_EQ(piece.children.size(), before);
    piece.AddChild(shape);
    EXPECT_EQ(shape->parent, &piece);
    EXPECT_EQ(shape->ownerPattern, &piece);
}

TEST_F(PatternSimulationTest, ButtonholesMoveBehindEveryOtherChild)
{
    auto* p1 = new PrintTexture();
    auto* hole = new ButtonHole();
    auto* p2 = new PrintTexture();
    for (PrintTexture* print : { static_cast<PrintTexture*>(p1), static_cast<PrintTexture*>(hole), p2 }) {
        piece.AddChild(print);
        piece.printTextures.push_back(print);
        piece.allPrintTextures.push_back(print);
    }
    piece.allPrintTextures.owns = true;
    const std::vector<Transformer*> expected = { p1, p2, hole };
    piece.MoveButtonHolesLast();
    EXPECT_EQ(piece.children, expected);
    EXPECT_EQ(p1->indexInParent, 0);
    EXPECT_EQ(p2->indexInParent, 1);
    EXPECT_EQ(hole->indexInParent, 2);
    EXPECT_EQ(piece.printTextures.back(), hole);
    // The prints hold the current fabric, which the Library reset deletes.
    piece.printTextures.clear();
    piece.allPrintTextures.Clear(true);

    Pattern plain;
    auto* only = new PrintTexture();
    plain.AddChild(only);
    plain.allPrintTextures.push_back(only);
    plain.allPrintTextures.owns = true;
    only->indexInParent = 7;
    plain.MoveButtonHolesLast();
    EXPECT_EQ(only->indexInParent, 7);
}

TEST_F(PatternSimulationTest, DummyShapeListCopyKeepsPointersAndOwnership)
{
    DummyShape2DList copy;
    piece.CopyDummyShapeList(copy);
    EXPECT_EQ(copy.size(), piece.dummyShapes.size());
    EXPECT_EQ(copy.owns, piece.dummyShapes.owns);
}

// ---- Partial physical properties ----

TEST_F(PatternSimulationTest, RegionsAddTheirValuesOnceToTheirClothTrianglesWithinTheSliderRanges)
{
    PatternPhysicalProperty extra;
    extra.stretchWeft = 2000.0f;
    extra.stretchWarp = 2000.0f;
    extra.bendingWeft = 50.0f;
    extra.bendingWarp = 2000.0f;
    extra.shear = 2000.0f;
    extra.density = 0.0005f;
    piece.AddPartialPropertyRegion({ &extra, { 1 } });
    DeforTessalTriangle& inside = solver.solverTriangles[2];
    inside.stretchWeft = 1e5f;
    inside.stretchWarp = 9.999e6f;
    inside.bendingWeft = 100.0f;
    inside.bendingWarp = 1.999e6f;
    inside.shear = 5000.0f;
    inside.density = 0.002f;
    const DeforTessalTriangle outside = solver.solverTriangles[3];
    const DeforTessalTriangle otherPiece = solver.solverTriangles[0];

    piece.ApplyPartialPhysicalProperties();
    EXPECT_FLOAT_EQ(inside.stretchWeft, 102000.0f);
    EXPECT_FLOAT_EQ(inside.stretchWarp, 1e7f);
    EXPECT_FLOAT_EQ(inside.bendingWeft, 150.0f);
    EXPECT_FLOAT_EQ(inside.bendingWarp, 2e6f);
    // Shear once; the sixth value is the density, held to its page range.
    EXPECT_FLOAT_EQ(inside.shear, 7000.0f);
    EXPECT_FLOAT_EQ(inside.density, 0.0021f);
    EXPECT_EQ(solver.solverTriangles[3].shear, outside.shear);
    EXPECT_EQ(solver.solverTriangles[3].density, outside.density);
    EXPECT_EQ(solver.solverTriangles[0].stretchWeft, otherPiece.stretchWeft);

    // Applying the fabric sets its values and then adds the regions' on top.
    fabric->physicalProperty.shear = 4000.0f;
    piece.ApplyFabricPhysicalProperties();
    EXPECT_FLOAT_EQ(inside.shear, 6000.0f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[3].shear, 4000.0f);

    // A deactivated piece adds nothing.
    piece.active = false;
    piece.ApplyPartialPhysicalProperties();
    EXPECT_FLOAT_EQ(inside.shear, 6000.0f);
    piece.active = true;
    piece.ClearPartialPropertyRegions();
}
