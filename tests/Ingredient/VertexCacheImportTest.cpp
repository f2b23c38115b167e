// Vertex caches: the Maya cache, ".pc2" and ".mdd" become one animation of keyed positions on the
// target mesh; short files keep what they hold, bad descriptions and counts are reported.

#include "Ingredient/VertexCacheImport.h"

#include "Ingredient/Animation.h"
#include "Solver/InteractiveMesh.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

class Bytes
{
public:
    Bytes& raw(const char* text, size_t n)
    {
        data.append(text, qsizetype(n));
        return *this;
    }
    Bytes& tag(const char* text) { return raw(text, 4); }
    Bytes& i32(int32_t v, bool big)
    {
        uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        return word(u, big);
    }
    Bytes& f32(float v, bool big)
    {
        uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        return word(u, big);
    }
    QByteArray data;

private:
    Bytes& word(uint32_t u, bool big)
    {
        for (int i = 0; i < 4; ++i)
            data.append(char(big ? (u >> (24 - 8 * i)) : (u >> (8 * i))));
        return *this;
    }
};

class VertexCacheImportTest : public Tessaly::Test::LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        const Vector3 points[3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
        const uint32_t corners[3] = { 0, 1, 2 };
        mesh.Build(3, points, 1, corners, 1);
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    DeformableBodyAnimation* imported() const
    {
        const auto& instances = library.animationController.instances;
        return instances.empty() ? nullptr : dynamic_cast<DeformableBodyAnimation*>(instances.back().animation);
    }
    // Point i of frame f is (f, i, 10 f + i).
    static void frame(Bytes& out, int f, int points, bool big)
    {
        for (int i = 0; i < points; ++i)
            out.f32(float(f), big).f32(float(i), big).f32(float(10 * f + i), big);
    }
    QString lastMessage() const { return spy.messages().isEmpty() ? QString() : spy.messages().back().text; }

    QTemporaryDir dir;
    InteractiveMesh mesh;
    Tessaly::Test::MessageSpy spy;
    ModelParameter parameters;
};

TEST_F(VertexCacheImportTest, APointCacheMapsItsPointsAndKeepsOnlyWholeSamples)
{
    Bytes pc2;
    pc2.raw("POINTCACHE2\0", 12).i32(1, false).i32(3, false).f32(2.0f, false).f32(1.0f, false).i32(3, false);
    frame(pc2, 0, 3, false);
    frame(pc2, 1, 3, false);
    pc2.f32(9.0f, false); // the third sample is cut short
    parameters.scale = 2.0f;
    parameters.sourceAxis[1] = 2;
    parameters.sourceAxis[2] = 1;
    parameters.negate[0] = true;
    ImportPointCache(write("a.pc2", pc2.data), &mesh, parameters, 0.0f);
    DeformableBodyAnimation* animation = imported();
    ASSERT_NE(animation, nullptr) << lastMessage().toStdString();
    EXPECT_EQ(animation->name, QStringLiteral("a.pc2"));
    ASSERT_EQ(animation->keyFrames.size(), 2u);
    EXPECT_FLOAT_EQ(animation->keyTimes[0], 2.0f * 0.03333333f) << "0 frames per second plays at 30";
    const Vector3 p = animation->keyFrames[1][2];
    EXPECT_FLOAT_EQ(p.x, -2.0f);
    EXPECT_FLOAT_EQ(p.y, 24.0f);
    EXPECT_FLOAT_EQ(p.z, 4.0f);
    EXPECT_EQ(library.lastCacheImport.shapeName, QStringLiteral("PLZ"));
    // Playing the second key puts its points on the mesh.
    animation->Apply(1.0f, 0.0f, nullptr);
    EXPECT_FLOAT_EQ(mesh.GetVertex(2).y, 24.0f);
}

TEST_F(VertexCacheImportTest, MddDropsItsRestFrameNegatesZAndPlaysWhatAShortFileHolds)
{
    Bytes mdd;
    mdd.i32(2, true).i32(3, true).f32(0.0f, true).f32(0.5f, true);
    frame(mdd, 7, 3, true); // the rest pose
    frame(mdd, 1, 3, true);
    frame(mdd, 2, 3, true);
    ImportMddCache(write("rest.mdd", mdd.data), &mesh, parameters, 2.0f, true);
    ASSERT_NE(imported(), nullptr);
    ASSERT_EQ(imported()->keyFrames.size(), 2u);
    EXPECT_FLOAT_EQ(imported()->keyFrames[0][0].x, 1.0f);
    EXPECT_FLOAT_EQ(imported()->keyFrames[0][1].z, -11.0f);
    EXPECT_FLOAT_EQ(imported()->keyTimes[1], 1.0f);

    // Without the option the rest pose is the first frame; a short file keeps min(times, frames).
    Bytes shortMdd;
    shortMdd.i32(3, true).i32(3, true).f32(0.0f, true).f32(0.5f, true).f32(1.0f, true);
    frame(shortMdd, 7, 3, true);
    frame(shortMdd, 1, 3, true);
    shortMdd.f32(1.0f, true);
    ImportMddCache(write("short.mdd", shortMdd.data), &mesh, parameters, 1.0f, false);
    ASSERT_EQ(library.animationController.instances.size(), 2u);
    EXPECT_EQ(imported()->keyFrames.size(), 2u);
    EXPECT_EQ(imported()->keyTimes.size(), 2u);
    EXPECT_FLOAT_EQ(imported()->keyFrames[0][0].x, 7.0f);
}

