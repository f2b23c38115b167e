#include "Geometry/GroundTriangle.h"
#include "Solver/DeforTessal.h"

#include "Support/CaseName.h"
#include "Support/SolverBodies.h"
#include "Support/SolverSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// Every cloth edge that passes through a cloth triangle it does not touch, counted pair by pair.
int CountCrossings(const DeforTessal& solver)
{
    int crossings = 0;
    for (uint32_t e = 0; e < solver.edgeCount; ++e) {
        const InteractiveEdge& edge = solver.edgeRecords[e];
        const Vector3 p = solver.positions[edge.vertexA];
        const Vector3 q = solver.positions[edge.vertexB];
        for (uint32_t t = 0; t < solver.triangleCount; ++t) {
            const uint32_t* c = solver.Corners(t);
            if (std::count(c, c + 3, edge.vertexA) || std::count(c, c + 3, edge.vertexB))
                continue;
            const Vector3 a = solver.positions[c[0]], b = solver.positions[c[1]], d = solver.positions[c[2]];
            const Vector3 n = Cross(b - a, d - a);
            const float sp = Dot(p - a, n);
            const float sq = Dot(q - a, n);
            if ((sp > 0.f) == (sq > 0.f) || sp == sq)
                continue;
            const Vector3 x = p + (q - p) * (sp / (sp - sq));
            // Inside when x lies on the inner side of all three edges.
            const bool inside = Dot(Cross(b - a, x - a), n) >= 0.f && Dot(Cross(d - b, x - b), n) >= 0.f
                && Dot(Cross(a - d, x - d), n) >= 0.f;
            crossings += inside;
        }
    }
    return crossings;
}

DeforTessalProperty SelfSettings()
{
    DeforTessalProperty settings;
    settings.timeStep = 1.f / 60.f;
    settings.avatarTriangleVertex = true;
    settings.avatarVertexTriangle = true;
    return settings;
}

} // namespace

// --- the collision neighbours of a prepared cloth ---

TEST(SelfCollisionSetUp, HingeVerticesOfFlippedWingsMakeNoNeighbours)
{
    const std::vector<Vector3> points
        = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 0, 10, 0 }, { 20, 10, 0 }, { 20, 20, 0 } };
    const std::vector<uint32_t> corners = { 0, 1, 2, 0, 3, 2, 2, 4, 5 };
    std::vector<Vector3> flat;
    for (const Vector3& p : points)
        flat.push_back({ p.x, p.y, 1.f });
    const std::vector<float> angles(points.size(), 0.f);
    DeforTessalPrepareInput input = ClothInput(points, flat, corners, corners, angles);
    BendingWing wing;
    wing.hingeA = 0;
    wing.hingeB = 2;
    wing.tipA = 1;
    wing.tipB = 3;
    wing.triangleA = 0;
    wing.triangleB = 1;
    wing.flipped = true;
    input.wings = { wing };
    input.settings = QuietSettings();
    DeforTessal solver;
    solver.Prepare(std::move(input));
    EXPECT_TRUE(solver.triangleRecords[2].neighbours.empty());
    for (uint32_t t : { 0u, 1u }) {
        const std::vector<uint32_t>& n = solver.triangleRecords[t].neighbours;
        EXPECT_EQ(std::count(n.begin(), n.end(), 2u), 0) << t;
    }
}

// --- detection ---

class TwoTriangles : public ::testing::Test
{
protected:
    // A horizontal triangle at y = 0 and a small one above it whose lowest corner is vertex 3.
    void Prepare(float height)
    {
        points = { { 0, 0, 0 },       { 0, 0, -30 },          { 30, 0, 0 },
                   { 5, height, -5 }, { 5, height + 10, -5 }, { 15, height + 10, -5 } };
        const std::vector<uint32_t> corners = { 0, 1, 2, 3, 4, 5 };
        std::vector<Vector3> flat;
        for (const Vector3& p : points)
            flat.push_back({ p.x, p.z, 1.f });
        const std::vector<float> angles(points.size(), 0.f);
        DeforTessalPrepareInput input = ClothInput(points, flat, corners, corners, angles);
        input.settings = SelfSettings();
        input.threadCount = 2;
        solver.Prepare(std::move(input));
        solver.RebuildVoxelGrids();
    }

    std::vector<Vector3> points;
    DeforTessal solver;
};

