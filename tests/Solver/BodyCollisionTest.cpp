#include "Avatar/SkinMesh.h"
#include "Geometry/GroundTriangle.h"
#include "Solver/DeforTessal.h"

#include "Support/CaseName.h"
#include "Support/SolverBodies.h"
#include "Support/SolverSheet.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// --- the earliest-root solver ---

struct RootCase
{
    const char* name;
    double c3, c2, c1, c0;
    double a, b;
    bool found;
    double root;
};

class EarliestRoot : public ::testing::TestWithParam<RootCase>
{
};

TEST_P(EarliestRoot, FindsTheFirstRootOrNone)
{
    const RootCase& c = GetParam();
    MovingTriangle m;
    m.coefficients[0] = c.c3;
    m.coefficients[1] = c.c2;
    m.coefficients[2] = c.c1;
    m.coefficients[3] = c.c0;
    m.tolerance = 1e-6;
    m.SetPicks();
    float root = -1.f;
    ASSERT_EQ(m.FindEarliestRoot(c.a, c.b, root), c.found) << c.name;
    if (c.found)
        EXPECT_NEAR(root, c.root, 1e-5) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cubics, EarliestRoot,
                         ::testing::Values(RootCase { "linear", 0, 0, 1, -0.25, 0, 1, true, 0.25 },
                                           RootCase { "zero cubic gives the left end", 0, 0, 0, 0, 0.2, 1, true, 0.2 },
                                           RootCase { "root at the left end", 0, 0, 1, 0, 0, 1, true, 0 },
                                           RootCase { "root at the right end", 0, 0, 1, -1, 0, 1, true, 1 },
                                           RootCase { "negative everywhere", 0, 0, 0, -1, 0, 1, false, 0 },
                                           RootCase { "two roots: the smaller", 0, 1, -1, 0.21, 0, 1, true, 0.3 },
                                           RootCase { "cubic with three roots", 1, -1.5, 0.66, -0.09, 0, 1, true, 0.3 },
                                           RootCase { "root beyond the interval", 0, 0, 1, -2, 0, 1, false, 0 }),
                         Tessaly::Test::CaseName());

// The coplanarity cubic of a point and a triangle, as the continuous tests build it.
void PointTriangleCubic(MovingTriangle& m)
{
    const Vector3 e1 = m.start[1] - m.start[0], e2 = m.start[2] - m.start[0];
    const Vector3 f1 = m.motion[1] - m.motion[0], f2 = m.motion[2] - m.motion[0];
    const Vector3 r = m.start[3] - m.start[0], g = m.motion[3] - m.motion[0];
    m.coefficients[0] = Dot(g, Cross(f1, f2));
    m.coefficients[1] = Dot(g, Cross(f1, e2)) + Dot(g, Cross(e1, f2)) + Dot(r, Cross(f1, f2));
    m.coefficients[2] = Dot(r, Cross(f1, e2)) + Dot(r, Cross(e1, f2)) + Dot(g, Cross(e1, e2));
    m.coefficients[3] = Dot(r, Cross(e1, e2));
    m.tolerance = 1e-6;
    m.SetPicks();
}

struct ContactCase
{
    const char* name;
    Vector3 triangleMotion;
    Vector3 pointStart;
    Vector3 pointMotion;
    bool found;
    float time;
};

class PointThroughTriangle : public ::testing::TestWithParam<ContactCase>
{
};

