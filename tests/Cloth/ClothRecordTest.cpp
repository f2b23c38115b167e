#include "Cloth/ClothController.h"

#include "Common/BinaryFile.h"
#include "Solver/DeforTessal.h"
#include "Support/GridMesh.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace Tessaly;

namespace {

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File FileWith(const std::function<void(FILE*)>& write)
{
    File file(std::tmpfile());
    write(file.get());
    std::rewind(file.get());
    return file;
}

File TextFile(const std::string& text)
{
    return FileWith([&](FILE* f) { std::fwrite(text.data(), 1, text.size(), f); });
}

void Fit(FILE* f, uint32_t count, const std::vector<float>& values)
{
    WriteValue(f, uint8_t(1));
    WriteU32(f, count);
    for (float v : values)
        WriteF32(f, v);
}

// The solver blocks of a one-triangle cloth in the binary form of the version (100 unless given).
void BinaryBlocks(FILE* f, uint32_t corner, int version = 100)
{
    WriteU32(f, 3);
    for (float v : { 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 7.f, 8.f, 9.f })
        WriteF32(f, v);
    WriteU32(f, 1);
    for (uint32_t c : { 0u, 1u, corner })
        WriteU32(f, c);
    for (int32_t state : { 12, 4, 0 }) {
        WriteI32(f, state);
        for (int i = 0; i < 3; ++i)
            WriteI32(f, 0);
    }
    for (int i = 0; i < 3 + 3; ++i)
        WriteI32(f, 0);
    for (int i = 0; i < 9; ++i)
        WriteF32(f, 1.f);
    WriteI32(f, 0);
    for (int i = 0; i < 4; ++i)
        WriteF32(f, 0.f);
    for (int i = 0; i < 3; ++i)
        WriteI32(f, 0);
    if (version >= 66)
        WriteF32(f, 0.03f);
    if (version >= 67)
        WriteF32(f, 0.8f);
    if (version >= 73)
        WriteF32(f, 0.f);
    WriteU32(f, 0);
    WriteU32(f, 1);
    for (int32_t v : { 0, 0, 1 })
        WriteI32(f, v);
    for (float v : { 1.f, 0.f, 10.f })
        WriteF32(f, v);
    WriteValue(f, uint8_t(0));
    WriteF32(f, 1.f);
    WriteF32(f, 0.8f);
    if (version >= 75)
        WriteValue(f, uint8_t(0));
}

const char* const kTextBlocks = "VertexCount: 3\n0 0 0 1 0 0 4 5 6 \nTriangleCount: 1\n0 1 2 \n"
                                "Constraint: 12 0 0 0 4 0 0 0 0 0 0 0 \n"
                                "DeforTessalVertex: 0 0 0 0 0 0 \n"
                                "DeforTessalEdge: 0 0 0 \n"
                                "DeforTessalTriangle: 1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 1 2 \n"
                                "BendingWingCount: 0\n"
                                "SpringCount: 1\nSeamSpringCount: 0\n0 0 1 1 0 10 0 1 0.8 \n";

// One 3 x 3 grid piece whose vertex 8 took cloth vertex 2 of the stored simulation.
class ClothRecordTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        piece = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
        Tessaly::Test::GiveGridMesh(*piece);
        piece->clothVertexIndices.assign(9, -1);
        piece->clothVertexIndices[8] = 2;
        items.patterns.push_back(piece.get());
    }
    void TearDown() override
    {
        cloth.reset();
        items.patterns.clear();
        PatternFixture::TearDown();
    }
    bool Read(FILE* file, int version, bool fit = false)
    {
        cloth = std::make_unique<ClothController>();
        bool cannotFit = false;
        const bool ok = cloth->ReadFromStream(file, version, items, {}, nullptr, ClothControllerDisplayState(), fit,
                                              cannotFit);
        lastCannotFit = cannotFit;
        return ok;
    }

    std::unique_ptr<Pattern> piece;
    ClothItems items;
    std::unique_ptr<ClothController> cloth;
    bool lastCannotFit = false;
};

} // namespace

TEST_F(ClothRecordTest, FitValuesReadByVersion)
{
    struct Case
    {
        int version;
        bool stored;
        std::vector<float> expected;
    };
    const Case cases[] = {
        { 80, true, { 15.f, 20.f, 25.f } },
        { 93, true, { 1.5f, 2.f, 2.5f } },
        { 64, false, {} },
        { 200, false, {} },
    };
    for (const Case& c : cases) {
        File file = FileWith([&](FILE* f) {
            if (c.version < 200)
                BinaryBlocks(f, 2, c.version);
            if (c.stored)
                Fit(f, 3, { 1.5f, 2.f, 2.5f });
            else if (c.version >= 65)
                WriteValue(f, uint8_t(0));
        });
        Tessaly::Test::MessageSpy spy;
        ASSERT_TRUE(Read(file.get(), c.version, true)) << c.version << " " << (spy.messages().isEmpty() ? QString() : spy.messages().front().text).toStdString();
        EXPECT_EQ(cloth->hasFitData, c.stored) << c.version;
        EXPECT_EQ(cloth->fitValues, c.expected) << c.version;
        // Every byte of the record was taken.
        EXPECT_EQ(std::fgetc(file.get()), EOF) << c.version;
        EXPECT_FALSE(cloth->IsBuilt()) << c.version;
    }
    // Without fit data nothing is reported.
    EXPECT_FALSE(lastCannotFit);
}

