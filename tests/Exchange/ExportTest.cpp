// The 3D exports: OBJ and MTL (read back through our reader and Assimp), the vertex caches' bytes
// and the FBX file read back through Assimp.

#include "Exchange/FBXWriter.h"
#include "Exchange/ObjExport.h"
#include "Exchange/ObjLoader.h"
#include "Exchange/ObjMetaData.h"
#include "PatternEditor/Fabric.h"
#include "Exchange/VertexCacheWriter.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Material.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"
#include "Support/TestFiles.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <memory>

namespace Tessaly {
namespace {

using Test::MessageSpy;
using Test::readAll;

// A square of two triangles with normals and texture coordinates, at height z.
ExportShape square(const QString& name, Material* material, float z, bool pattern)
{
    ExportShape shape;
    shape.name = name;
    shape.pattern = pattern;
    shape.skin = !pattern;
    shape.positions = { { 0, 0, z }, { 10, 0, z }, { 10, 10, z }, { 0, 10, z } };
    shape.normals = { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } };
    shape.texCoords = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    ExportFaceGroup group;
    group.material = material;
    group.corners = { 0, 1, 2, 0, 2, 3 };
    shape.groups.push_back(group);
    return shape;
}

struct Counts
{
    std::size_t vertices = 0, faces = 0, meshes = 0;
};

Counts assimpCounts(const QString& path)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.toStdString(), 0);
    Counts counts;
    if (!scene)
        return counts;
    counts.meshes = scene->mNumMeshes;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        counts.vertices += scene->mMeshes[i]->mNumVertices;
        counts.faces += scene->mMeshes[i]->mNumFaces;
    }
    return counts;
}

TEST(ObjExport, WindingFollowsTheAxisChoiceAndInversions)
{
    Material material;
    const std::vector<ExportShape> shapes { square("A", &material, 0.0f, true) };
    struct Case
    {
        int ax, ay, az;
        bool ix, iy, iz;
        const char* firstFace;
    };
    const Case cases[] = {
        { 0, 1, 2, false, false, false, "f 1/1/1 2/2/2 3/3/3" },
        { 1, 0, 2, false, false, false, "f 3/3/3 2/2/2 1/1/1" },
        { 0, 1, 2, true, false, false, "f 3/3/3 2/2/2 1/1/1" },
        { 1, 0, 2, true, false, false, "f 1/1/1 2/2/2 3/3/3" },
    };
    for (const Case& c : cases) {
        ExportOptions options;
        options.axisX = c.ax;
        options.axisY = c.ay;
        options.axisZ = c.az;
        options.invertX = c.ix;
        options.invertY = c.iy;
        options.invertZ = c.iz;
        const QByteArray text = ObjFileText("coat.mtl", shapes, options);
        EXPECT_TRUE(text.contains(QByteArray(c.firstFace) + "\n")) << c.firstFace << "\n" << text.constData();
    }
}

TEST(ObjExport, LayoutsDescribeTheSameSurfaces)
{
    MessageSpy spy;
    Material red, blue;
    red.name = "Red";
    blue.name = "Blue";
    const std::vector<ExportShape> shapes { square("Front", &red, 0.0f, true), square("Body", &blue, 5.0f, false) };
    ExportOptions perShape;
    ExportOptions separated;
    separated.weldMode = WeldNoneSeparated;
    separated.scale = 2.0f;
    const QByteArray a = ObjFileText("coat.mtl", shapes, perShape);
    const QByteArray b = ObjFileText("coat.mtl", shapes, separated);
    EXPECT_TRUE(a.startsWith("# OBJ Exporter v1.2"));
    EXPECT_LT(a.indexOf("f "), a.lastIndexOf("v ")) << "per shape: the second shape's v lines follow faces";
    EXPECT_GT(b.indexOf("f "), b.lastIndexOf("v ")) << "separated: every v line first";
    for (const QByteArray& text : { a, b }) {
        ObjLoader loader(QString(), 1.0f, false, false, 0, 1, 2, false, false, false, false);
        ASSERT_TRUE(loader.LoadText(text.constData(), text.constData() + text.size(), QString()));
        EXPECT_EQ(loader.positions.size(), 8u);
        EXPECT_EQ(loader.CountFaces(false), 4u);
        ASSERT_EQ(loader.meshes.size(), 2u);
        EXPECT_EQ(loader.meshes[1].positionIndices, std::vector<int>({ 4, 5, 6, 4, 6, 7 }));
        EXPECT_EQ(loader.meshes[1].materialName, QStringLiteral("Blue"));
    }
    EXPECT_TRUE(b.contains("v 20.000000 20.000000 10.000000\n"));
    // A degenerate triangle is left out.
    std::vector<ExportShape> degenerate { square("D", &red, 0.0f, true) };
    degenerate[0].groups[0].corners = { 0, 1, 1, 0, 1, 2 };
    EXPECT_EQ(ObjFileText("m.mtl", degenerate, perShape).count("\nf "), 1);
}