TEST_F(VertexCacheImportTest, ADifferentPointCountOrAMissingFileAddsNothing)
{
    Bytes pc2;
    pc2.raw("POINTCACHE2\0", 12).i32(1, false).i32(4, false).f32(0.0f, false).f32(1.0f, false).i32(1, false);
    frame(pc2, 0, 4, false);
    ImportPointCache(write("four.pc2", pc2.data), &mesh, parameters, 30.0f);
    EXPECT_EQ(imported(), nullptr);
    EXPECT_EQ(lastMessage(), QStringLiteral("Failed to load file. Difference in vertex count. Please check if the "
                                            "vertex counts of Object and Vertex Cache are same."));
    EXPECT_EQ(library.currentFiles[CurrentAnimationFile].path, dir.filePath(QStringLiteral("four.pc2")));

    spy.clear();
    ImportMddCache(dir.filePath(QStringLiteral("missing.mdd")), &mesh, parameters, 1.0f, false);
    EXPECT_EQ(lastMessage(), QStringLiteral("Failed to load file."));
    ImportMddCache(dir.filePath(QStringLiteral("missing.mdd")), nullptr, parameters, 1.0f, false);
    EXPECT_EQ(spy.messages().size(), 1) << "nothing at all without a target";
}

class MayaCacheTest : public VertexCacheImportTest
{
protected:
    QString writeCache(const QByteArray& range, const QByteArray& ticks, const std::vector<int32_t>& frameTicks)
    {
        write("cache.xml", "<?xml version=\"1.0\"?><Autodesk_Cache_File><cacheType Type=\"OneFile\"/><time Range=\"" + range
                               + "\"/><cacheTimePerFrame TimePerFrame=\"" + ticks + "\"/></Autodesk_Cache_File>");
        Bytes mc;
        mc.tag("FOR4").i32(40, true).tag("CACH").tag("VRSN").i32(4, true).raw("0.1\0", 4);
        mc.tag("STIM").i32(4, true).i32(0, true).tag("ETIM").i32(4, true).i32(0, true);
        for (size_t f = 0; f < frameTicks.size(); ++f) {
            mc.tag("FOR4").i32(100, true).tag("MYCH").tag("TIME").i32(4, true).i32(frameTicks[f], true);
            mc.tag("CHNM").i32(5, true).raw("skin\0\0\0\0", 8).tag("SIZE").i32(4, true).i32(3, true);
            mc.tag("FVCA").i32(36, true);
            frame(mc, int(f), 3, true);
        }
        return write("cache.mc", mc.data);
    }
};

TEST_F(MayaCacheTest, ANegativeRangeShiftedByYesReadsItsFrames)
{
    spy.setAnswer(0);
    ImportMayaCache(writeCache("-100-200", "250", { -100, 150, 400 }), &mesh, parameters, 1.0f);
    ASSERT_NE(imported(), nullptr) << lastMessage().toStdString();
    ASSERT_EQ(imported()->keyFrames.size(), 2u) << "frames 0 and 1 of the shifted range 0 to 300";
    EXPECT_FLOAT_EQ(imported()->keyTimes[0], 0.0f);
    EXPECT_FLOAT_EQ(imported()->keyTimes[1], 1.0f / 24.0f);

    // NO ends the import.
    spy.setAnswer(1);
    ImportMayaCache(writeCache("-100-200", "250", { -100, 150 }), &mesh, parameters, 1.0f);
    EXPECT_EQ(library.animationController.instances.size(), 1u);
}

TEST_F(MayaCacheTest, BadDescriptionsAreRefusedAndTheDataStopsAtTheFileEnd)
{
    for (const QByteArray& ticks : { QByteArray("0"), QByteArray("x") }) {
        spy.clear();
        ImportMayaCache(writeCache("0-500", ticks, { 0 }), &mesh, parameters, 1.0f);
        EXPECT_EQ(lastMessage(), QStringLiteral("Failed to load XML file. The input data is invalid."));
    }
    ImportMayaCache(writeCache("a-b-c", "250", { 0 }), &mesh, parameters, 1.0f);
    EXPECT_EQ(lastMessage(), QStringLiteral("Failed to load XML file. The input data is invalid."));
    EXPECT_TRUE(library.animationController.instances.empty());

    spy.clear();
    ImportMayaCache(writeCache("0-0", "250", { 0 }), &mesh, parameters, 1.0f);
    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_EQ(spy.messages().front().text, QStringLiteral("Failed to load cache data. The start and end times are the same."));
    ASSERT_NE(imported(), nullptr);
    EXPECT_EQ(imported()->keyFrames.size(), 1u);

    ImportMayaCache(writeCache("0-2500", "250", { 0, 250 }), &mesh, parameters, 1.0f);
    EXPECT_EQ(imported()->keyFrames.size(), 2u) << "the description promised eleven frames";
}

} // namespace
} // namespace Tessaly
