#include "Geometry/Mesh.h"

#include "Common/VectorMath.h"

#include "Support/GarmentRecordTestFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Tessaly;

namespace {

using Lists = std::vector<std::vector<int>>;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A mesh that counts how often its normals were updated.
class CountingMesh : public Mesh
{
public:
    void OnNormalsUpdated() override { ++updates; }
    int updates = 0;
};

} // namespace

TEST(MeshTest, ConstructedEmptyWithTheSolverDefaults)
{
    Mesh mesh;
    EXPECT_EQ(mesh.vertexCount, 0u);
    EXPECT_EQ(mesh.triangleCount, 0u);
    EXPECT_EQ(mesh.positions, nullptr);
    EXPECT_FALSE(mesh.meshFlag);
    EXPECT_FLOAT_EQ(mesh.meshParamA, 0.8f);
    EXPECT_FLOAT_EQ(mesh.meshParamB, 0.05f);
    EXPECT_TRUE(mesh.collisionEnabled);
}

TEST(MeshTest, InitialisersCopyTheArraysAndComputeNormals)
{
    const Vector3 positions[] = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 }, { 0, 0, 2 } };
    const uint32_t indices[] = { 0, 1, 2, 0, 3, 1 };
    CountingMesh mesh;
    mesh.meshFlag = true;
    mesh.collisionEnabled = false;
    ASSERT_TRUE(mesh.InitFromArrays(4, positions, 2, indices));
    EXPECT_FALSE(mesh.meshFlag);
    EXPECT_TRUE(mesh.collisionEnabled);
    EXPECT_EQ(mesh.updates, 1);
    ExpectNear(mesh.faceNormals[0], { 0, 0, 1 });
    ExpectNear(mesh.faceNormals[1], { 0, 1, 0 });
    // Area-weighted: both triangles have area 2.
    ExpectNear(mesh.vertexNormals[0], { 0, std::sqrt(0.5f), std::sqrt(0.5f) });
    ExpectNear(mesh.vertexNormals[2], { 0, 0, 1 });

    Mesh fromVectors;
    std::vector<uint32_t> indexVector { 0, 1, 2 };
    ASSERT_TRUE(fromVectors.InitFromVectors({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, std::move(indexVector)));
    EXPECT_EQ(fromVectors.triangleCount, 1u);
    EXPECT_TRUE(indexVector.empty()); // consumed
    ExpectNear(fromVectors.faceNormals[0], { 0, 0, 1 });
}

TEST(MeshTest, OutsideDataWithAnIndexOutOfRangeIsRefusedAndTheMeshKept)
{
    const Vector3 positions[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    const uint32_t good[] = { 0, 1, 2 };
    const uint32_t bad[] = { 0, 1, 3 };
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromArrays(3, positions, 1, good));
    EXPECT_FALSE(mesh.InitFromArrays(3, positions, 1, bad));
    EXPECT_FALSE(mesh.InitFromArrays(3, nullptr, 1, good));
    EXPECT_FALSE(mesh.InitFromVectors({ { 0, 0, 0 } }, { 0, 0, 0, 0 })); // not a multiple of 3
    EXPECT_FALSE(mesh.InitFromVectors({ { 0, 0, 0 } }, { 0, 0, 1 }));
    EXPECT_EQ(mesh.vertexCount, 3u);
    EXPECT_EQ(mesh.triangleCount, 1u);
    EXPECT_EQ(mesh.indices[2], 2u);
    EXPECT_TRUE(mesh.HasValidIndices());
}

TEST(MeshTest, DegenerateTrianglesAndUnusedVerticesGetFixedNormals)
{
    const Vector3 positions[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 5, 5, 5 } };
    const uint32_t indices[] = { 0, 1, 2, 1, 1, 0 };
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromArrays(4, positions, 2, indices));
    ExpectNear(mesh.faceNormals[1], { 0, 0, 1 });
    ExpectNear(mesh.vertexNormals[1], { 0, 0, 1 }); // unchanged by the repeated-index triangle
    EXPECT_EQ(mesh.vertexNormals[3], (Vector3 { 1, 0, 0 }));
}

