#include "PatternEditor/Mesh2D.h"

#include "Common/Vector.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// Little-endian record bytes built by hand, handed out as an open temporary file.
class RecordBytes
{
public:
    RecordBytes& U32(uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * k)));
        return *this;
    }
    RecordBytes& F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    RecordBytes& Zeros(size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    FILE* Open() const
    {
        FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        return file;
    }
    std::vector<unsigned char> bytes;
};

void SetMesh(Mesh2D& mesh, std::vector<Vector2> positions, std::vector<uint32_t> triangles)
{
    mesh.Clear();
    mesh.Reset();
    mesh.vertexCount = static_cast<uint32_t>(positions.size());
    mesh.positions = std::move(positions);
    mesh.triangleCount = static_cast<uint32_t>(triangles.size() / 3);
    mesh.triangles = std::move(triangles);
}

// Two triangles over the unit square, sharing the diagonal (0,0)-(1,1).
void UnitSquare(Mesh2D& mesh)
{
    SetMesh(mesh, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, { 0, 1, 2, 0, 2, 3 });
}

float SignedArea(const Mesh2D& mesh, uint32_t t)
{
    const Vector2& a = mesh.positions[mesh.triangles[3 * t]];
    const Vector2& b = mesh.positions[mesh.triangles[3 * t + 1]];
    const Vector2& c = mesh.positions[mesh.triangles[3 * t + 2]];
    return Cross(b - a, c - a);
}

TEST(Mesh2DTest, WeldMergesOnlyCoincidentVerticesOfOneCell)
{
    struct Case
    {
        const char* what;
        Vector2 a, b;
        bool withUV;
        Vector2 uvB;
        bool merged;
    };
    // The grid origin is the smallest x, so 0.02 +- 3e-6 straddles a cell border of 0.01.
    const Case cases[] = {
        { "same cell", { 0.015f, 0 }, { 0.015f + 5e-6f, 0 }, false, {}, true },
        { "neighbouring cells", { 0.02f - 3e-6f, 0 }, { 0.02f + 2e-6f, 0 }, false, {}, false },
        { "texture coordinates apart", { 0.015f, 0 }, { 0.015f, 0 }, true, { 0.5f, 0 }, false },
        { "texture coordinates equal", { 0.015f, 0 }, { 0.015f, 0 }, true, { 0, 0 }, true },
    };
    for (const Case& c : cases) {
        Mesh2D mesh;
        // Four triangles give a grid of seven cells.
        SetMesh(mesh, { { 0, 0 }, c.a, c.b, { 1, 1 } }, { 0, 1, 3, 0, 2, 3, 1, 2, 3, 0, 1, 2 });
        if (c.withUV)
            mesh.textureCoordinates = { {}, {}, c.uvB, {} };
        mesh.vertexRecords.resize(4);
        for (uint32_t i = 0; i < 4; ++i)
            mesh.vertexRecords[i].values[0] = 100 + i;
        ASSERT_TRUE(mesh.WeldVertices()) << c.what;
        EXPECT_EQ(mesh.vertexCount, c.merged ? 3u : 4u) << c.what;
        EXPECT_EQ(mesh.triangleCount, 4u) << c.what;
        EXPECT_TRUE(mesh.IsConsistent()) << c.what;
        if (c.merged) {
            // Both old vertices point at the merged one, which carries the higher old index's values.
            EXPECT_EQ(mesh.triangles[1], mesh.triangles[4]) << c.what;
            EXPECT_EQ(mesh.vertexRecords[mesh.triangles[1]].values[0], 102u) << c.what;
            EXPECT_EQ(mesh.positions[mesh.triangles[1]], c.b) << c.what;
            EXPECT_EQ(mesh.triangles[11], 1u) << c.what;
        }
    }
}

TEST(Mesh2DTest, WeldWithoutRecordsForEveryVertexChangesNothing)
{
    Mesh2D mesh;
    SetMesh(mesh, { { 0, 0 }, { 0, 0 }, { 1, 1 } }, { 0, 1, 2 });
    EXPECT_FALSE(mesh.WeldVertices());
    EXPECT_EQ(mesh.vertexCount, 3u);
}