TEST(ObjExport, FramePathsAndColourwayLibraries)
{
    EXPECT_EQ(ObjSequenceFramePath("/x/coat.obj", 0), QStringLiteral("/x/coat_0000001.obj"));
    EXPECT_EQ(ObjSequenceFramePath("/x/coat.obj", 9), QStringLiteral("/x/coat_0000010.obj"));
    EXPECT_EQ(ObjSequenceFramePath("/x/coat.obj", 12345678), QStringLiteral("/x/coat_12345679.obj"));
    EXPECT_EQ(MtlColorwayPath("/x/coat.v2.mtl", 2), QStringLiteral("/x/coat_2.mtl"));
}

// ---- the main frame's exports over real scene shapes ----

class FakeAnimation : public DeformableBodyAnimation
{
public:
    void Apply(float localTime, float, bool*) override
    {
        applied.push_back(localTime);
        for (uint32_t i = 0; target && i < target->GetCurrentVertexCount(); ++i)
            target->GetCurrentVertices()[3 * i + 2] = localTime;
    }
    std::vector<float> applied;
    Shape* target = nullptr;
};

class MainFrameExportTest : public Test::LibraryFixture
{
protected:
    MatShape* makeShape(const QString& name, float z)
    {
        auto* shape = new Shape;
        shape->sources.push_back(new Source(3, 4, new float[12] { 0, 0, z, 10, 0, z, 10, 10, z, 0, 10, z }));
        shape->sources.push_back(new Source(3, 4, new float[12] { 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1 }));
        shape->sources.push_back(new Source(2, 4, new float[8] { 0, 0, 1, 0, 1, 1, 0, 1 }));
        shape->SetPositionSource(0);
        shape->SetNormalSource(1);
        const uint32_t corners[6] = { 0, 1, 2, 0, 2, 3 };
        shape->meshes.push_back(new IndexedMesh(shape, 4, 6, corners, true));
        library.shapeList.push_back(shape);
        auto* material = new Material;
        material->name = name + "_Fabric";
        materials.emplace_back(material);
        std::vector<Material*> list { material };
        auto* matShape = new MatShape(shape, &list, nullptr);
        matShape->name = name;
        library.renderShapeList.push_back(matShape);
        return matShape;
    }

    QTemporaryDir dir;
    MessageSpy spy;
    MainFrameBase frame;
    std::vector<std::unique_ptr<Material>> materials;
};