TEST_F(TwoTriangles, AVertexPassingThroughATriangleCollidesAtTheCrossingTime)
{
    Prepare(4.f);
    solver.positions[3].y = -4.f;
    solver.positions[4].y -= 8.f;
    solver.positions[5].y -= 8.f;
    solver.DetectSelfCollisions();
    const VertexTriangleCollision& c = solver.vertexRecords[3].collision;
    ASSERT_LE(c.time, 1.f);
    EXPECT_NEAR(c.time, 0.5f, 1e-4f);
    EXPECT_EQ(c.triangle, 0u);
    // The triangle's normal is +y; the vertex came from above, so the normal points up.
    EXPECT_GT(c.normal.y, 0.99f);
    EXPECT_EQ(solver.triangleRecords[0].collision.vertex, 3u);
    EXPECT_NEAR(solver.triangleRecords[0].collision.time, 0.5f, 1e-4f);
    // Not moving: nothing.
    for (int k = 3; k < 6; ++k)
        solver.positions[k] = solver.previousPositions[k];
    solver.DetectSelfCollisions();
    EXPECT_EQ(solver.vertexRecords[3].collision.time, kNoCollisionTime);
}

TEST_F(TwoTriangles, ResponseKeepsTheVertexOnItsSide)
{
    Prepare(4.f);
    solver.positions[3].y = -4.f;
    solver.positions[4].y -= 8.f;
    solver.positions[5].y -= 8.f;
    solver.DetectSelfCollisions();
    solver.MarkIgnoredCollisions();
    solver.RespondToSelfCollisions();
    EXPECT_GT(solver.positions[3].y, solver.positions[0].y);
}

TEST_F(TwoTriangles, ProximityOfAVertexNearATriangleAndItsSpringPushesApart)
{
    Prepare(2.f);
    solver.RunProximityPhase();
    const std::vector<VertexTriangleProximity>& list = solver.vertexRecords[3].proximities;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].triangle, 0u);
    // The offset search stops within its tolerance of 0.1.
    EXPECT_NEAR(list[0].distance, 2.f, 0.15f);
    EXPECT_FLOAT_EQ(list[0].thickness, 3.f);
    EXPECT_GT(list[0].normal.y, 0.99f);
    std::fill(solver.rightHandSide.begin(), solver.rightHandSide.end(), Vector3 {});
    solver.TruncateDynamicSprings(int(solver.staticDynamicSpringCount));
    solver.AddProximitySprings();
    EXPECT_GT(solver.rightHandSide[3].y, 0.f);
    EXPECT_LT(solver.rightHandSide[0].y + solver.rightHandSide[1].y + solver.rightHandSide[2].y, 0.f);
    EXPECT_GT(solver.dynamicSpringCount, int(solver.staticDynamicSpringCount));
}

TEST_F(TwoTriangles, NoProximityOutOfReach)
{
    // Thickness 1.5 + 1.5 + 0.04 is the reach.
    Prepare(3.1f);
    solver.RunProximityPhase();
    EXPECT_TRUE(solver.vertexRecords[3].proximities.empty());
}

TEST_F(TwoTriangles, AnEdgeThroughATriangleIsACrossing)
{
    Prepare(-3.f);
    solver.RunProximityPhase();
    int crossings = 0;
    for (uint32_t t = 0; t < solver.triangleCount; ++t)
        crossings += int(solver.triangleRecords[t].intersections.size());
    EXPECT_EQ(crossings, 2);
    EXPECT_FALSE(solver.intersectionPaths.empty());
    for (const IntersectionPath& path : solver.intersectionPaths) {
        EXPECT_GE(path.endKind[0], 0);
        EXPECT_LE(path.endKind[0], 5);
    }
}

// --- layer relations ---

struct RelationCase
{
    const char* name;
    LayerPairMap pairs;
    bool related;
    bool upperIsX;
    float directionY;
};

class LayerRelations : public ::testing::TestWithParam<RelationCase>
{
};