TEST(Mesh2DTest, LocatePointPrefersTheHintAndSearchesTheGridOtherwise)
{
    Mesh2D mesh;
    UnitSquare(mesh);
    mesh.BuildPointLocation(mesh.positions);
    float w[3] = { 7, 7, 7 };

    // On the shared diagonal the hinted triangle wins, whichever of the two it is.
    for (int32_t hint : { 0, 1 }) {
        int32_t t = hint;
        mesh.LocatePoint({ 0.5f, 0.5f }, t, w);
        EXPECT_EQ(t, hint);
    }
    // A smallest weight of -0.005 still counts as inside the hinted triangle.
    int32_t t = 0;
    mesh.LocatePoint({ 0.5f, 0.505f }, t, w);
    EXPECT_EQ(t, 0);
    EXPECT_NEAR(w[1], -0.005f, 1e-5f);
    // -0.02 does not: the grid finds the other triangle.
    t = 0;
    mesh.LocatePoint({ 0.5f, 0.52f }, t, w);
    EXPECT_EQ(t, 1);
    EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-5f);
    // Outside the mesh nothing is found.
    t = 0;
    mesh.LocatePoint({ 3, 3 }, t, w);
    EXPECT_EQ(t, -1);
}

TEST(Mesh2DTest, LocatePointWithoutGridOrWithOutOfRangeHintLeavesWeightsAlone)
{
    Mesh2D mesh;
    UnitSquare(mesh);
    for (int32_t hint : { 1, 9, -4 }) {
        float w[3] = { 7, 7, 7 };
        int32_t t = hint;
        mesh.LocatePoint({ 0.9f, 0.1f }, t, w);
        EXPECT_EQ(t, -1) << hint;
        EXPECT_EQ(w[0], 7.0f) << hint;
    }
    Mesh2D empty;
    float w[3] = { 7, 7, 7 };
    int32_t t = 0;
    empty.LocatePoint({ 0, 0 }, t, w);
    EXPECT_EQ(t, -1);
}

TEST(Mesh2DTest, RefreshedBoxesFollowMovedVertices)
{
    Mesh2D mesh;
    UnitSquare(mesh);
    mesh.BuildPointLocation(mesh.positions);
    EXPECT_FLOAT_EQ(mesh.triangleBoxes[0].minX, -0.1f);
    EXPECT_FLOAT_EQ(mesh.triangleBoxes[0].maxY, 1.1f);
    for (Vector2& p : mesh.positions)
        p += Vector2 { 5, 0 };
    mesh.RefreshTriangleBoxes(mesh.positions);
    EXPECT_FLOAT_EQ(mesh.triangleGrid.origin[0], 4.9f);
    float w[3];
    int32_t t = -1;
    mesh.LocatePoint({ 5.9f, 0.1f }, t, w);
    EXPECT_EQ(t, 0);
}

TEST(Mesh2DTest, CopiesMoveOrMirrorAndKeepTheWinding)
{
    Mesh2D source;
    SetMesh(source, { { 1, 0 }, { 3, 0 }, { 1, 2 } }, { 0, 1, 2 });
    ASSERT_GT(SignedArea(source, 0), 0.0f);

    Mesh2D moved;
    moved.CopyFrom(source, { 10, 1 }, {}, false);
    EXPECT_EQ(moved.positions[1], (Vector2 { 13, 1 }));
    EXPECT_EQ(moved.triangles, source.triangles);

    Mesh2D mirrored;
    mirrored.CopyFrom(source, { 0, 1 }, { 1, 0 }, true);
    EXPECT_EQ(mirrored.positions[1], (Vector2 { -1, 1 }));
    EXPECT_EQ(mirrored.triangles, (std::vector<uint32_t> { 0, 2, 1 }));
    EXPECT_GT(SignedArea(mirrored, 0), 0.0f);
}

TEST(Mesh2DTest, RecordRoundTripsAndWritesZeroTextureCoordinatesWhenThereAreNone)
{
    Mesh2D mesh;
    UnitSquare(mesh);
    mesh.quadCount = 1;
    mesh.quads = { 0, 1, 2, 3 };
    FILE* file = std::tmpfile();
    ASSERT_TRUE(mesh.Write(file));
    EXPECT_EQ(std::ftell(file), long(4 + 4 + 24 + 4 + 16 + 32 + 32));
    std::rewind(file);
    Mesh2D read;
    ASSERT_TRUE(read.Read(file, 300));
    std::fclose(file);
    EXPECT_EQ(read.positions, mesh.positions);
    EXPECT_EQ(read.triangles, mesh.triangles);
    EXPECT_EQ(read.quads, mesh.quads);
    EXPECT_TRUE(read.isQuadMesh);
    EXPECT_EQ(read.quadEdges, (std::vector<int32_t> { 0, 1, 1, 2, 2, 3, 3, 0 }));
    ASSERT_EQ(read.textureCoordinates.size(), 4u);
    for (const Vector2& uv : read.textureCoordinates)
        EXPECT_EQ(uv, (Vector2 {}));
}

