#include "PatternEditor/CurvedPattern.h"

#include "Common/GarmentFileVersion.h"
#include "Support/PatternFixture.h"

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using File = std::unique_ptr<FILE, decltype(&std::fclose)>;

class CurvedPatternRecordTest : public Tessaly::Test::PatternFixture
{
protected:
    static void GiveCap(CurvedPattern& cap)
    {
        GiveSquareMesh(cap);
        cap.Mesh3D::positions = { { 0, 0, 0 }, { 10, 0, 1 }, { 10, 10, 2 }, { 0, 10, 3 } };
        cap.Mesh3D::vertexCount = 4;
        cap.Mesh3D::indices = { 0, 1, 2, 0, 2, 3 };
        cap.Mesh3D::triangleCount = 2;
        cap.mesh3DFlag = false;
        cap.auxValues = { 7, 9 };
    }

    std::string Written(CurvedPattern& cap)
    {
        File file(std::tmpfile(), &std::fclose);
        EXPECT_TRUE(cap.Save(file.get()));
        const long size = std::ftell(file.get());
        std::rewind(file.get());
        std::string bytes(size_t(size), '\0');
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
        return bytes;
    }

    bool Load(CurvedPattern& target, const std::string& bytes)
    {
        File file(std::tmpfile(), &std::fclose);
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
        std::rewind(file.get());
        std::vector<Fabric*> fabrics { fabric };
        return target.Load(file.get(), kGarmentFileVersion, QString(), 0, false, fabrics, 0, 0, 0, 0, false);
    }
};

TEST_F(CurvedPatternRecordTest, ARecordReadsBackItsMeshAndATruncatedOneFailsLeavingTheMeshAsItWas)
{
    CurvedPattern cap;
    GiveCap(cap);
    const std::string bytes = Written(cap);
    ASSERT_GT(bytes.size(), 40u);

    CurvedPattern read;
    ASSERT_TRUE(Load(read, bytes));
    EXPECT_EQ(read.Mesh3D::indices, cap.Mesh3D::indices);
    EXPECT_EQ(read.Mesh3D::vertexCount, 4u);
    EXPECT_EQ(read.auxValues, cap.auxValues);
    EXPECT_FALSE(read.mesh3DFlag);
    ASSERT_EQ(read.Mesh3D::positions.size(), 4u);
    EXPECT_EQ(read.Mesh3D::positions[3].z, 3.0f);

    for (size_t cut :
         { size_t(0), size_t(4), size_t(10), size_t(33), size_t(40), bytes.size() / 2, bytes.size() - 1 }) {
        SCOPED_TRACE(cut);
        CurvedPattern target;
        GiveCap(target);
        target.auxValues = { 1 };
        EXPECT_FALSE(Load(target, bytes.substr(0, cut)));
        EXPECT_EQ(target.Mesh3D::indices, cap.Mesh3D::indices);
        EXPECT_EQ(target.auxValues, std::vector<uint32_t> { 1 });
        EXPECT_EQ(target.Mesh3D::positions.size(), 4u);
        EXPECT_EQ(target.Mesh3D::vertexCount, 4u);
    }
}

TEST_F(CurvedPatternRecordTest, ACornerBeyondTheVertexCountFailsTheRecord)
{
    CurvedPattern cap;
    GiveCap(cap);
    std::string bytes = Written(cap);
    // The third corner index of the first triangle sits after the two counts and two corners.
    bytes[8 + 8] = char(200);
    CurvedPattern target;
    GiveCap(target);
    EXPECT_FALSE(Load(target, bytes));
    EXPECT_EQ(target.Mesh3D::indices, cap.Mesh3D::indices);
}

} // namespace