TEST_P(PointThroughTriangle, GivesTheCrossingTimeAndWeights)
{
    const ContactCase& c = GetParam();
    MovingTriangle m;
    m.start[0] = { 0, 0, 0 };
    m.start[1] = { 10, 0, 0 };
    m.start[2] = { 0, 0, 10 };
    for (int k = 0; k < 3; ++k)
        m.motion[k] = c.triangleMotion;
    m.start[3] = c.pointStart;
    m.motion[3] = c.pointMotion;
    PointTriangleCubic(m);
    Vector3 out;
    ASSERT_EQ(m.FindContact(0.0, double(kNoCollisionTime), 0.0, out), c.found) << c.name;
    if (c.found) {
        EXPECT_NEAR(out.z, c.time, 1e-4f) << c.name;
        EXPECT_NEAR(out.x, 0.2f, 1e-3f) << c.name;
        EXPECT_NEAR(out.y, 0.3f, 1e-3f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motions, PointThroughTriangle,
    ::testing::Values(ContactCase { "point falls through", {}, { 2, 4, 3 }, { 0, -8, 0 }, true, 0.5f },
                      ContactCase { "triangle rises through", { 0, 8, 0 }, { 2, 2, 3 }, {}, true, 0.25f },
                      ContactCase { "both move", { 0, 2, 0 }, { 2, 2, 3 }, { 0, -2, 0 }, true, 0.5f },
                      ContactCase { "parallel motion", { 1, 0, 1 }, { 2, 4, 3 }, { 1, 0, 1 }, false, 0 },
                      ContactCase { "stops short", {}, { 2, 4, 3 }, { 0, -3, 0 }, false, 0 },
                      ContactCase { "passes beside", {}, { 12, 4, 3 }, { 0, -8, 0 }, false, 0 }),
    Tessaly::Test::CaseName());

TEST(EarliestRootEdges, TwoCrossingMovingEdgesMeetAtTheirCrossingTime)
{
    // Edge p along x at height 4 falling with speed 8; edge q along z at height 0 rising with 0 or 8.
    for (float rise : { 0.f, 8.f }) {
        MovingEdge m;
        m.start[0] = { -5, 4, 1 };
        m.start[1] = { 5, 4, 1 };
        m.start[2] = { 1, 0, -5 };
        m.start[3] = { 1, 0, 5 };
        m.motion[0] = m.motion[1] = { 0, -8, 0 };
        m.motion[2] = m.motion[3] = { 0, rise, 0 };
        const Vector3 r = m.start[2] - m.start[0], g = m.motion[2] - m.motion[0];
        const Vector3 ea = m.start[1] - m.start[0], ma = m.motion[1] - m.motion[0];
        const Vector3 eb = m.start[3] - m.start[2], mb = m.motion[3] - m.motion[2];
        m.coefficients[0] = Dot(g, Cross(ma, mb));
        m.coefficients[1] = Dot(g, Cross(ma, eb)) + Dot(g, Cross(ea, mb)) + Dot(r, Cross(ma, mb));
        m.coefficients[2] = Dot(r, Cross(ma, eb)) + Dot(r, Cross(ea, mb)) + Dot(g, Cross(ea, eb));
        m.coefficients[3] = Dot(r, Cross(ea, eb));
        m.tolerance = 1e-6;
        m.SetPicks();
        float s = 0.f;
        ASSERT_TRUE(m.FindEarliestRoot(0.0, double(kNoCollisionTime), s));
        EXPECT_NEAR(s, 4.f / (8.f + rise), 1e-4f);
    }
}

// --- the avatar body's contact tests ---

// A flat body: a large square in the x-z plane, normals +y, offset surface at y = 0.3.
class FlatBody : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Vector3 points[4] = { { -100, 0, 100 }, { 100, 0, 100 }, { 100, 0, -100 }, { -100, 0, -100 } };
        const uint32_t corners[6] = { 0, 1, 2, 0, 2, 3 };
        body.SetUp(4, points, 2, corners, 1);
        body.RebuildVoxelGrids(true);
    }

    Vector3 Test(float height, float previousHeight, bool allowStatic, bool& hit)
    {
        Vector3 out;
        hit = body.TestVertexAgainstTriangle(0, { 30, height, 20 }, { 30, previousHeight, 20 }, allowStatic, 1.5f, out);
        return out;
    }

    SkinMesh body;
};

TEST_F(FlatBody, SetUpPutsTheOffsetSurfaceAlongTheNormalsWithZeroThickness)
{
    for (uint32_t i = 0; i < body.vertexCount; ++i) {
        EXPECT_NEAR(body.offsetPositions[i].y - body.positions[i].y, 0.3f, 1e-6f);
        EXPECT_EQ(body.vertexRecords[i].thickness, 0.f);
    }
    EXPECT_EQ(body.triangleRecords[0].thickness, 0.f);
}