TEST(Mesh2DTest, OlderRecordLayoutsAreRead)
{
    // Version 57 counts indices: 36 means 12 triangles. Version 226 keeps a 32-byte block before
    // the positions; neither has quad fields.
    RecordBytes old;
    old.U32(3).U32(36);
    for (int t = 0; t < 12; ++t)
        old.U32(0).U32(1).U32(2);
    old.Zeros(24).Zeros(32).F32(0).F32(0).F32(1).F32(0).F32(0).F32(1);
    FILE* file = old.Open();
    Mesh2D mesh;
    mesh.isQuadMesh = true;
    ASSERT_TRUE(mesh.Read(file, 57));
    std::fclose(file);
    EXPECT_EQ(mesh.triangleCount, 12u);
    EXPECT_EQ(mesh.positions[2], (Vector2 { 0, 1 }));
    EXPECT_TRUE(mesh.isQuadMesh);

    // Version 238: no quad fields, no legacy block.
    RecordBytes v238;
    v238.U32(3).U32(1).U32(0).U32(1).U32(2).Zeros(24).F32(0).F32(0).F32(2).F32(0).F32(0).F32(2);
    file = v238.Open();
    ASSERT_TRUE(mesh.Read(file, 238));
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
    EXPECT_EQ(mesh.positions[1], (Vector2 { 2, 0 }));
}

TEST(Mesh2DTest, TriangleShapedQuadGivesRepeatedEdgeAndATriangle)
{
    RecordBytes bytes;
    bytes.U32(8).U32(0).U32(1).U32(5).U32(6).U32(7).U32(7).Zeros(64 + 64);
    FILE* file = bytes.Open();
    Mesh2D mesh;
    ASSERT_TRUE(mesh.Read(file, 239));
    std::fclose(file);
    EXPECT_EQ(mesh.quadEdges, (std::vector<int32_t> { 5, 6, 6, 7, 7, 5, 7, 5 }));
    EXPECT_EQ(mesh.quadTriangleCount, 1u);
    EXPECT_EQ(mesh.quadTriangles, (std::vector<int32_t> { 5, 6, 7 }));
}

TEST(Mesh2DTest, DamagedRecordFailsWithoutChangingTheMesh)
{
    const auto good = [] {
        RecordBytes b;
        b.U32(3).U32(1).U32(0).U32(1).U32(2).U32(0).Zeros(24).F32(0).F32(0).F32(1).F32(0).F32(0).F32(1);
        return b;
    };
    RecordBytes truncated = good();
    truncated.bytes.resize(truncated.bytes.size() - 3);
    RecordBytes badIndex = good();
    badIndex.bytes[16] = 3; // third corner of the triangle
    RecordBytes hugeCount;
    hugeCount.U32(0xFFFFFFF0u).U32(0xFFFFFFF0u).Zeros(16);
    RecordBytes badQuad = good();
    badQuad.bytes[20] = 1; // one quad, but its indices are the texture bytes
    RecordBytes oldCount;
    oldCount.U32(3).U32(4).Zeros(40);
    struct Case
    {
        const char* what;
        const RecordBytes& bytes;
        int version;
    };
    const Case cases[] = { { "truncated", truncated, 300 },
                           { "index out of range", badIndex, 300 },
                           { "count beyond the file", hugeCount, 300 },
                           { "quad beyond the vertices", badQuad, 300 },
                           { "index count not a multiple of three", oldCount, 50 } };
    for (const Case& c : cases) {
        Mesh2D mesh;
        UnitSquare(mesh);
        FILE* file = c.bytes.Open();
        EXPECT_FALSE(mesh.Read(file, c.version)) << c.what;
        std::fclose(file);
        EXPECT_EQ(mesh.vertexCount, 4u) << c.what;
        EXPECT_EQ(mesh.triangleCount, 2u) << c.what;
        EXPECT_TRUE(mesh.IsConsistent()) << c.what;
    }
}

} // namespace