// Two flat pieces, pattern 0 below (y = 0) and pattern 1 above (y = 2), normals up.
TEST_P(LayerRelations, VertexAgainstTriangleFollowsTheOrderedPairs)
{
    const RelationCase& c = GetParam();
    const std::vector<Vector3> points
        = { { 0, 0, 0 }, { 0, 0, -30 }, { 30, 0, 0 }, { 5, 2, -5 }, { 5, 2, -15 }, { 15, 2, -5 } };
    const std::vector<uint32_t> corners = { 0, 2, 1, 3, 5, 4 };
    std::vector<Vector3> flat;
    for (const Vector3& p : points)
        flat.push_back({ p.x, p.z, 1.f });
    const std::vector<float> angles(points.size(), 0.f);
    DeforTessalPrepareInput input = ClothInput(points, flat, corners, corners, angles);
    input.settings = SelfSettings();
    DeforTessal solver;
    solver.Prepare(std::move(input));
    solver.AssignLayers(c.pairs, { 1, 1 }, { { 0ull << 32 | 0, 0 }, { 0ull << 32 | 1, 1 } });
    const LayerRelation r = solver.RelateVertexTriangleLayers(3, 0);
    ASSERT_EQ(r.related, c.related) << c.name;
    if (c.related) {
        EXPECT_EQ(r.upperIsX, c.upperIsX) << c.name;
        EXPECT_FLOAT_EQ(r.direction.y, c.directionY) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, LayerRelations,
    ::testing::Values(RelationCase { "none", {}, false, false, 0 },
                      RelationCase { "vertex layer first", { { 1, { 0, true } } }, true, true, 1 },
                      RelationCase { "vertex layer first flipped", { { 1, { 0, false } } }, true, true, -1 },
                      RelationCase { "triangle layer first", { { 0, { 1, true } } }, true, false, 1 },
                      RelationCase { "unrelated partner", { { 1, { 7, true } } }, false, false, 0 },
                      RelationCase {
                          "one layer against several", { { 1, { 7, true } }, { 1, { 0, false } } }, true, true, -1 }),
    Tessaly::Test::CaseName());

struct SideCase
{
    const char* name;
    bool layerBased;
    bool related;
    bool upperIsX;
    float directionDotM;
    int layerX, layerY;
    bool inside;
    float expectedNy;
    float expectedGap;
};

class ProximitySide : public ::testing::TestWithParam<SideCase>
{
};

TEST_P(ProximitySide, ChoosesApartThroughOrInside)
{
    const SideCase& c = GetParam();
    DeforTessal solver;
    solver.layerBasedCollision = c.layerBased;
    LayerRelation relation;
    relation.related = c.related;
    relation.upperIsX = c.upperIsX;
    relation.direction = { 0, c.directionDotM, 0 };
    const Vector3 m { 0, 1, 0 };
    Vector3 N;
    float g = 0.f;
    // d = 1, w = 3; normals of X up, of Y down.
    solver.ChooseProximitySide(relation, c.layerX, c.layerY, { 0, 1, 0 }, { 0, -1, 0 }, m, 1.f, 3.f, c.inside, N, g);
    EXPECT_FLOAT_EQ(N.y, c.expectedNy) << c.name;
    EXPECT_FLOAT_EQ(g, c.expectedGap) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProximitySide,
    ::testing::Values(SideCase { "off apart", false, true, true, 1, 0, 0, false, 1, 2 },
                      SideCase { "off inside", false, false, false, 0, 0, 0, true, -1, 4 },
                      SideCase { "upper along", true, true, true, 1, 0, 0, false, -1, 0.9f },
                      SideCase { "upper against", true, true, true, -1, 0, 0, false, 1, 2 },
                      SideCase { "lower along", true, true, false, 1, 0, 0, false, 1, 2 },
                      SideCase { "lower against", true, true, false, -1, 0, 0, false, -1, 0.9f },
                      SideCase { "below, own normal along", true, false, false, 0, 0, 1, false, -1, 0.9f },
                      SideCase { "above, other normal against", true, false, false, 0, 1, 0, false, -1, 0.9f },
                      SideCase { "equal layers inside", true, false, false, 0, 2, 2, true, -1, 4 }),
    Tessaly::Test::CaseName());

// --- whole steps ---

// A tall strip stood on the ground crumples onto itself as it falls.
TEST(SelfCollisionSteps, AStripFoldingOntoItselfEndsWithoutCrossings)
{
    GroundTriangle ground;
    DeforTessal solver;
    PrepareSheet(solver, MakeSheet(4, 30, 10.f), SelfSettings(), 2);
    solver.collisionBodies = { &ground };
    solver.CopySettings(SelfSettings());
    // Standing up: the top row at y = 295, a slight lean so that it folds.
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        Vector3& p = solver.positions[v];
        p = { p.x, p.y + 295.f, 0.02f * (p.y + 295.f) };
        solver.previousPositions[v] = p;
    }
    solver.ComputeNormals();
    for (int step = 0; step < 180; ++step)
        solver.Step(2);
    EXPECT_LT(solver.positions[0].y, 150.f);
    EXPECT_EQ(CountCrossings(solver), 0);
}