TEST_F(FlatBody, ContactTimesOfAVertexNearTheSurface)
{
    bool hit = false;
    // 1.0 above the offset surface: resting when sliding, late when free.
    Vector3 out = Test(1.3f, 1.3f, true, hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(out.z, 1e-6f);
    out = Test(1.3f, 1.3f, false, hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(out.z, 1.f);
    // 3 mm under the offset surface at both ends of the step: just past the end.
    out = Test(-2.7f, -2.7f, false, hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(std::bit_cast<uint32_t>(out.z), 0x3F800008u);
    // Far above: nothing.
    Test(10.f, 10.f, true, hit);
    EXPECT_FALSE(hit);
    // Falling through within the step: the crossing time.
    out = Test(-4.7f, 5.3f, false, hit);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(out.z, 0.5f, 1e-4f);
}

TEST_F(FlatBody, UpdateMotionFollowsTheMotionFlags)
{
    const std::vector<Vector3> before = body.offsetPositions;
    body.UpdateMotion(0.1f);
    EXPECT_EQ(body.offsetPositions, before);
    MoveBody(body, { 0, 1, 0 }, 0.1f);
    EXPECT_NEAR(body.velocities[0].y, 10.f, 1e-3f);
    EXPECT_NEAR(body.offsetPositions[0].y, 1.3f, 1e-5f);
    body.CommitMovingFlag();
    body.ResetMovingFlag();
    // Moved before, still now: the surface comes to rest.
    body.SavePreviousPositions();
    body.UpdateMotion(0.1f);
    for (uint32_t i = 0; i < body.vertexCount; ++i) {
        EXPECT_EQ(body.velocities[i], Vector3 {});
        EXPECT_EQ(body.previousOffsetPositions[i], body.offsetPositions[i]);
    }
}

TEST_F(FlatBody, DistanceToTriangleOfAPointAboveTheInterior)
{
    float w[2] = {};
    EXPECT_NEAR(body.DistanceToTriangle(0, { 50, 7.3f, 20 }, w), 7.f, 1e-4f);
    EXPECT_GT(w[0], 0.f);
    EXPECT_GT(w[1], 0.f);
    EXPECT_LT(w[0] + w[1], 1.f);
}

// --- the cloth against bodies in the step ---

DeforTessalProperty BodySettings()
{
    DeforTessalProperty settings = QuietSettings();
    settings.avatarTriangleVertex = true;
    settings.avatarVertexTriangle = true;
    return settings;
}

TEST(GroundPlane, CopySettingsMovesTheGroundAndASheetRestsAboveIt)
{
    GroundTriangle ground;
    DeforTessal solver;
    PrepareSheet(solver, MakeSheet(6, 6, 10.f), BodySettings(), 2);
    solver.collisionBodies = { &ground };
    DeforTessalProperty settings = BodySettings();
    settings.groundHeight = 25.f;
    solver.CopySettings(settings);
    EXPECT_EQ(ground.positions[0], (Vector3 { 0, 25, 0 }));
    EXPECT_EQ(ground.positions[1], (Vector3 { 1, 25, 0 }));
    EXPECT_EQ(ground.positions[2], (Vector3 { 0, 25, -1 }));
    EXPECT_EQ(ground.height, 25.f);
    LaySheetFlat(solver, 40.f, 25.f);
    for (int step = 0; step < 90; ++step)
        solver.Step(2);
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        EXPECT_GE(solver.positions[v].y, 25.f) << v;
        EXPECT_LT(solver.positions[v].y, 28.f) << v;
    }
    settings.groundCollision = false;
    solver.CopySettings(settings);
    EXPECT_FALSE(ground.collisionEnabled);
}

TEST(GroundPlane, ContactWeightsAndEarliestFirst)
{
    GroundTriangle ground;
    std::vector<VertexSolidTriangleCollision> contacts;
    ground.CollideVertex(0, { 0.25f, -1, -0.5f }, { 0.25f, 1, -0.5f }, false, 0.f, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_FLOAT_EQ(contacts[0].time, 0.5f);
    EXPECT_FLOAT_EQ(contacts[0].weights[0], 0.25f);
    EXPECT_FLOAT_EQ(contacts[0].weights[1], 0.25f);
    EXPECT_FLOAT_EQ(contacts[0].weights[2], 0.5f);
    ground.CollideVertex(0, { 0, -1, 0 }, { 0, -1, 0 }, false, 0.f, contacts);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].time, 0.f);
    // Resting just above, not in contact and not moving: nothing; in contact: a contact at time 0.
    contacts.clear();
    ground.CollideVertex(0, { 0, 0.15f, 0 }, { 0, 0.15f, 0 }, false, 0.2f, contacts);
    EXPECT_TRUE(contacts.empty());
    ground.CollideVertex(0, { 0, 0.15f, 0 }, { 0, 0.15f, 0 }, true, 0.2f, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].time, 0.f);
}

