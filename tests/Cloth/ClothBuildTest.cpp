#include "Cloth/ClothController.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/UndoFunctions.h"
#include "Ingredient/Texture.h"
#include "Solver/DeforTessal.h"
#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Tessaly;

namespace {

using Key = ClothController::VertexPair;

// Two 3 x 3 grid pieces (20 x 20, vertex r·3 + c at (10c, 10r)); the second lies 10 to the right of
// the first in 3D. The pair sews the first's right side (2, 5, 8) to the second's left side (0, 3, 6).
class ClothBuildTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        for (int i = 0; i < 2; ++i) {
            pieces[i] = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
            Tessaly::Test::GiveGridMesh(*pieces[i]);
            cloth->patterns.push_back(pieces[i].get());
        }
        for (Vector3& p : pieces[1]->Mesh3D::positions)
            p.x += 30.0f;
        pair = std::make_unique<SeamLinePair>();
        pair->firstSeamLine.shape = pieces[0].get();
        pair->secondSeamLine.shape = pieces[1].get();
        pair->firstSeamLine.meshPointIndexes = { 2, 5, 8 };
        pair->secondSeamLine.meshPointIndexes = { 0, 3, 6 };
        pair->merged = true;
        cloth->seamLinePairs.push_back(pair.get());
    }
    void TearDown() override
    {
        editor.reset();
        for (ClothController* c : { cloth.get(), stepped }) {
            if (c) {
                c->patterns.clear();
                c->seamLinePairs.clear();
            }
        }
        library.currentClothController = nullptr;
        cloth.reset();
        PatternFixture::TearDown();
    }
    DeforTessal& Solver() { return *cloth->solver; }
    int ClothVertex(int pattern, int vertex) const
    {
        return cloth->patterns.FindClothVertex(PatternList::MakeKey(pattern, vertex));
    }
    int SpringsOfType(int type)
    {
        int count = 0;
        for (int s = 0; s < Solver().springCount; ++s)
            count += Solver().springs[size_t(s)].type == type ? 1 : 0;
        return count;
    }

    std::unique_ptr<Pattern> pieces[2];
    std::unique_ptr<SeamLinePair> pair;
    std::unique_ptr<ClothController> cloth = std::make_unique<ClothController>();
    std::unique_ptr<PatternEditor> editor;
    // A cloth handed to the Library, which deletes it.
    ClothController* stepped = nullptr;
};