TEST_F(ClothRecordTest, OldSolverBlocksGiveThePiecesTheStoredPositions)
{
    struct Case
    {
        const char* name;
        int version;
        std::function<void(FILE*)> write;
        Vector3 expected;
    };
    const Case cases[] = {
        { "text", 40, [](FILE* f) { std::fputs(kTextBlocks, f); }, { 4, 5, 6 } },
        { "binary", 100, [](FILE* f) { BinaryBlocks(f, 2), WriteValue(f, uint8_t(0)); }, { 7, 8, 9 } },
    };
    for (const Case& c : cases) {
        Tessaly::Test::MessageSpy spy;
        File file = FileWith(c.write);
        ASSERT_TRUE(Read(file.get(), c.version)) << c.name;
        EXPECT_TRUE(spy.messages().isEmpty()) << c.name;
        EXPECT_EQ(piece->Mesh3D::positions[8], c.expected) << c.name;
        // A vertex without a stored index keeps its place.
        EXPECT_EQ(piece->Mesh3D::positions[0], Vector3 {}) << c.name;
        EXPECT_EQ(std::fgetc(file.get()), EOF) << c.name;
        piece->Mesh3D::positions[8] = { 20, 20, 0 };
    }
}

TEST_F(ClothRecordTest, DamagedRecordsFailWithTheLoadMessageAndChangeNothing)
{
    struct Case
    {
        const char* name;
        int version;
        std::function<void(FILE*)> write;
    };
    const Case cases[] = {
        { "truncated fit record", 200, [](FILE* f) { WriteValue(f, uint8_t(1)), WriteU32(f, 3), WriteF32(f, 1.f); } },
        { "endless fit record", 200, [](FILE* f) { Fit(f, 0xFFFFFFFFu, { 1.f, 2.f }); } },
        { "corner beyond the count", 100, [](FILE* f) { BinaryBlocks(f, 7), WriteValue(f, uint8_t(0)); } },
        { "text corner beyond the count", 40,
          [](FILE* f) { std::fputs("VertexCount: 3\n0 0 0 1 0 0 4 5 6 \nTriangleCount: 1\n0 1 9 \n", f); } },
        { "truncated text blocks", 40, [](FILE* f) { std::fputs(std::string(kTextBlocks).substr(0, 150).c_str(), f); } },
        { "endless wing count", 100,
          [](FILE* f) {
              File full = FileWith([](FILE* g) { BinaryBlocks(g, 2); });
              // Everything up to the wing count, then a count no file holds.
              std::string bytes(4096, '\0');
              bytes.resize(std::fread(bytes.data(), 1, bytes.size(), full.get()));
              const size_t wingCount = bytes.size() - 4 - 4 - 34;
              std::fwrite(bytes.data(), 1, wingCount, f);
              WriteU32(f, 0xFFFFFFFFu);
          } },
    };
    for (const Case& c : cases) {
        Tessaly::Test::MessageSpy spy;
        const std::vector<Vector3> before = piece->Mesh3D::positions;
        File file = FileWith(c.write);
        EXPECT_FALSE(Read(file.get(), c.version)) << c.name;
        ASSERT_EQ(spy.messages().size(), 1) << c.name;
        EXPECT_EQ(spy.messages().front().text, QStringLiteral("Failed to load. Corrupted file.")) << c.name;
        EXPECT_TRUE(cloth->patterns.empty()) << c.name;
        EXPECT_EQ(piece->Mesh3D::positions, before) << c.name;
        EXPECT_EQ(piece->clothController, nullptr) << c.name;
    }
}

TEST_F(ClothRecordTest, OldTextStatesKeepOnlyFixedVertices)
{
    DeforTessal solver;
    File file = TextFile(kTextBlocks);
    ASSERT_TRUE(solver.ReadText(file.get(), 40, {}, nullptr, 1));
    EXPECT_EQ(solver.vertexStates, (std::vector<int> { kVertexFixed, kVertexFree, kVertexFree }));
    ASSERT_EQ(solver.springCount, 1);
    EXPECT_FLOAT_EQ(solver.springs[0].restLength, 10.f);
    EXPECT_EQ(solver.solverTriangles[0].edgeSprings[2], 2);
}