TEST(MeshTest, EdgeTableOfOneTriangle)
{
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromVectors({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 }));
    mesh.BuildEdgeTable();
    ElementInfo e;
    ASSERT_TRUE(mesh.edgeTable.Find(0, 1, e));
    EXPECT_EQ(e.value, 0);
    ASSERT_TRUE(mesh.edgeTable.Find(1, 2, e));
    EXPECT_EQ(e.value, 1);
    ASSERT_TRUE(mesh.edgeTable.Find(0, 2, e));
    EXPECT_EQ(e.value, 2);
    EXPECT_EQ(mesh.triangleEdges, (Lists { { 0, 1, 2 } }));
    EXPECT_EQ(mesh.edgeTriangles, (Lists { { 0 }, { 0 }, { 0 } }));
    EXPECT_EQ(mesh.vertexTriangles, (Lists { { 0 }, { 0 }, { 0 } }));
}

TEST(MeshTest, EdgeTableOfTwoTrianglesSharingAnEdge)
{
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromVectors({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } }, { 0, 1, 2, 2, 1, 3 }));
    mesh.BuildEdgeTable();
    EXPECT_EQ(mesh.triangleEdges, (Lists { { 0, 1, 2 }, { 1, 3, 4 } }));
    EXPECT_EQ(mesh.edgeTriangles, (Lists { { 0 }, { 0, 1 }, { 0 }, { 1 }, { 1 } }));
    EXPECT_EQ(mesh.vertexTriangles, (Lists { { 0 }, { 0, 1 }, { 0, 1 }, { 1 } }));

    // A rebuild starts afresh.
    mesh.BuildEdgeTable();
    EXPECT_EQ(mesh.edgeTable.GetEntryCount(), 5u);
    EXPECT_EQ(mesh.edgeTriangles.size(), 5u);
}

TEST(MeshTest, EdgeTableSkipsThePairOfARepeatedIndex)
{
    Mesh mesh;
    std::vector<Vector3> points(7);
    ASSERT_TRUE(mesh.InitFromVectors(points, { 5, 5, 6 }));
    mesh.BuildEdgeTable();
    EXPECT_EQ(mesh.edgeTable.GetEntryCount(), 1u);
    EXPECT_EQ(mesh.triangleEdges, (Lists { { 0, 0, 0 } }));
    EXPECT_EQ(mesh.edgeTriangles, (Lists { { 0, 0 } })); // edges 1 and 2 are both {5, 6}
    EXPECT_EQ(mesh.vertexTriangles[5], (std::vector<int> { 0, 0 }));
    EXPECT_EQ(mesh.vertexTriangles[6], (std::vector<int> { 0 }));
}

TEST(MeshTest, PickingTakesTheNearestHitAndTheLowestIndexOnATie)
{
    Mesh empty;
    Vector3 hit { 3, 4, 5 };
    EXPECT_EQ(empty.PickTriangle({ 0, 0, 10 }, { 0, 0, -1 }, hit), kNoTriangle);
    EXPECT_EQ(hit.z, kNoResult);
    EXPECT_EQ(hit.x, 3.0f);
    EXPECT_EQ(hit.y, 4.0f);

    // Triangles 0 and 2 lie at z = 0, triangle 1 at z = 1.
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromVectors({ { 0, 0, 0 }, { 4, 0, 0 }, { 0, 4, 0 }, { 0, 0, 1 }, { 4, 0, 1 }, { 0, 4, 1 } },
                                     { 0, 1, 2, 3, 4, 5, 0, 1, 2 }));
    EXPECT_EQ(mesh.PickTriangle({ 1, 1, 10 }, { 0, 0, -1 }, hit), 1u);
    ExpectNear(hit, { 0.25f, 0.25f, 9 });
    EXPECT_EQ(mesh.PickTriangle({ 1, 1, 0.5f }, { 0, 0, -1 }, hit), 0u);
    ExpectNear(hit, { 0.25f, 0.25f, 0.5f });
    EXPECT_EQ(mesh.PickTriangle({ 1, 1, 0.5f }, { 1, 0, 0 }, hit), kNoTriangle);
}

TEST(MeshTest, DistanceToTriangleByRegion)
{
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromVectors({ { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 } }, { 0, 1, 2 }));
    struct Case
    {
        Vector3 x;
        float distance;
        float w0, w1;
    };
    const Case cases[] = {
        { { 0.5f, 0.5f, 3 }, 3, 0.25f, 0.25f }, // above the inside
        { { -1, -1, 0 }, std::sqrt(2.0f), 0, 0 }, // beyond corner 0
        { { -1, 1, 0 }, 1, 0, 0.5f }, // beside edge 0-2
        { { -1, 5, 0 }, std::sqrt(10.0f), 0, 1 }, // beyond corner 2
        { { 1, -2, 0 }, 2, 0.5f, 0 }, // beside edge 0-1
        { { 5, -1, 0 }, std::sqrt(10.0f), 1, 0 }, // beyond corner 1
        { { 2, 2, 0 }, std::sqrt(2.0f), 0.5f, 0.5f }, // beside edge 1-2
    };
    for (const Case& c : cases) {
        float w[2] = { -7, -7 };
        EXPECT_NEAR(mesh.DistanceToTriangle(0, c.x, w), c.distance, 1e-5f) << c.x.x << "," << c.x.y;
        EXPECT_NEAR(w[0], c.w0, 1e-5f) << c.x.x << "," << c.x.y;
        EXPECT_NEAR(w[1], c.w1, 1e-5f) << c.x.x << "," << c.x.y;
    }
}

