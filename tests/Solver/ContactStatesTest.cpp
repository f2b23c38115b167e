#include "Solver/DeforTessal.h"

#include "SolverSheet.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// A flat sheet lying on a large body triangle in the x-z plane (face normal +y), every cloth vertex
// in sliding contact with it.
class SheetOnBody : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Vector3 corners[3] = { { -1000, 0, -1000 }, { -1000, 0, 3000 }, { 3000, 0, -1000 } };
        const uint32_t triangle[3] = { 0, 1, 2 };
        ASSERT_TRUE(body.InitFromArrays(3, corners, 1, triangle));
        PrepareSheet(solver, MakeSheet(5, 5, 20.f), QuietSettings(), 2);
        for (uint32_t v = 0; v < solver.vertexCount; ++v) {
            const Vector3 p = solver.positions[v];
            const Vector3 lying { p.x, 1.5f, -p.y };
            solver.positions[v] = lying;
            solver.previousPositions[v] = lying;
            const float u = (lying.z + 1000.f) / 4000.f;
            const float w = (lying.x + 1000.f) / 4000.f;
            VertexSolidTriangleCollision contact;
            contact.triangle = 0;
            contact.weights[0] = 1.f - u - w;
            contact.weights[1] = u;
            contact.weights[2] = w;
            contact.time = 0.f;
            contact.normal = body.faceNormals[0];
            contact.mesh = &body;
            solver.vertexRecords[v].bodyContacts = { contact };
            solver.vertexStates[v] = kVertexSliding;
            solver.constraintNormals[v] = body.faceNormals[0];
            solver.solverVertices[v].solid = &body;
            solver.solverVertices[v].onBodyTriangle = true;
            solver.solverVertices[v].bodyElement = 0;
        }
        solver.ComputeNormals();
    }

    int CountState(int state) const
    {
        int count = 0;
        for (uint32_t v = 0; v < solver.vertexCount; ++v)
            count += solver.vertexStates[v] == state;
        return count;
    }

    Mesh body;
    DeforTessal solver;
};

} // namespace

TEST_F(SheetOnBody, SlidingVertexRidesOnTheBodyAtItsThickness)
{
    solver.ApplyPositionConstraints();
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        EXPECT_NEAR(solver.positions[v].y, 1.5f, 1e-4f);
        EXPECT_EQ(solver.constraintNormals[v], body.faceNormals[0]);
    }
}

TEST_F(SheetOnBody, PressedWithoutTangentialLoadTheClothSticks)
{
    solver.Step(2);
    EXPECT_EQ(CountState(kVertexStuck), int(solver.vertexCount));
}

TEST_F(SheetOnBody, StuckClothSlidesAgainUnderATangentialLoadAboveStaticFriction)
{
    solver.Step(2);
    ASSERT_EQ(CountState(kVertexStuck), int(solver.vertexCount));
    // A sideways pull of twice the weight beats the static coefficient 0.8.
    solver.gravity[0] = 2.f * 9800.f;
    solver.Step(2);
    EXPECT_EQ(CountState(kVertexSliding), int(solver.vertexCount));
}

TEST_F(SheetOnBody, ClothPulledAwayFromTheBodyIsReleased)
{
    solver.gravity[1] = 9800.f;
    solver.Step(2);
    EXPECT_EQ(CountState(kVertexFree), int(solver.vertexCount));
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        EXPECT_EQ(solver.solverVertices[v].solid, nullptr);
}

TEST_F(SheetOnBody, ResetMotionFreesContactsButKeepsFixedVertices)
{
    solver.vertexStates[3] = kVertexFixed;
    solver.velocities[3] = { 1.f, 2.f, 3.f };
    solver.ResetMotion();
    EXPECT_EQ(solver.vertexStates[3], kVertexFixed);
    EXPECT_EQ(solver.solverVertices[3].solid, &body);
    EXPECT_EQ(solver.velocities[3], Vector3 {});
    EXPECT_EQ(solver.vertexStates[4], kVertexFree);
    EXPECT_EQ(solver.solverVertices[4].solid, nullptr);
}