TEST_F(MainFrameExportTest, ColourwaysAndFrameSequencesNameTheirFiles)
{
    MatShape* coat = makeShape("Coat", 0.0f);
    FakeAnimation animation;
    animation.target = coat->shape;
    for (int i = 0; i < 12; ++i) {
        animation.keyTimes.push_back(float(i) / 30.0f);
        animation.keyFrames.emplace_back();
    }
    library.colorwayList.resize(3);
    library.currentColorwayIndex = 1;
    ExportOptions options;
    options.shapes = { coat };
    const QString path = dir.path() + "/coat.obj";
    ASSERT_TRUE(frame.ExportObj(path, &animation, 9, 11, options));
    for (const char* name : { "coat.mtl", "coat_0.mtl", "coat_1.mtl", "coat_2.mtl", "coat_0000010.obj",
                              "coat_0000011.obj", "coat_0000012.obj" })
        EXPECT_TRUE(QFile::exists(dir.path() + "/" + name)) << name;
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(library.currentColorwayIndex, 1u);
    ASSERT_EQ(animation.applied.size(), 3u);
    EXPECT_FLOAT_EQ(animation.applied[0], 9.0f / 30.0f);
    for (const char* name : { "coat_0000010.obj", "coat_0000011.obj", "coat_0000012.obj" }) {
        const QString file = dir.path() + "/" + name;
        EXPECT_TRUE(readAll(file).contains("mtllib coat.mtl\n"));
        ObjLoader ours(file, 1.0f, true, false, 0, 1, 2, false, false, false, false);
        ASSERT_TRUE(ours.loaded) << name;
        EXPECT_TRUE(ours.materialLibrary.loaded);
        EXPECT_EQ(ours.meshes[0].materialIndex, 0);
        const Counts theirs = assimpCounts(file);
        EXPECT_EQ(ours.CountFaces(false), theirs.faces) << name;
        EXPECT_EQ(ours.meshes.size(), theirs.meshes) << name;
        EXPECT_EQ(ours.positions.size(), 4u);
    }
    EXPECT_TRUE(readAll(dir.path() + "/coat_0000012.obj").contains("v 0.000000 0.000000 0.366667"));
    EXPECT_TRUE(readAll(dir.path() + "/coat_2.mtl").contains("newmtl Coat_Fabric"));
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(MainFrameExportTest, ASingleObjReadsBackThroughBothReaders)
{
    MatShape* front = makeShape("Front", 0.0f);
    MatShape* body = makeShape("Body", 3.0f);
    ExportOptions options;
    options.shapes = { front, body };
    const QString path = dir.path() + "/single.obj";
    ASSERT_TRUE(frame.ExportObj(path, nullptr, 0, 0, options));
    ObjLoader ours(path, 1.0f, true, false, 0, 1, 2, false, false, false, false);
    ASSERT_TRUE(ours.loaded);
    const Counts theirs = assimpCounts(path);
    EXPECT_EQ(ours.meshes.size(), 2u);
    EXPECT_EQ(theirs.meshes, 2u);
    EXPECT_EQ(ours.CountFaces(false), theirs.faces);
    EXPECT_EQ(ours.materialLibrary.materials.size(), 2u);
    // A folder that does not exist: nothing is written and the export says so.
    EXPECT_FALSE(frame.ExportObj(dir.path() + "/none/x.obj", nullptr, 0, 0, options));
}

TEST_F(MainFrameExportTest, MetaDataNamesEachFabricOnce)
{
    auto* silk = new Fabric;
    silk->physicalProperty.name = "Silk";
    auto* silk2 = new Fabric;
    silk2->physicalProperty.name = "silk";
    FabricLibrary fabrics(true);
    fabrics.push_back(silk);
    fabrics.push_back(silk2);
    const QByteArray xml = ObjMetaDataText(dir.path() + "/coat.obj", fabrics, {}, {});
    EXPECT_TRUE(xml.contains("ObjFileName=\"coat.obj\""));
    EXPECT_TRUE(xml.contains("PhysicalPropertyName=\"Silk_0\""));
    EXPECT_TRUE(xml.contains("PhysicalPropertyName=\"silk_1\""));
    EXPECT_EQ(ObjMetaDataPath("/x/coat.v1.obj"), QStringLiteral("/x/coat_meta_data.xml"));
}

// ---- vertex caches ----

uint32_t big32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<uint32_t>(bytes.constData() + at);
}

uint32_t little32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