TEST(SelfCollisionSteps, TwoStackedPiecesOnASphereEndWithoutCrossings)
{
    SkinMesh sphere;
    MakeSphereBody(sphere, 40.f, {}, 16, 24, 2);
    // Two 9 x 9 pieces in one cloth, 6 mm apart.
    SheetMesh a = MakeSheet(9, 9, 10.f);
    SheetMesh both = a;
    const uint32_t offset = uint32_t(a.positions.size());
    for (const Vector3& p : a.positions)
        both.positions.push_back(p);
    for (uint32_t c : a.corners)
        both.corners.push_back(c + offset);
    for (BendingWing w : a.wings) {
        w.tipA += int(offset);
        w.tipB += int(offset);
        w.hingeA += int(offset);
        w.hingeB += int(offset);
        w.triangleA += int(a.corners.size() / 3);
        w.triangleB += int(a.corners.size() / 3);
        both.wings.push_back(w);
    }
    DeforTessal solver;
    PrepareSheet(solver, both, SelfSettings(), 2);
    solver.collisionBodies = { &sphere };
    // A grippy fabric holds on the round top instead of sliding off.
    std::vector<uint32_t> all(solver.triangleCount);
    for (uint32_t t = 0; t < solver.triangleCount; ++t)
        all[t] = t;
    solver.SetFriction(solver.triangleCount, all.data(), 0.6f);
    sphere.meshParamB = 0.4f;
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        const Vector3 p = solver.positions[v];
        const Vector3 lying { p.x - 40.f + (v >= offset ? 3.f : 0.f), v < offset ? 46.f : 52.f, -p.y - 40.f };
        solver.positions[v] = lying;
        solver.previousPositions[v] = lying;
    }
    solver.ComputeNormals();
    for (int step = 0; step < 120; ++step)
        solver.Step(2);
    EXPECT_EQ(CountCrossings(solver), 0);
    // The upper piece stays over the lower one at the top.
    const uint32_t middle = 4 * 9 + 4;
    EXPECT_GT(solver.positions[offset + middle].y, solver.positions[middle].y);
}

// From one state, forty steps find the same contacts and end in the same positions with one thread
// and with several.
TEST(SelfCollisionSteps, ContactsAndPositionsDoNotDependOnTheThreadCount)
{
    const auto run = [](uint32_t threads) {
        GroundTriangle ground;
        DeforTessal solver;
        PrepareSheet(solver, MakeSheet(4, 20, 10.f), SelfSettings(), threads);
        solver.collisionBodies = { &ground };
        solver.CopySettings(SelfSettings());
        for (uint32_t v = 0; v < solver.vertexCount; ++v) {
            Vector3& p = solver.positions[v];
            p = { p.x, p.y + 195.f, 0.02f * (p.y + 195.f) };
            solver.previousPositions[v] = p;
        }
        solver.ComputeNormals();
        for (int step = 0; step < 40; ++step)
            solver.Step(2);
        std::set<std::tuple<int, int, int>> contacts;
        for (uint32_t v = 0; v < solver.vertexCount; ++v) {
            for (const VertexTriangleProximity& p : solver.vertexRecords[v].proximities)
                contacts.insert({ 0, int(v), int(p.triangle) });
            if (solver.vertexRecords[v].collision.time <= 1.f)
                contacts.insert({ 1, int(v), int(solver.vertexRecords[v].collision.triangle) });
            if (!solver.vertexRecords[v].bodyContacts.empty())
                contacts.insert({ 2, int(v), 0 });
        }
        for (uint32_t e = 0; e < solver.edgeCount; ++e) {
            for (const EdgeEdgeProximity& p : solver.edgeRecords[e].proximities)
                contacts.insert({ 3, int(e), int(p.edge) });
        }
        return std::make_pair(contacts, std::vector<Vector3>(solver.positions.get(),
                                                             solver.positions.get() + solver.vertexCount));
    };
    const auto one = run(1);
    const auto four = run(4);
    EXPECT_FALSE(one.first.empty());
    EXPECT_EQ(one.first, four.first);
    // Bitwise: contacts found in another order would sum their responses in another order.
    ASSERT_EQ(one.second.size(), four.second.size());
    EXPECT_EQ(0, std::memcmp(one.second.data(), four.second.data(), one.second.size() * sizeof(Vector3)));
}