// Friction on a plane tilted by a sideways gravity: the sheet sticks only while the sideways pull
// stays below 0.04 of the load, (cloth friction 0.03 + kinetic friction 0.05) / 2.
TEST(GroundPlane, ASlidingSheetSticksOnlyBelowTheFrictionLimit)
{
    for (const float ratio : { 0.03f, 0.05f }) {
        GroundTriangle ground;
        DeforTessal solver;
        DeforTessalProperty settings = BodySettings();
        settings.gravity[0] = ratio * 9800.f;
        PrepareSheet(solver, MakeSheet(4, 4, 10.f), settings, 1);
        solver.collisionBodies = { &ground };
        solver.CopySettings(settings);
        LaySheetFlat(solver, 1.5f, 15.f);
        // Every vertex already slides on the ground.
        for (uint32_t v = 0; v < solver.vertexCount; ++v) {
            ground.CollideVertex(v, solver.positions[v], solver.previousPositions[v], true, 1.5f,
                                 solver.vertexRecords[v].bodyContacts);
            ASSERT_EQ(solver.vertexRecords[v].bodyContacts.size(), 1u);
            solver.vertexStates[v] = kVertexSliding;
            solver.constraintNormals[v] = ground.faceNormals[0];
            solver.solverVertices[v].solid = &ground;
            solver.solverVertices[v].onBodyTriangle = true;
            solver.solverVertices[v].bodyElement = 0;
        }
        solver.Step(2);
        int stuck = 0;
        for (uint32_t v = 0; v < solver.vertexCount; ++v)
            stuck += solver.vertexStates[v] == kVertexStuck;
        if (ratio < 0.04f)
            EXPECT_EQ(stuck, int(solver.vertexCount)) << ratio;
        else
            EXPECT_EQ(stuck, 0) << ratio;
    }
}

class SheetOnSphere : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MakeSphereBody(sphere, 40.f, {}, 16, 24, 2);
        DeforTessalProperty settings = BodySettings();
        PrepareSheet(solver, MakeSheet(11, 11, 10.f), settings, 2);
        solver.collisionBodies = { &sphere };
        solver.SetThreadCount(2);
        // A grippy fabric, so that the draped sheet holds on the round top instead of sliding off.
        std::vector<uint32_t> all(solver.triangleCount);
        for (uint32_t t = 0; t < solver.triangleCount; ++t)
            all[t] = t;
        solver.SetFriction(solver.triangleCount, all.data(), 0.6f);
        sphere.meshParamB = 0.4f;
        LaySheetFlat(solver, 45.f, 50.f);
    }

    float DeepestInside() const
    {
        float deepest = -1e30f;
        for (uint32_t v = 0; v < solver.vertexCount; ++v)
            deepest = std::max(deepest, DepthInsideConvexBody(sphere, solver.positions[v]));
        return deepest;
    }

    SkinMesh sphere;
    DeforTessal solver;
};

TEST_F(SheetOnSphere, SphereNormalsPointOutwards)
{
    for (uint32_t t = 0; t < sphere.triangleCount; ++t) {
        const uint32_t* c = sphere.Corners(t);
        const Vector3 centroid = (sphere.positions[c[0]] + sphere.positions[c[1]] + sphere.positions[c[2]]) / 3.f;
        EXPECT_GT(Dot(sphere.faceNormals[t], centroid), 0.f) << t;
    }
}

TEST_F(SheetOnSphere, DrapesWithNoVertexEverInsideTheOffsetSurface)
{
    const uint32_t middle = 5 * 11 + 5;
    for (int step = 0; step < 90; ++step) {
        solver.Step(2);
        ASSERT_LE(DeepestInside(), 0.05f) << step;
    }
    // The middle stays over the top; the corners hang down the sides.
    EXPECT_GT(solver.positions[middle].y, 40.3f + 1.4f);
    EXPECT_LT(solver.positions[middle].y, 52.f);
    EXPECT_NEAR(solver.positions[middle].x, 0.f, 3.f);
    for (uint32_t corner : { 0u, 10u, 110u, 120u })
        EXPECT_LT(solver.positions[corner].y, solver.positions[middle].y - 10.f) << corner;
}