TEST(MeshTest, DistanceToADegenerateTriangleIsTheLargestFloatWithWeightsUntouched)
{
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromVectors({ { 0, 0, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 0, 1, 2, 0, 2, 3 }));
    for (uint32_t triangle : { 0u, 1u }) {
        float w[2] = { -7, -7 };
        EXPECT_EQ(mesh.DistanceToTriangle(triangle, { 1, 1, 1 }, w), kNoResult);
        EXPECT_EQ(w[0], -7.0f);
        EXPECT_EQ(w[1], -7.0f);
    }
}

TEST(MeshTest, PlainMeshHooksAndNormalComponents)
{
    Mesh mesh;
    ASSERT_TRUE(mesh.InitFromVectors({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 }));
    const float weights[3] = { 0.5f, 0.25f, 0.25f };
    Vector3 out { 9, 9, 9 };
    mesh.GetVertexVelocity(1, out);
    EXPECT_EQ(out, Vector3 {});
    out = { 9, 9, 9 };
    mesh.GetReferencePointOnTriangle(out, 0, weights);
    EXPECT_EQ(out, Vector3 {});
    EXPECT_EQ(mesh.GetSkinOffset(), 0.0f);

    mesh.ProjectToTriangle(out, 0, weights, 2.0f);
    ExpectNear(out, { 0.25f, 0.25f, 2 });
    ExpectNear(mesh.GetPointFromBarycentric(0, weights), { 0.25f, 0.25f, 0 });

    Vector3 v = mesh.faceNormals[0];
    mesh.RemoveFaceNormalComponent(v, 0);
    EXPECT_EQ(v, Vector3 {});
    v = { 1, 2, 3 };
    mesh.RemoveVertexNormalComponent(v, 0);
    ExpectNear(v, { 1, 2, 0 });

    Vector3 n;
    TriangleNormal(n, { 0, 0, 0 }, { 2, 0, 0 }, { 0, 3, 0 });
    EXPECT_EQ(n, (Vector3 { 0, 0, 6 }));
}

namespace {

const char* const kTextTriangle = "VertexCount: 3\n0 0 0 1 0 0 \n0 1 0 \n\nTriangleCount: 1\n0 1 2 \n";

std::string BinaryTriangle()
{
    std::string bytes;
    Tessaly::Test::AppendU32(bytes, 3);
    const float xyz[] = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
    for (float v : xyz)
        Tessaly::Test::AppendF32(bytes, v);
    Tessaly::Test::AppendU32(bytes, 1);
    for (uint32_t i : { 0u, 1u, 2u })
        Tessaly::Test::AppendU32(bytes, i);
    return bytes;
}

} // namespace