float Distance(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

TEST_F(ClothBuildTest, SewnPiecesShareTheirSeamVerticesAndOthersGetSeamSprings)
{
    struct Case
    {
        const char* name;
        bool sewn;
        uint8_t sewingLineType;
        int vertices;
        int seamSprings;
        float rest;
    };
    const Case cases[] = {
        { "welded", true, 0, 9 + 9 - 3, 0, 0.0f },
        { "unsewn", false, 0, 18, 3, 0.0f },
        { "turned", true, 1, 18, 3, 1.0f },
    };
    for (const Case& c : cases) {
        pair->merged = c.sewn;
        pair->sewingLineType = c.sewingLineType;
        cloth->ClearSimulationData();
        cloth->BuildFromPatterns({});
        ASSERT_TRUE(cloth->IsBuilt()) << c.name;
        EXPECT_EQ(int(Solver().vertexCount), c.vertices) << c.name;
        EXPECT_EQ(Solver().clothVertexCount, c.vertices) << c.name;
        EXPECT_EQ(int(Solver().triangleCount), 16) << c.name;
        const int type = c.sewingLineType == 0 ? 3 : 5;
        EXPECT_EQ(SpringsOfType(type), c.seamSprings) << c.name;
        // The seam springs close the end of the spring array, and the pair knows their numbers.
        ASSERT_EQ(int(pair->sewingSpringIndices.size()), c.seamSprings) << c.name;
        for (int k = 0; k < c.seamSprings; ++k) {
            const int s = pair->sewingSpringIndices[size_t(k)];
            EXPECT_EQ(s, Solver().springCount - c.seamSprings + k) << c.name;
            const DeforTessalSpring& spring = Solver().springs[size_t(s)];
            EXPECT_EQ(spring.type, type) << c.name;
            EXPECT_FLOAT_EQ(spring.restLength, c.rest) << c.name;
            EXPECT_EQ(spring.vertexA, ClothVertex(0, pair->firstSeamLine.meshPointIndexes[size_t(k)])) << c.name;
            EXPECT_EQ(spring.vertexB, ClothVertex(1, pair->secondSeamLine.meshPointIndexes[size_t(k)])) << c.name;
        }
        if (c.sewn && c.sewingLineType == 0)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(ClothVertex(0, pair->firstSeamLine.meshPointIndexes[size_t(k)]),
                          ClothVertex(1, pair->secondSeamLine.meshPointIndexes[size_t(k)]));
    }
}

TEST_F(ClothBuildTest, FrozenPieceFollowsTheClothVerticesFixed)
{
    pair->merged = false;
    pieces[1]->SetFrozen(true);
    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    // The frozen piece's seam triangles become bridges, so some of its vertices are simulated.
    EXPECT_GT(Solver().clothVertexCount, 9);
    EXPECT_LT(Solver().clothVertexCount, 18);
    EXPECT_EQ(int(Solver().vertexCount), 18);
    for (uint32_t v = uint32_t(Solver().clothVertexCount); v < Solver().vertexCount; ++v)
        EXPECT_EQ(Solver().vertexStates[v], kVertexFixed) << v;
    // Every vertex of the frozen piece is held.
    for (int v = 0; v < 9; ++v)
        EXPECT_TRUE(cloth->IsVertexHeld({ 1, v }, false, false)) << v;
}

TEST_F(ClothBuildTest, TwoTrianglePieceHasOneWingAndDeactivatedPiecesNone)
{
    cloth->patterns.clear();
    cloth->seamLinePairs.clear();
    Pattern square(std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    GiveSquareMesh(square);
    cloth->patterns.push_back(&square);
    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    ASSERT_EQ(Solver().wingCount, 1u);
    EXPECT_FALSE(Solver().wings[0].flipped);

    square.active = false;
    cloth->ClearSimulationData();
    cloth->BuildFromPatterns({});
    EXPECT_FALSE(cloth->IsBuilt());
    cloth->patterns.clear();
}

TEST_F(ClothBuildTest, JoiningKeepsTheSmallestKeyAsRepresentative)
{
    cloth->BuildSewingPairs(false);
    pair->merged = false;
    cloth->BuildSewingPairs(false);
    cloth->WeldVertices({ 0, 5 }, { 1, 3 });
    cloth->WeldVertices({ 1, 3 }, { 1, 7 });
    const std::set<std::pair<uint32_t, uint32_t>> group { { 0, 5 }, { 1, 3 }, { 1, 7 } };
    EXPECT_EQ(pieces[0]->vertexIdentities[5], group);
    for (int v : { 3, 7 }) {
        EXPECT_EQ(cloth->FindWeldRepresentative({ 1, v }), Key(0, 5));
        EXPECT_EQ(pieces[1]->vertexIdentities[size_t(v)], (std::set<std::pair<uint32_t, uint32_t>> { { 0, 5 } }));
    }
    // Joining two members again changes nothing.
    cloth->WeldVertices({ 1, 7 }, { 0, 5 });
    EXPECT_EQ(pieces[0]->vertexIdentities[5], group);
    EXPECT_EQ(cloth->FindWeldRepresentative({ 1, 1 }), Key(1, 1));
}

TEST_F(ClothBuildTest, WeldGroupsAlignToTheMeanOrToTheirPinnedMember)
{
    pair->merged = false;
    cloth->BuildSewingPairs(false);
    cloth->WeldVertices({ 0, 0 }, { 1, 4 });
    cloth->WeldVertices({ 0, 0 }, { 1, 8 });
    const auto place = [&] {
        pieces[0]->Mesh3D::positions[0] = { 0, 0, 0 };
        pieces[1]->Mesh3D::positions[4] = { 3, 0, 0 };
        pieces[1]->Mesh3D::positions[8] = { 0, 3, 0 };
    };
    place();
    cloth->AlignWeldGroupPositions();
    for (const Vector3& p : { pieces[0]->Mesh3D::positions[0], pieces[1]->Mesh3D::positions[4],
                              pieces[1]->Mesh3D::positions[8] })
        EXPECT_LT(Distance(p, { 1, 1, 0 }), 1e-6f);

    place();
    pieces[1]->pinVertexMarks.assign(9, 0);
    pieces[1]->pinVertexMarks[8] = 1;
    cloth->AlignWeldGroupPositions();
    EXPECT_LT(Distance(pieces[0]->Mesh3D::positions[0], { 0, 3, 0 }), 1e-6f);
    EXPECT_LT(Distance(pieces[1]->Mesh3D::positions[4], { 0, 3, 0 }), 1e-6f);
}

TEST_F(ClothBuildTest, TheSceneStepClosesTheSeamAndTheClothFalls)
{
    // Unsewn, so seam springs pull the sides together; a third, deactivated piece stays put.
    pair->merged = false;
    Pattern resting(std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    GiveSquareMesh(resting, 100.0f, 0.0f);
    resting.active = false;
    cloth->patterns.push_back(&resting);
    const std::vector<Vector3> restingBefore = resting.Mesh3D::positions;

    ClothController* raw = cloth.release();
    stepped = raw;
    library.AddController(raw);
    raw->BuildFromPatterns({});
    ASSERT_TRUE(raw->IsBuilt());
    raw->solver->SetThreadCount(1);
    raw->SetActive(true);
    const float gapBefore = Distance(pieces[0]->Mesh3D::positions[5], pieces[1]->Mesh3D::positions[3]);
    const float heightBefore = pieces[0]->Mesh3D::positions[4].y;
    bool ended = false;
    for (int tick = 0; tick < 30; ++tick)
        library.StepScene(2, 0.005f, 1, ended);
    const float gapAfter = Distance(pieces[0]->Mesh3D::positions[5], pieces[1]->Mesh3D::positions[3]);
    EXPECT_LT(gapAfter, gapBefore * 0.5f);
    EXPECT_LT(pieces[0]->Mesh3D::positions[4].y, heightBefore - 1.0f);
    EXPECT_EQ(resting.Mesh3D::positions, restingBefore);

    // Sewn, the sides are one vertex and every member of a group shares its position.
    raw->SewAllSeams();
    raw->BuildFromPatterns({});
    raw->solver->SetThreadCount(1);
    for (int tick = 0; tick < 3; ++tick)
        library.StepScene(1, 0.005f, 1, ended);
    for (int k = 0; k < 3; ++k) {
        const int a = pair->firstSeamLine.meshPointIndexes[size_t(k)];
        const int b = pair->secondSeamLine.meshPointIndexes[size_t(k)];
        EXPECT_EQ(pieces[0]->Mesh3D::positions[size_t(a)], pieces[1]->Mesh3D::positions[size_t(b)]) << k;
    }
}

TEST_F(ClothBuildTest, SimulateAndSetActiveFollowTheirRules)
{
    DeforTessalProperty settings;
    settings.timeStep = 0.25f;
    EXPECT_TRUE(cloth->Simulate(0.125f, &settings));
    EXPECT_NE(Solver().timeStep, 0.125f);

    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    const std::vector<Vector3> before = pieces[0]->Mesh3D::positions;
    EXPECT_FALSE(cloth->Simulate(0.125f, nullptr));
    EXPECT_EQ(Solver().timeStep, 0.125f);
    EXPECT_EQ(pieces[0]->Mesh3D::positions, before);

    editor = std::make_unique<PatternEditor>();
    library.root.AddChild(editor.get());
    library.currentClothController = cloth.get();
    cloth->SetActive(true);
    cloth->SetActive(true);
    EXPECT_EQ(editor->commandStack.size(), 1u);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(cloth->Simulate(0.01f, nullptr));
    EXPECT_NE(pieces[0]->Mesh3D::positions, before);
    editor->Undo();
    EXPECT_EQ(pieces[0]->Mesh3D::positions, before);
    cloth->SetActive(false);
}

TEST_F(ClothBuildTest, APinOnAWeldedVertexHoldsTheWholeGroup)
{
    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    Pin* pin = new Pin(0.0f, 5, 0, 0);
    pieces[0]->pins.push_back(pin);
    pieces[0]->allPins.push_back(pin);
    cloth->UpdatePinFlags();
    EXPECT_TRUE(cloth->IsVertexHeld({ 1, 3 }, false, true));
    EXPECT_FALSE(cloth->IsVertexHeld({ 1, 4 }, true, true));
    EXPECT_EQ(Solver().vertexStates[size_t(ClothVertex(1, 3))], kVertexFixed);

    // A pin read from a file on a vertex the mesh does not have is skipped.
    Pin* wild = new Pin(0.0f, 900, 0, 0);
    pieces[1]->pins.push_back(wild);
    pieces[1]->allPins.push_back(wild);
    cloth->UpdatePinFlags();
    EXPECT_EQ(pieces[1]->pinVertexMarks, std::vector<uint8_t>(9, 0));
}

TEST_F(ClothBuildTest, RemovingABodyShiftsOrDetachesThePinsOnBodies)
{
    InteractiveMesh bodies[3];
    cloth->collisionMeshes = { &bodies[0], &bodies[1], &bodies[2] };
    Pin* pins[3];
    for (int b = 0; b < 3; ++b) {
        pins[b] = new Pin(0.0f, b, 0, 0);
        pins[b]->attachedToAvatar = true;
        pins[b]->solidIndex = b;
        pieces[0]->pins.push_back(pins[b]);
        pieces[0]->allPins.push_back(pins[b]);
    }
    cloth->RemoveCollisionBody(&bodies[0]);
    EXPECT_FALSE(pins[0]->attachedToAvatar);
    EXPECT_TRUE(pins[1]->attachedToAvatar);
    EXPECT_EQ(pins[1]->solidIndex, 0);
    EXPECT_EQ(pins[2]->solidIndex, 1);
    EXPECT_EQ(cloth->collisionMeshes.size(), 2u);
    EXPECT_FALSE(cloth->IsBuilt());

    // A body the cloth does not list changes nothing.
    InteractiveMesh stranger;
    cloth->RemoveCollisionBody(&stranger);
    EXPECT_EQ(pins[2]->solidIndex, 1);
    cloth->collisionMeshes.clear();
}

TEST_F(ClothBuildTest, StoppingRestoresTheSavedFlagsOfEachPatternAndPairByIdentity)
{
    pieces[0]->Draped = true;
    pieces[1]->internalShapes.clear();
    cloth->BeginFolding();
    // Both pieces are simulated or without folds: they are held for the folding steps.
    EXPECT_TRUE(pieces[0]->IsFrozen());
    EXPECT_FALSE(pieces[0]->IsActive());
    EXPECT_TRUE(pieces[1]->IsFrozen());
    ASSERT_EQ(cloth->savedActiveFlags.size(), 2u);
    ASSERT_EQ(cloth->savedSewingFlags.size(), 1u);

    // A pattern added meanwhile keeps its own flags; the others take theirs back.
    Pattern added(std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 10 } });
    added.SetFrozen(true);
    cloth->patterns.insert(cloth->patterns.begin(), &added);
    pair->SetActive(false);
    cloth->StopSimulation();
    EXPECT_TRUE(pieces[0]->IsActive());
    EXPECT_FALSE(pieces[0]->IsFrozen());
    EXPECT_TRUE(pieces[1]->IsActive());
    EXPECT_TRUE(added.IsFrozen());
    EXPECT_TRUE(pair->active);
    EXPECT_TRUE(cloth->savedActiveFlags.empty());
    cloth->patterns.erase(cloth->patterns.begin());
}

TEST_F(ClothBuildTest, RestoringChecksEveryCountAndRestoresWhatMatches)
{
    const std::vector<int> counts { 4, 9 };
    std::vector<std::vector<float>> positions(2);
    for (int j = 0; j < 9; ++j)
        positions[1].insert(positions[1].end(), { float(j), 1.0f, 2.0f });
    positions[0].assign(12, 5.0f);
    cloth->RestorePatternStates(cloth->patterns, counts, positions, {}, {}, {}, true);
    // The first piece was re-meshed since the snapshot: it keeps its shape; the second is restored.
    EXPECT_EQ(pieces[0]->Mesh3D::positions[0], Vector3 {});
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(pieces[1]->Mesh3D::positions[size_t(j)], (Vector3 { float(j), 1.0f, 2.0f })) << j;
}

TEST_F(ClothBuildTest, ButtonHeadVerticesAreNeverHeld)
{
    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    auto* head = new ButtonHead();
    Tessaly::Test::GiveMesh(*head, { { 0, 0 }, { 1, 0 }, { 0, 1 } }, { 0, 1, 2 });
    head->pinVertexMarks.assign(3, 1);
    head->inactiveVertexMarks.assign(3, 1);
    cloth->patterns.push_back(head);
    EXPECT_FALSE(cloth->IsVertexHeld({ 2, 0 }, true, true));
    Key anchored;
    EXPECT_FALSE(cloth->FindAnchoredWeldMember({ 2, 0 }, anchored));
    cloth->patterns.pop_back();
    delete head;
}

TEST_F(ClothBuildTest, AClothOfTheEditorsPartsCarriesTheSeamTexture)
{
    ClothItems items;
    items.patterns.push_back(pieces[0].get());
    const int references = pieces[0]->referCount;
    {
        ClothController fromItems(items, {}, nullptr, ClothControllerDisplayState());
        ASSERT_NE(fromItems.markerTexture, nullptr);
        EXPECT_NE(fromItems.markerTexture->image, nullptr);
        EXPECT_FALSE(fromItems.IsActive());
        EXPECT_EQ(pieces[0]->referCount, references + 1);
    }
    EXPECT_EQ(pieces[0]->referCount, references);
    items.patterns.clear();
}

TEST_F(ClothBuildTest, SidesOfDifferentLengthsAreNeitherWeldedNorSpringJoined)
{
    pair->secondSeamLine.meshPointIndexes = { 0, 3 };
    for (bool sewn : { true, false }) {
        pair->merged = sewn;
        cloth->ClearSimulationData();
        cloth->BuildFromPatterns({});
        ASSERT_TRUE(cloth->IsBuilt());
        EXPECT_EQ(int(Solver().vertexCount), 18) << sewn;
        EXPECT_EQ(SpringsOfType(3) + SpringsOfType(5), 0) << sewn;
        EXPECT_TRUE(pair->sewingSpringIndices.empty()) << sewn;
        EXPECT_EQ(pair->foldWingCount, 0) << sewn;
    }
}

TEST_F(ClothBuildTest, FoldableSeamsGetOneWingPerSeamEdge)
{
    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    // Eight in each piece (one per inner edge), two across the seam.
    EXPECT_EQ(pair->foldWingCount, 2);
    EXPECT_EQ(pair->foldWingStart, 16);
    EXPECT_EQ(Solver().wingCount, 18u);
    for (const BendingWing& wing : Solver().wings) {
        EXPECT_GE(wing.triangleA, 0);
        EXPECT_NE(wing.tipA, wing.tipB);
    }
}

TEST_F(ClothBuildTest, LayerRelationsReachTheSolverOnePerFirstPattern)
{
    cloth->subLayers = { SubLayer(0, 1), SubLayer(1, 7), SubLayer(1, 0) };
    cloth->UpdateLayers();
    EXPECT_TRUE(Solver().layerPairs.empty());
    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    const LayerPairMap expected { { 0, { 1, false } }, { 1, { 0, false } } };
    EXPECT_EQ(Solver().layerPairs, expected);
}

TEST_F(ClothBuildTest, StartingTheSimulationForgetsWhichSeamsWereShown)
{
    pair->seamShown = true;
    pair->firstSeamLine.pointsUnited = true;
    cloth->SetActive(true);
    EXPECT_FALSE(pair->seamShown);
    EXPECT_FALSE(pair->firstSeamLine.pointsUnited);
}

TEST_F(ClothBuildTest, ElasticLinesGiveTheirSpringsTheSmallestScaledRestLength)
{
    pair->merged = false;
    Line& bottom = *pieces[0]->lines[0];
    Line& right = *pieces[0]->lines[1];
    Line& top = *pieces[0]->lines[2];
    bottom.meshPointIndices = { 0, 1, 2 };
    bottom.elastic = true;
    bottom.elasticRatio = 0.5f;
    right.meshPointIndices = { 1, 2 };
    right.elastic = true;
    right.elasticRatio = 0.8f;
    top.meshPointIndices = { 6, 7 };
    top.seamTaping = true;
    cloth->BuildFromPatterns({});
    ASSERT_TRUE(cloth->IsBuilt());
    ASSERT_EQ(bottom.springIndices.size(), 2u);
    ASSERT_EQ(right.springIndices.size(), 1u);
    const DeforTessalSpring& shared = Solver().springs[size_t(right.springIndices[0])];
    EXPECT_EQ(right.springIndices[0], bottom.springIndices[1]);
    EXPECT_TRUE(shared.useScaledRest);
    EXPECT_FLOAT_EQ(shared.restScale, 0.5f);
    EXPECT_FLOAT_EQ(shared.restLength, 10.0f);
    ASSERT_EQ(top.springIndices.size(), 1u);
    const DeforTessalSpring& taped = Solver().springs[size_t(top.springIndices[0])];
    EXPECT_FALSE(taped.useScaledRest);
    EXPECT_FLOAT_EQ(taped.restScale, 1.0f);
    EXPECT_FLOAT_EQ(taped.springLimit, 10000000.0f);
}