TEST_F(SheetOnSphere, RidesAlongWhenTheSphereMovesAndPinnedVerticesStay)
{
    const uint32_t pinned = 10;
    solver.vertexStates[pinned] = kVertexFixed;
    const Vector3 pinnedAt = solver.positions[pinned];
    for (int step = 0; step < 60; ++step)
        solver.Step(2);
    const uint32_t middle = 5 * 11 + 5;
    const float startX = solver.positions[middle].x;
    const float dt = solver.timeStep;
    // 30 mm along x over 60 sub-steps.
    for (int step = 0; step < 60; ++step) {
        MoveBody(sphere, { 0.5f, 0, 0 }, dt);
        solver.Step(2);
        sphere.CommitMovingFlag();
    }
    EXPECT_NEAR(solver.positions[middle].x - startX, 30.f, 8.f);
    EXPECT_LE(DeepestInside(), 0.05f);
    EXPECT_EQ(solver.positions[pinned], pinnedAt);
}

} // namespace

namespace {

// A 4 x 4 sheet lying flat 1.0 above the flat body's offset surface (thickness 1.5).
class SheetOverFlatBody : public FlatBody
{
protected:
    void SetUp() override
    {
        FlatBody::SetUp();
        PrepareSheet(solver, MakeSheet(4, 4, 10.f), BodySettings(), 2);
        solver.collisionBodies = { &body };
        LaySheetFlat(solver, 0.3f + 1.f, 15.f);
    }

    DeforTessal solver;
};

} // namespace

TEST_F(SheetOverFlatBody, AFreshCollisionMeshHasNoRecords)
{
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        EXPECT_EQ(solver.vertexRecords[v].collision.time, kNoCollisionTime);
        EXPECT_TRUE(solver.vertexRecords[v].bodyContacts.empty());
        EXPECT_TRUE(solver.vertexRecords[v].proximities.empty());
    }
    for (uint32_t t = 0; t < solver.triangleCount; ++t) {
        EXPECT_EQ(solver.triangleRecords[t].collision.time, kNoCollisionTime);
        EXPECT_TRUE(solver.triangleRecords[t].intersections.empty());
    }
}

TEST_F(SheetOverFlatBody, InitialContactsMakeRestingVerticesSlide)
{
    solver.DetectInitialBodyContacts();
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        EXPECT_EQ(solver.vertexStates[v], kVertexSliding) << v;
        EXPECT_EQ(solver.solverVertices[v].solid, &body);
        EXPECT_TRUE(solver.solverVertices[v].onBodyTriangle);
        EXPECT_GT(solver.constraintNormals[v].y, 0.99f);
        ASSERT_FALSE(solver.vertexRecords[v].bodyContacts.empty());
        EXPECT_EQ(solver.vertexRecords[v].bodyContacts.front().time, 1e-6f);
    }
}

TEST_F(SheetOverFlatBody, WithoutAvatarFlagsTheBodyPassChangesNothing)
{
    solver.DetectInitialBodyContacts();
    solver.avatarTriangleVertex = false;
    solver.avatarVertexTriangle = false;
    solver.positions[0].y = 50.f;
    solver.CollideWithBodies();
    EXPECT_EQ(solver.vertexStates[0], kVertexSliding);
    EXPECT_FALSE(solver.vertexRecords[0].bodyContacts.empty());
    EXPECT_EQ(solver.positions[0].y, 50.f);
}

TEST_F(SheetOverFlatBody, AVertexThatFindsNoContactBecomesFreeAndOneOnTheBodyIsPutAtItsThickness)
{
    solver.DetectInitialBodyContacts();
    // Vertex 0 lifted far off; vertex 5 pressed 0.5 into the offset surface.
    solver.positions[0].y = 50.f;
    solver.previousPositions[0].y = 50.f;
    solver.positions[5].y = -0.2f;
    solver.velocities[5] = { 3.f, -7.f, 1.f };
    solver.CollideWithBodies();
    EXPECT_EQ(solver.vertexStates[0], kVertexFree);
    EXPECT_EQ(solver.solverVertices[0].solid, nullptr);
    EXPECT_EQ(solver.vertexStates[5], kVertexSliding);
    EXPECT_NEAR(solver.positions[5].y, 0.3f + 1.5f, 1e-4f);
    // The body does not move: only the normal part of the velocity stays.
    EXPECT_NEAR(solver.velocities[5].x, 0.f, 1e-5f);
    EXPECT_NEAR(solver.velocities[5].y, -7.f, 1e-5f);
    EXPECT_NEAR(solver.velocities[5].z, 0.f, 1e-5f);
}