namespace {

// Two 8 x 8 pieces in one cloth, both lying flat (normals up): piece 0 at y = lower, piece 1 at
// y = upper, piece 1 a little smaller and shifted so that their edges do not meet.
class TwoPieces : public ::testing::Test
{
protected:
    void Prepare(float lower, float upper, const DeforTessalProperty& settings)
    {
        SheetMesh a = MakeSheet(8, 8, 10.f);
        SheetMesh both = a;
        offset = uint32_t(a.positions.size());
        for (const Vector3& p : a.positions)
            both.positions.push_back(p);
        for (uint32_t c : a.corners)
            both.corners.push_back(c + offset);
        for (BendingWing w : a.wings) {
            w.tipA += int(offset);
            w.tipB += int(offset);
            w.hingeA += int(offset);
            w.hingeB += int(offset);
            w.triangleA += int(a.corners.size() / 3);
            w.triangleB += int(a.corners.size() / 3);
            both.wings.push_back(w);
        }
        perPiece = uint32_t(a.corners.size() / 3);
        PrepareSheet(solver, both, settings, 2);
        for (uint32_t v = 0; v < solver.vertexCount; ++v) {
            const Vector3 p = solver.positions[v];
            const bool second = v >= offset;
            const Vector3 lying = second ? Vector3 { 0.8f * p.x - 28.f + 1.3f, upper, -0.8f * p.y - 28.f + 1.7f }
                                         : Vector3 { p.x - 35.f, lower, -p.y - 35.f };
            solver.positions[v] = lying;
            solver.previousPositions[v] = lying;
        }
        solver.ComputeNormals();
    }

    float MeanY(bool second) const
    {
        float sum = 0.f;
        for (uint32_t v = second ? offset : 0; v < (second ? solver.vertexCount : offset); ++v)
            sum += solver.positions[v].y;
        return sum / float(offset);
    }

    DeforTessal solver;
    uint32_t offset = 0;
    uint32_t perPiece = 0;
};

} // namespace

TEST_F(TwoPieces, PiecesStartedCrossingArePulledApart)
{
    DeforTessalProperty settings = SelfSettings();
    Prepare(0.f, 2.f, settings);
    // The first row of the upper piece dips through the lower one.
    for (uint32_t v = offset; v < offset + 8; ++v) {
        solver.positions[v].y = -2.f;
        solver.previousPositions[v].y = -2.f;
    }
    solver.ComputeNormals();
    ASSERT_GT(CountCrossings(solver), 0);
    int step = 0;
    for (; step < 300 && CountCrossings(solver) > 0; ++step)
        solver.Step(0);
    EXPECT_EQ(CountCrossings(solver), 0) << step;
}

// Piece 0 ordered over piece 1 against its normal: started under it, it ends over it.
TEST_F(TwoPieces, APieceOrderedOverAnotherEndsOverIt)
{
    DeforTessalProperty settings = SelfSettings();
    Prepare(0.f, 2.5f, settings);
    solver.AssignLayers({ { 0, { 1, false } } }, { perPiece, perPiece }, [&] {
        std::map<uint64_t, int> of;
        for (uint32_t p = 0; p < 2; ++p)
            for (uint32_t j = 0; j < perPiece; ++j)
                of[uint64_t(j) << 32 | p] = int(p * perPiece + j);
        return of;
    }());
    ASSERT_LT(MeanY(false), MeanY(true));
    for (int step = 0; step < 200; ++step)
        solver.Step(0);
    EXPECT_GT(MeanY(false), MeanY(true));
}

TEST_F(TwoPieces, UnorderedPiecesKeepTheirSides)
{
    Prepare(0.f, 2.5f, SelfSettings());
    for (int step = 0; step < 200; ++step)
        solver.Step(0);
    EXPECT_LT(MeanY(false), MeanY(true));
    EXPECT_EQ(CountCrossings(solver), 0);
}