float bigFloat(const QByteArray& bytes, qsizetype at)
{
    const uint32_t bits = big32(bytes, at);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

CacheFrameSource twoPointFrames(int changeAt = -1)
{
    return [changeAt](int k, std::vector<float>& points) {
        points = { float(k), 1.0f, 2.0f, 3.0f, 4.0f, 5.0f };
        if (k == changeAt)
            points.resize(3);
        return true;
    };
}

TEST(VertexCache, MayaCacheLayout)
{
    CacheRange range;
    range.fps = 30.0f;
    range.times = { 0.0f, 1.0f };
    EXPECT_EQ(MayaTicksPerFrame(30.0f), 200);
    EXPECT_EQ(MayaTicksPerFrame(24.0f), 250);
    const QString channel = MayaChannelName("Front Bodice (L)");
    EXPECT_EQ(channel, QStringLiteral("FrontBodiceLShape"));
    QByteArray data;
    QString message;
    ASSERT_TRUE(BuildMayaCacheData(range, channel, twoPointFrames(), data, message));
    EXPECT_EQ(data.left(12), QByteArray("FOR4\0\0\0\x28" "CACH", 12));
    EXPECT_EQ(big32(data, 32), 0u);
    EXPECT_EQ(big32(data, 44), 6000u);
    // First frame group: the name field takes 20 bytes for 17 characters.
    const qsizetype group = 48;
    EXPECT_EQ(data.mid(group, 4), QByteArray("FOR4"));
    EXPECT_EQ(big32(data, group + 4), 44u + 20u + 24u);
    EXPECT_EQ(big32(data, group + 28), 18u);
    EXPECT_EQ(data.mid(group + 32 + 17, 3), QByteArray(3, '\0'));
    EXPECT_EQ(big32(data, group + 40 + 20), 2u);
    EXPECT_FLOAT_EQ(bigFloat(data, group + 52 + 20 + 4), 1.0f);
    EXPECT_EQ(data.size(), 48 + 2 * (8 + 44 + 20 + 24));

    const QByteArray description = MayaCacheDescription(range, { "AShape", "BShape" });
    EXPECT_TRUE(description.contains("<time Range=\"0-6000\"/>"));
    EXPECT_TRUE(description.contains("TimePerFrame=\"200\""));
    EXPECT_TRUE(description.contains("<channel1 ChannelName=\"BShape\""));
}

TEST(VertexCache, PointCacheAndMddLayouts)
{
    CacheRange range;
    range.fps = 24.0f;
    range.times = { 1.0f, 1.5f, 2.0f };
    QByteArray pc2, mdd;
    QString message;
    ASSERT_TRUE(BuildPointCache(range, twoPointFrames(), pc2, message));
    EXPECT_EQ(pc2.left(12), QByteArray("POINTCACHE2\0", 12));
    EXPECT_EQ(little32(pc2, 12), 1u);
    EXPECT_EQ(little32(pc2, 16), 2u);
    EXPECT_EQ(little32(pc2, 28), 3u);
    EXPECT_EQ(pc2.size(), 32 + 3 * 24);

    ASSERT_TRUE(BuildMddCache(range, true, twoPointFrames(), mdd, message));
    EXPECT_EQ(big32(mdd, 0), 3u);
    EXPECT_EQ(big32(mdd, 4), 2u);
    EXPECT_FLOAT_EQ(bigFloat(mdd, 12), 1.5f);
    EXPECT_EQ(mdd.size(), 8 + 12 + 4 * 24) << "rest frame: four point blocks under a header of three";
    EXPECT_EQ(mdd.mid(20, 24), mdd.mid(44, 24));
    EXPECT_FLOAT_EQ(bigFloat(mdd, 20 + 8), -2.0f) << "z is negated";

    // One frame: one block, nothing divided.
    range.times = { 0.0f };
    ASSERT_TRUE(BuildMddCache(range, false, twoPointFrames(), mdd, message));
    EXPECT_EQ(mdd.size(), 8 + 4 + 24);
}

TEST(VertexCache, AFrameWithAnotherPointCountStopsWithAMessage)
{
    CacheRange range;
    range.times = { 0.0f, 0.1f, 0.2f };
    QByteArray out;
    QString message;
    EXPECT_FALSE(BuildPointCache(range, twoPointFrames(2), out, message));
    EXPECT_FALSE(message.isEmpty());
}

TEST_F(MainFrameExportTest, CacheExportsWriteTheirFilesAndRefuseAMismatchedRecording)
{
    MatShape* coat = makeShape("Coat", 0.0f);
    FakeAnimation animation;
    animation.target = coat->shape;
    for (int i = 0; i < 3; ++i) {
        animation.keyTimes.push_back(float(i) / 30.0f);
        animation.keyFrames.emplace_back();
    }
    ExportOptions options;
    options.shapes = { coat };
    const QString mc = dir.path() + "/coat.mc";
    ASSERT_TRUE(frame.ExportMayaCache(mc, &animation, 0, 2, false, options));
    const QByteArray first = readAll(mc);
    EXPECT_TRUE(first.startsWith(QByteArray("FOR4\0\0\0\x28" "CACH", 12)));
    EXPECT_TRUE(QFile::exists(dir.path() + "/coat.xml"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/coat.obj"));
    ASSERT_TRUE(frame.ExportMayaCache(mc, &animation, 0, 2, true, options));
    EXPECT_EQ(readAll(mc), first) << "both Maya kinds write the same bytes";
    ASSERT_TRUE(frame.ExportPointCache(dir.path() + "/coat.pc2", &animation, 1, 1, options));
    ASSERT_TRUE(frame.ExportMddCache(dir.path() + "/coat.mdd", &animation, 0, 2, false, options));

    // The garment gains a vertex between frames: a message, no file, the program goes on.
    class GrowingAnimation : public FakeAnimation
    {
    public:
        void Apply(float t, float dt, bool* c) override
        {
            FakeAnimation::Apply(t, dt, c);
            if (applied.size() == 2)
                grow();
        }
        std::function<void()> grow;
    } growing;
    growing.keyTimes = animation.keyTimes;
    growing.keyFrames = animation.keyFrames;
    growing.target = coat->shape;
    ExportOptions changing = options;
    std::vector<MatShape*>& shapes = changing.shapes;
    growing.grow = [&] { shapes.push_back(makeShape("Button", 0.0f)); };
    spy.clear();
    EXPECT_FALSE(frame.ExportPointCache(dir.path() + "/bad.pc2", &growing, 0, 2, changing));
    EXPECT_FALSE(QFile::exists(dir.path() + "/bad.pc2"));
    EXPECT_EQ(spy.messages().size(), 1);
}

// ---- FBX ----

TEST(FbxExport, GarmentAndAvatarReadBackThroughAssimp)
{
    MessageSpy spy;
    QTemporaryDir dir;
    Material cotton, skin;
    cotton.name = "Cotton";
    skin.name = "Skin";
    const std::vector<ExportShape> shapes { square("Front", &cotton, 0.0f, true), square("Back", &cotton, 1.0f, true),
                                            square("Body", &skin, 2.0f, false) };
    for (const bool single : { false, true }) {
        ExportOptions options;
        options.singleObject = single;
        const QString path = dir.path() + (single ? "/merged.fbx" : "/pieces.fbx");
        FBXWriter writer(path, options, false);
        ASSERT_TRUE(writer.Open(3));
        writer.ExportObjects(shapes);
        ASSERT_TRUE(writer.Export());
        EXPECT_EQ(writer.nodeNames,
                  single ? QStringList({ "merged", "Body" }) : QStringList({ "Front", "Back", "Body" }));

        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.toStdString(), 0);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_EQ(scene->mNumMeshes, single ? 2u : 3u);
        std::size_t faces = 0;
        for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
            const aiMesh* mesh = scene->mMeshes[i];
            faces += mesh->mNumFaces;
            ASSERT_TRUE(mesh->HasNormals());
            EXPECT_NEAR(mesh->mNormals[0].z, 1.0f, 1e-6);
            ASSERT_TRUE(mesh->HasTextureCoords(0));
            if (mesh->HasTextureCoordsName(0))
                EXPECT_TRUE(QString(mesh->GetTextureCoordsName(0)->C_Str()).endsWith("_Material"));
            aiString name;
            const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
            ASSERT_EQ(material->Get(AI_MATKEY_NAME, name), AI_SUCCESS);
            EXPECT_TRUE(QString(name.C_Str()).endsWith("_Material"));
            int shading = 0;
            ASSERT_EQ(material->Get(AI_MATKEY_SHADING_MODEL, shading), AI_SUCCESS);
            EXPECT_EQ(shading, aiShadingMode_Phong);
        }
        EXPECT_EQ(faces, 6u);
        ASSERT_NE(scene->mMetaData, nullptr);
        std::string keys;
        for (unsigned k = 0; k < scene->mMetaData->mNumProperties; ++k)
            keys += std::string(scene->mMetaData->mKeys[k].C_Str()) + ":" + std::to_string(scene->mMetaData->mValues[k].mType) + " ";
        float unit = 0.0f;
        ASSERT_TRUE(scene->mMetaData->Get("UnitScaleFactor", unit)) << keys;
        EXPECT_FLOAT_EQ(unit, 1.0f) << "centimetres";
    }
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST(FbxExport, UvSetsAreNamedAfterTheirShapes)
{
    QTemporaryDir dir;
    Material cotton;
    cotton.name = "Cotton";
    const QString path = dir.path() + "/front.fbx";
    FBXWriter writer(path, ExportOptions(), false);
    ASSERT_TRUE(writer.Open(3));
    writer.ExportObjects({ square("Front", &cotton, 0.0f, true) });
    ASSERT_TRUE(writer.Export());
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.contains("Front_Material"));
    EXPECT_TRUE(bytes.contains("Cotton_Material\0\1Material"));
    // Foot unit.
    FBXWriter feet(dir.path() + "/feet.fbx", ExportOptions(), false);
    ASSERT_TRUE(feet.Open(1));
    feet.ExportObjects({ square("Body", &cotton, 0.0f, false) });
    ASSERT_TRUE(feet.Export());
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile((dir.path() + "/feet.fbx").toStdString(), 0);
    float unit = 0.0f;
    ASSERT_TRUE(scene && scene->mMetaData && scene->mMetaData->Get("UnitScaleFactor", unit));
    EXPECT_FLOAT_EQ(unit, 30.48f);
    // A folder that does not exist: Open fails and nothing is written.
    FBXWriter nowhere(dir.path() + "/none/x.fbx", ExportOptions(), false);
    EXPECT_FALSE(nowhere.Open(3));
    EXPECT_FALSE(nowhere.Export());
}

TEST_F(MainFrameExportTest, FbxWithACacheItCannotLinkRemovesOnlyWhatItWrote)
{
    MatShape* coat = makeShape("Coat", 0.0f);
    FakeAnimation animation;
    animation.target = coat->shape;
    animation.keyTimes = { 0.0f, 1.0f / 30.0f };
    animation.keyFrames.resize(2);
    ExportOptions options;
    options.shapes = { coat };
    Tessaly::Test::writeAll(dir.path() + "/coat.obj", "the user's own file");
    ASSERT_TRUE(frame.ExportFbx(dir.path() + "/coat.FBX", options, false, true, &animation));
    EXPECT_TRUE(QFile::exists(dir.path() + "/coat.FBX"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/coat.mc"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/coat.xml"));
    EXPECT_EQ(readAll(dir.path() + "/coat.obj"), QByteArray("the user's own file"));
    EXPECT_EQ(spy.messages().size(), 1) << "the missing cache link is reported";

}

} // namespace
} // namespace Tessaly