TEST_F(SheetOnBody, RemovingTheBodyForgetsItsContactsAndKeepsAttachedVerticesFixed)
{
    const float weights[3] = { 0.5f, 0.25f, 0.25f };
    solver.AttachVertexToSolid(&body, 2, 0, weights);
    EXPECT_EQ(solver.vertexStates[2], kVertexFixed);
    solver.collisionBodies = { &body };
    solver.RemoveCollisionBody(&body);
    EXPECT_TRUE(solver.collisionBodies.empty());
    EXPECT_EQ(solver.vertexStates[2], kVertexFixed);
    EXPECT_EQ(solver.solverVertices[2].solid, nullptr);
    EXPECT_EQ(solver.vertexStates[5], kVertexFree);
    EXPECT_TRUE(solver.vertexRecords[5].bodyContacts.empty());
}

namespace {

SolidPointOnTriangle PointOnBody(float x, float z)
{
    SolidPointOnTriangle point;
    point.body = 0;
    point.triangle = 0;
    const float u = (z + 1000.f) / 4000.f;
    const float w = (x + 1000.f) / 4000.f;
    point.weights[0] = 1.f - u - w;
    point.weights[1] = u;
    point.weights[2] = w;
    return point;
}

} // namespace

TEST_F(SheetOnBody, LinePinnedVertexMovesOntoItsPathAndAlongIt)
{
    const struct
    {
        const char* name;
        std::vector<SolidPointOnTriangle> path;
        Vector3 start;
        Vector3 expected;
    } cases[] = {
        { "open path, inside",
          { PointOnBody(0, 0), PointOnBody(100, 0), PointOnBody(200, 0) },
          { 20, 1.5f, -20 },
          { 20, 1.5f, 0 } },
        { "open path, beyond its last point",
          { PointOnBody(0, 0), PointOnBody(100, 0), PointOnBody(200, 0) },
          { 300, 1.5f, -20 },
          { 300, 1.5f, 0 } },
        { "closed path stays within its points",
          { PointOnBody(0, 0), PointOnBody(100, 0), PointOnBody(100, 100), PointOnBody(0, 0.05f) },
          { 300, 1.5f, -20 },
          { 100, 1.5f, 0 } },
    };
    for (const auto& c : cases) {
        const int v = 6;
        solver.vertexStates[v] = kVertexFree;
        solver.solverVertices[v].solid = nullptr;
        solver.collisionBodies = { &body };
        solver.measurePointLists = { c.path };
        solver.linePinPairs = { { v, 0 } };
        solver.positions[v] = c.start;
        solver.velocities[v] = { 3.f, 4.f, 5.f };
        solver.previousSolution[v] = { 1.f, 1.f, 1.f };
        solver.ApplyPositionConstraints();
        EXPECT_EQ(solver.vertexStates[v], kVertexOnLine) << c.name;
        EXPECT_NEAR(solver.positions[v].x, c.expected.x, 1e-2f) << c.name;
        EXPECT_NEAR(solver.positions[v].y, c.expected.y, 1e-2f) << c.name;
        EXPECT_NEAR(solver.positions[v].z, c.expected.z, 1e-2f) << c.name;
        const Vector3& d = solver.constraintNormals[v];
        EXPECT_LT(Length(Cross(solver.velocities[v], d)), 1e-4f) << c.name;
        EXPECT_LT(Length(Cross(solver.previousSolution[v], d)), 1e-4f) << c.name;
    }
    // A fixed vertex is not moved by its line pin.
    solver.vertexStates[6] = kVertexFixed;
    solver.positions[6] = { 50, 9, 9 };
    solver.ApplyPositionConstraints();
    EXPECT_EQ(solver.positions[6], (Vector3 { 50, 9, 9 }));
}