TEST_F(TwoTriangles, RayInTheTrianglePlaneSelectsAnEdgeWithinItsTolerance)
{
    Prepare(4.f);
    // Edge 0-1 runs from (0, 0, 0) to (0, 0, -30).
    uint32_t edge = 0;
    for (uint32_t e = 0; e < solver.edgeCount; ++e) {
        const InteractiveEdge& r = solver.edgeRecords[e];
        if (r.vertexA == 0 && r.vertexB == 1)
            edge = e;
    }
    float out[2] = {};
    // Across the edge just beyond its far end (t = L + 0.05).
    ASSERT_TRUE(solver.IntersectEdgeWithRay(edge, { 10, 0, -30.05f }, { -1, 0, 0 }, out));
    EXPECT_NEAR(out[0], 10.f, 1e-4f);
    EXPECT_NEAR(out[1], 30.05f, 1e-3f);
    EXPECT_FALSE(solver.IntersectEdgeWithRay(edge, { 10, 0, -30.2f }, { -1, 0, 0 }, out));
    // Parallel to the edge: never.
    EXPECT_FALSE(solver.IntersectEdgeWithRay(edge, { 0, 0, 5 }, { 0, 0, -1 }, out));
}

TEST_F(TwoTriangles, NormalsAroundAMovedVertexAndVertexBetween)
{
    Prepare(4.f);
    solver.SetVertexBetween(4, { 0, 0, 0 }, { 10, 20, 30 }, 0.5f);
    EXPECT_EQ(solver.positions[4], (Vector3 { 5, 10, 15 }));
    solver.SetVertexBetween(4, { 0, 0, 0 }, { 10, 20, 30 }, 1.5f);
    EXPECT_EQ(solver.positions[4], (Vector3 { 15, 30, 45 }));
    // Lift corner 2 of the lower triangle: its normal tilts, the upper triangle's stays.
    const Vector3 upper = solver.faceNormals[1];
    solver.positions[2].y = 30.f;
    solver.UpdateNormalsAroundVertex(2);
    EXPECT_LT(std::fabs(solver.faceNormals[0].y), 0.99f);
    EXPECT_EQ(solver.faceNormals[1], upper);
    EXPECT_LT(Length(solver.vertexNormals[0] - solver.faceNormals[0]), 1e-6f);
    solver.UpdateNormalsAroundVertex(999);
}

TEST(SelfCollisionDetection, AFlatSheetFindsNothingAndAFoldedOneFindsItsFold)
{
    DeforTessal solver;
    PrepareSheet(solver, MakeSheet(5, 5, 10.f), SelfSettings(), 2);
    solver.RunProximityPhase();
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        EXPECT_TRUE(solver.vertexRecords[v].proximities.empty()) << v;
    for (uint32_t e = 0; e < solver.edgeCount; ++e)
        EXPECT_TRUE(solver.edgeRecords[e].proximities.empty()) << e;
    // Fold the last two columns back over the sheet, 2 mm above it.
    for (uint32_t r = 0; r < 5; ++r) {
        for (uint32_t c = 3; c < 5; ++c) {
            Vector3& p = solver.positions[r * 5 + c];
            p = { 20.f - 10.f * float(c - 2), p.y, c == 3 ? 1.f : 2.f };
            solver.previousPositions[r * 5 + c] = p;
        }
    }
    solver.ComputeNormals();
    solver.RunProximityPhase();
    int vertexRecords = 0;
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        vertexRecords += int(solver.vertexRecords[v].proximities.size());
    EXPECT_GT(vertexRecords, 0);
}

namespace {

// A triangle on the floor with an edge along z at x = 0, and a triangle above it whose lower
// edge runs along x (or along z when `parallel`) 4 mm up; the upper one falls 8 mm in the step.
void PrepareFallingEdge(DeforTessal& solver, bool parallel)
{
    const std::vector<Vector3> points = parallel
        ? std::vector<Vector3> { { 0, 0, -10 }, { 0, 0, 10 }, { -10, 0, 0 }, { 3, 4, -5 }, { 3, 4, 5 }, { 3, 14, 0 } }
        : std::vector<Vector3> { { 0, 0, -10 }, { 0, 0, 10 }, { -10, 0, 0 }, { -12, 4, 3 }, { 5, 4, 3 }, { 0, 14, 3 } };
    const std::vector<uint32_t> corners = { 0, 1, 2, 3, 4, 5 };
    std::vector<Vector3> flat;
    for (const Vector3& p : points)
        flat.push_back({ p.x + p.y, p.z, 1.f });
    const std::vector<float> angles(points.size(), 0.f);
    DeforTessalPrepareInput input = ClothInput(points, flat, corners, corners, angles);
    input.settings = SelfSettings();
    input.threadCount = 2;
    solver.Prepare(std::move(input));
    solver.RebuildVoxelGrids();
    for (uint32_t v = 3; v < 6; ++v)
        solver.positions[v].y -= 8.f;
}

float EarliestEdgeContact(const DeforTessal& solver)
{
    float earliest = kNoCollisionTime;
    for (uint32_t e = 0; e < solver.edgeCount; ++e)
        earliest = std::min(earliest, solver.edgeRecords[e].collision.time);
    return earliest;
}

} // namespace