TEST(MeshRecordTest, TextAndBinaryRecordsOfOneTriangleGiveTheSameMeshWithNormals)
{
    const struct
    {
        std::string bytes;
        int version;
        long consumed;
    } cases[] = { { kTextTriangle, 49, long(std::strlen(kTextTriangle)) }, { BinaryTriangle(), 50, 56 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Tessaly::Test::RecordFile f(c.bytes + "rest");
        Mesh mesh;
        mesh.meshFlag = true;
        ASSERT_TRUE(mesh.ReadFromFile(f.file, c.version));
        EXPECT_EQ(f.Position(), c.consumed);
        ASSERT_EQ(mesh.vertexCount, 3u);
        ASSERT_EQ(mesh.triangleCount, 1u);
        ExpectNear(mesh.positions[1], { 1, 0, 0 });
        ExpectNear(mesh.positions[2], { 0, 1, 0 });
        EXPECT_EQ(mesh.indices[2], 2u);
        ExpectNear(mesh.faceNormals[0], { 0, 0, 1 });
        ExpectNear(mesh.vertexNormals[0], { 0, 0, 1 });
        EXPECT_FALSE(mesh.meshFlag);
    }
}

namespace {

struct MeshRecord
{
    std::string bytes;
    int version;
};

std::vector<MeshRecord> DamagedMeshRecords()
{
    std::string hugeCount;
    Tessaly::Test::AppendU32(hugeCount, 0xFFFFFFF0u);
    std::string badIndex = BinaryTriangle();
    badIndex[badIndex.size() - 4] = 3;
    return {
        { BinaryTriangle().substr(0, 55), 50 },
        { BinaryTriangle().substr(0, 30), 50 },
        { hugeCount, 50 },
        { badIndex, 60 },
        { "VertexCount: 3\n0 0 0 1 0 0\n", 40 },
        { "VertexCount: -1\nTriangleCount: 0\n", 40 },
        { "VertexCount: 99999999\n0 0 0", 40 },
        { "VertexCount: 3\n0 0 0 1 0 0 0 1 0\nTriangleCount: 1\n0 1 3\n", 40 },
        { "VertexCount: 3\n0 0 0 1 0 0 0 1 0\nTriangleCount: 1\n0 -1 2\n", 40 },
        { "VertexCount: 3\n0 0 0 1,0 0 0 0 1 0\nTriangleCount: 1\n0 1 2\n", 40 },
        { "Vertices: 3\n", 40 },
    };
}

// A square of two triangles with its edge table and adjacency lists built.
void MakeSquareWithEdges(Mesh& mesh)
{
    const Vector3 points[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
    const uint32_t corners[] = { 0, 1, 2, 0, 2, 3 };
    ASSERT_TRUE(mesh.InitFromArrays(4, points, 2, corners));
    mesh.meshFlag = true;
    mesh.BuildEdgeTable();
}

void ExpectSquareWithEdges(const Mesh& mesh)
{
    ASSERT_EQ(mesh.vertexCount, 4u);
    ASSERT_EQ(mesh.triangleCount, 2u);
    ASSERT_TRUE(mesh.positions && mesh.indices && mesh.vertexNormals && mesh.faceNormals);
    ExpectNear(mesh.positions[2], { 1, 1, 0 });
    EXPECT_EQ(mesh.indices[5], 3u);
    ExpectNear(mesh.faceNormals[1], { 0, 0, 1 });
    EXPECT_TRUE(mesh.meshFlag);
    EXPECT_EQ(mesh.edgeTable.GetEntryCount(), 5u);
    EXPECT_EQ(mesh.edgeTriangles.size(), 5u);
    EXPECT_EQ(mesh.triangleEdges.size(), 2u);
    EXPECT_EQ(mesh.vertexTriangles, (Lists { { 0, 1 }, { 0 }, { 0, 1 }, { 1 } }));
}

} // namespace

TEST(MeshRecordTest, DamagedRecordsFailAndLeaveTheMeshEmpty)
{
    for (const auto& c : DamagedMeshRecords()) {
        SCOPED_TRACE(c.bytes);
        Tessaly::Test::RecordFile f(c.bytes);
        Mesh mesh;
        EXPECT_FALSE(mesh.ReadFromFile(f.file, c.version));
        EXPECT_EQ(mesh.vertexCount, 0u);
        EXPECT_EQ(mesh.triangleCount, 0u);
        EXPECT_FALSE(mesh.positions);
        EXPECT_FALSE(mesh.indices);
    }
}

TEST(MeshRecordTest, DamagedRecordsLeaveABuiltMeshAsItWas)
{
    for (const auto& c : DamagedMeshRecords()) {
        SCOPED_TRACE(c.bytes);
        Tessaly::Test::RecordFile f(c.bytes);
        Mesh mesh;
        MakeSquareWithEdges(mesh);
        EXPECT_FALSE(mesh.ReadFromFile(f.file, c.version));
        ExpectSquareWithEdges(mesh);
    }
}

TEST(MeshRecordTest, AReadMeshDropsTheEdgesOfTheOldOne)
{
    Tessaly::Test::RecordFile f(BinaryTriangle());
    Mesh mesh;
    MakeSquareWithEdges(mesh);
    ASSERT_TRUE(mesh.ReadFromFile(f.file, 60));
    EXPECT_EQ(mesh.triangleCount, 1u);
    EXPECT_EQ(mesh.edgeTable.GetEntryCount(), 0u);
    EXPECT_TRUE(mesh.edgeTriangles.empty());
    EXPECT_TRUE(mesh.triangleEdges.empty());
    EXPECT_TRUE(mesh.vertexTriangles.empty());
}