TEST(SelfCollisionDetection, CrossingMovingEdgesCollideAndParallelOnesDoNot)
{
    DeforTessal crossing;
    PrepareFallingEdge(crossing, false);
    crossing.DetectSelfCollisions();
    EXPECT_NEAR(EarliestEdgeContact(crossing), 0.5f, 1e-4f);
    DeforTessal parallel;
    PrepareFallingEdge(parallel, true);
    parallel.DetectSelfCollisions();
    EXPECT_EQ(EarliestEdgeContact(parallel), kNoCollisionTime);
}

TEST(SelfCollisionDetection, CollisionsInsideAnIntersectingRegionAreIgnored)
{
    DeforTessal solver;
    PrepareFallingEdge(solver, false);
    solver.DetectSelfCollisions();
    // A record the region marking would have set, and a stale mark that a pass without crossings clears.
    VertexTriangleProximity inside;
    inside.triangle = 0;
    inside.insideIntersection = true;
    solver.vertexRecords[3].collision.time = 0.3f;
    solver.vertexRecords[3].collision.triangle = 0;
    solver.vertexRecords[3].proximities = { inside };
    solver.MarkIgnoredCollisions();
    EXPECT_TRUE(solver.vertexRecords[3].collision.ignored);
    solver.intersectionPaths.clear();
    solver.MarkIntersectionRegions();
    EXPECT_FALSE(solver.vertexRecords[3].proximities.front().insideIntersection);
    solver.MarkIgnoredCollisions();
    EXPECT_FALSE(solver.vertexRecords[3].collision.ignored);
}

// A seam of the second kind between two ordered pieces: vertex 0 of the lower piece (pattern 0,
// ordered first with its normal as the direction) sits 5 mm above its partner, vertex 3 of piece 1.
// Pointing the wrong way, the seam pulls with 0.3 times the two thicknesses instead of its stretch.
TEST(SeamLayerOverride, AWrongWaySeamBetweenOrderedLayersPullsWithAFixedGap)
{
    const auto seamForce = [](bool layerBased) {
        const std::vector<Vector3> points = { { 0, 5, 0 }, { 10, 5, 0 }, { 0, 5, -10 },
                                              { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, -10 } };
        const std::vector<uint32_t> corners = { 0, 1, 2, 3, 4, 5 };
        std::vector<Vector3> flat;
        for (const Vector3& p : points)
            flat.push_back({ p.x, p.z, 1.f });
        const std::vector<float> angles(points.size(), 0.f);
        const uint32_t pair[2] = { 0, 3 };
        const float rest[1] = { 1.f };
        DeforTessalPrepareInput input = ClothInput(points, flat, corners, corners, angles);
        input.pairCount5 = 1;
        input.pairs5 = pair;
        input.restLengths5 = rest;
        DeforTessalProperty settings = QuietSettings();
        settings.layerBasedCollision = layerBased;
        input.settings = settings;
        DeforTessal solver;
        solver.Prepare(std::move(input));
        solver.AssignLayers({ { 0, { 1, true } } }, { 1, 1 }, { { 0ull << 32 | 0, 0 }, { 0ull << 32 | 1, 1 } });
        std::fill(solver.rightHandSide.begin(), solver.rightHandSide.end(), Vector3 {});
        solver.AssembleSystem();
        return solver.rightHandSide[0].y;
    };
    const float stretched = seamForce(false);
    const float overridden = seamForce(true);
    ASSERT_LT(stretched, 0.f);
    // e = 0.3 (1.5 + 1.5) = 0.9 instead of 5 - 1 = 4.
    EXPECT_NEAR(overridden / stretched, 0.9f / 4.f, 1e-3f);
}
