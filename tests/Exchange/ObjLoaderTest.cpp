#include "Exchange/ObjLoader.h"

#include "Support/MessageSpy.h"
#include "Support/TestFiles.h"
#include "Support/ZipFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <vector>

namespace Tessaly {
namespace {

using Test::MessageSpy;
using Test::writeAll;

// Reads OBJ text with the identity axes and no materials from files.
struct TextLoad
{
    explicit TextLoad(const QByteArray& text, int xs = 0, int ys = 1, int zs = 2, bool mx = false, bool my = false,
                      bool mz = false, bool simulationGroups = false, bool guessUnit = false)
        : loader(QString(), 1.0f, false, guessUnit, xs, ys, zs, mx, my, mz, simulationGroups)
    {
        ok = loader.LoadText(text.constData(), text.constData() + text.size(), QString());
    }
    ObjLoader loader;
    bool ok = false;
};

std::vector<int> V(std::initializer_list<int> values)
{
    return values;
}

MtlLoader loadMtl(const QByteArray& text)
{
    MtlLoader loader;
    loader.LoadText(text.constData(), text.constData() + text.size(), QStringLiteral("/lib/"));
    return loader;
}

// ---- MTL ----

TEST(MtlLoader, ColoursOpacityAndShininess)
{
    struct Case
    {
        const char* text;
        float opacity;
        float shininess;
    };
    const Case cases[] = {
        { "newmtl A\nKd 1 0 0\nd 0.5\nTr 0.2\n", 0.5f, 5.0f }, // d first: the later Tr is ignored
        { "newmtl A\nTr 0.2\n", 0.8f, 5.0f }, // Tr is transparency
        { "newmtl A\nTf 0 0 0\n", 0.0f, 5.0f },
        { "newmtl A\nNs 0\n", 1.0f, 1.0f },
        { "newmtl A\nNs 500\n", 1.0f, 128.0f },
        { "newmtl A\nNs 64\n", 1.0f, 64.0f },
    };
    for (const Case& c : cases) {
        const MtlLoader loader = loadMtl(c.text);
        ASSERT_TRUE(loader.loaded) << c.text;
        ASSERT_EQ(loader.materials.size(), 1u);
        const Material& m = loader.materials[0].material;
        EXPECT_FLOAT_EQ(m.frontDiffuse[3], c.opacity) << c.text;
        EXPECT_FLOAT_EQ(m.frontShininess, c.shininess) << c.text;
        EXPECT_FLOAT_EQ(m.backShininess, c.shininess) << c.text;
    }
    const MtlLoader red = loadMtl("newmtl A\nKd 1 0 0\nKa 0.1 0.2 0.3\nKs 0.5 0.5 0.5\n");
    const Material& m = red.materials[0].material;
    EXPECT_FLOAT_EQ(m.frontDiffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(m.backDiffuse[1], 0.0f);
    EXPECT_FLOAT_EQ(m.backAmbient[2], 0.3f);
    EXPECT_FLOAT_EQ(m.frontAmbient[3], 1.0f);
    EXPECT_FLOAT_EQ(m.backSpecular[0], 0.5f);
    // A Tf other than black changes nothing.
    const MtlLoader tinted = loadMtl("newmtl A\nTf 0 0 0.1\n");
    EXPECT_FALSE(tinted.materials[0].material.opacitySet);
}

TEST(MtlLoader, NamesMapsAndMalformedStatements)
{
    const MtlLoader loader = loadMtl("# library\nnewmtl   Coat Lining  \r\nillum 2\nNi 1.5\nmap_Kd  my map.png \n"
                                     "map_Ka a.png\nmap_Ks s.png\nmap_d o.png\nKe 1 1 1\nmap_bump b.png\n");
    ASSERT_TRUE(loader.loaded);
    ASSERT_EQ(loader.materials.size(), 1u);
    const MtlMaterial& m = loader.materials[0];
    EXPECT_EQ(m.name, QStringLiteral("Coat Lining"));
    EXPECT_EQ(m.material.name, QStringLiteral("Coat Lining"));
    EXPECT_EQ(m.diffuseMap, QStringLiteral("my map.png"));
    EXPECT_EQ(m.ambientMap, QStringLiteral("a.png"));
    EXPECT_EQ(m.specularMap, QStringLiteral("s.png"));
    EXPECT_EQ(m.opacityMap, QStringLiteral("o.png"));
    EXPECT_EQ(m.folder, QStringLiteral("/lib/"));

    // Two numbers where three belong: the read stops, the material before it stays.
    const MtlLoader broken = loadMtl("newmtl A\nKd 1 1 1\nKa 0.1 0.2\nnewmtl B\n");
    EXPECT_FALSE(broken.loaded);
    EXPECT_EQ(broken.materials.size(), 1u);
    // "disp" starts with d and does not convert.
    EXPECT_FALSE(loadMtl("newmtl A\ndisp x.png\n").loaded);
    // Statements before any material are read and dropped.
    const MtlLoader early = loadMtl("Kd 1 1 1\nmap_Kd x.png\nnewmtl A\n");
    EXPECT_TRUE(early.loaded);
    EXPECT_EQ(early.materials.size(), 1u);
    // A name longer than the text buffer is cut short.
    const MtlLoader longName = loadMtl("newmtl " + QByteArray(5000, 'n') + "\n");
    EXPECT_EQ(longName.materials[0].name.size(), 1023);
}

TEST(MtlLoader, MapNamesResolveInsideTheirFolder)
{
    QTemporaryDir dir;
    writeAll(dir.path() + "/lib/a.png", "png");
    writeAll(dir.path() + "/outside.png", "png");
    MtlMaterial m;
    m.folder = dir.path() + "/lib/";
    EXPECT_TRUE(m.ResolveMap("a.png").endsWith("/lib/a.png"));
    EXPECT_TRUE(m.ResolveMap("../outside.png").isEmpty());
    EXPECT_TRUE(m.ResolveMap(dir.path() + "/outside.png").isEmpty());
}

// ---- OBJ mesh records ----

TEST(ObjMesh, TriangulateFans)
{
    ObjMesh quad;
    quad.faceSizes = { 4, 4, 2 };
    quad.positionIndices = { 0, 1, 2, 3, 0, 0, 1, 2, 7, 8 };
    quad.texCoordIndices = { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
    ASSERT_TRUE(quad.Triangulate());
    EXPECT_EQ(quad.faceSizes, V({ 3, 3, 3 }));
    EXPECT_EQ(quad.positionIndices, V({ 0, 1, 2, 0, 2, 3, 0, 1, 2 }));
    EXPECT_EQ(quad.texCoordIndices, V({ 10, 11, 12, 10, 12, 13, 14, 16, 17 }));
    EXPECT_TRUE(quad.normalIndices.empty());

    ObjMesh lines;
    lines.faceSizes = { 2 };
    lines.positionIndices = { 0, 1 };
    EXPECT_TRUE(lines.Triangulate());
    EXPECT_TRUE(lines.faceSizes.empty());

    ObjMesh empty;
    empty.faceSizes = { 3 };
    EXPECT_FALSE(empty.Triangulate());
    EXPECT_EQ(empty.faceSizes, V({ 3 }));
}

// ---- OBJ reader ----

TEST(ObjLoader, FaceCornerForms)
{
    MessageSpy spy;
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += "v " + QByteArray::number(i) + " 0 0\n";
    text += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    text += "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
    text += "f 1/2/3 4/5/6 7/8/9   \r\n";
    text += "g next\nf 1//3 2//4 3//5 # a comment\n";
    text += "g last\nf -1 -2 -3\n";
    TextLoad load(text);
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.loader.meshes.size(), 3u);
    const ObjMesh& a = load.loader.meshes[0];
    EXPECT_EQ(a.faceSizes, V({ 3 }));
    EXPECT_EQ(a.positionIndices, V({ 0, 3, 6 }));
    EXPECT_EQ(a.texCoordIndices, V({ 1, 4, 7 }));
    EXPECT_EQ(a.normalIndices, V({ 2, 5, 8 }));
    const ObjMesh& b = load.loader.meshes[1];
    EXPECT_EQ(b.faceSizes, V({ 3 }));
    EXPECT_EQ(b.positionIndices, V({ 0, 1, 2 }));
    EXPECT_EQ(b.normalIndices, V({ 2, 3, 4 }));
    EXPECT_TRUE(b.texCoordIndices.empty());
    EXPECT_EQ(load.loader.meshes[2].positionIndices, V({ 9, 8, 7 }));
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST(ObjLoader, MeshesStartAtMaterialsAndGroups)
{
    MessageSpy spy;
    TextLoad load("v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl A\nf 1 2 3\nusemtl A\nf 1 2 3\ng empty\ng x\nf 1 2 3\n");
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.loader.meshes.size(), 3u);
    EXPECT_EQ(load.loader.meshes[0].materialName, QStringLiteral("A"));
    EXPECT_EQ(load.loader.meshes[2].materialName, QStringLiteral("A"));
    EXPECT_EQ(load.loader.CountFaces(false), 3u);
}

TEST(ObjLoader, RefusesFilesWithoutMeshesOrPositions)
{
    MessageSpy spy;
    TextLoad vertices("v 0 0 0\nv 1 0 0\n");
    EXPECT_FALSE(vertices.ok);
    EXPECT_FALSE(vertices.loader.loaded);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("No Object data found. Please check the OBJ file."));
    EXPECT_EQ(spy.messages()[0].type, 2);
    spy.clear();
    TextLoad noCorner("v 0 0 0\nf x y z\n");
    EXPECT_FALSE(noCorner.ok);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Failed to load the OBJ file. No position data found."));
}

TEST(ObjLoader, MismatchedTextureIndicesAreDroppedOnce)
{
    MessageSpy spy;
    TextLoad load("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3\ng b\nf 1/1 2 3\n");
    ASSERT_TRUE(load.ok);
    EXPECT_TRUE(load.loader.meshes[0].texCoordIndices.empty());
    EXPECT_TRUE(load.loader.meshes[1].texCoordIndices.empty());
    EXPECT_EQ(spy.messages().size(), 1);
}

TEST(ObjLoader, IndicesOutsideTheirArraysBecomeZero)
{
    MessageSpy spy;
    TextLoad load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 2 9\nf 99999999999999999999 -7 3\n");
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.loader.meshes[0].positionIndices, V({ 0, 1, 0, 0, 0, 2 }));
}

TEST(ObjLoader, AxesMirrorsAndWinding)
{
    MessageSpy spy;
    const QByteArray text = "v 1 2 3\nvn 0 0 1\nf 1//1 1//1 1//1 1//1\n";
    struct Case
    {
        int xs, ys, zs;
        bool mx, my, mz;
        float x, y, z;
        bool reversed;
    };
    const Case cases[] = {
        { 0, 1, 2, false, false, false, 1, 2, 3, false },
        { 1, 0, 2, false, false, false, 2, 1, 3, true },
        { 1, 2, 0, false, false, false, 2, 3, 1, false },
        { 0, 1, 2, true, false, false, -1, 2, 3, true },
        { 1, 0, 2, false, false, true, 2, 1, -3, false },
    };
    const QByteArray faces = "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n";
    for (const Case& c : cases) {
        TextLoad load(text, c.xs, c.ys, c.zs, c.mx, c.my, c.mz);
        ASSERT_TRUE(load.ok);
        EXPECT_FLOAT_EQ(load.loader.positions[0].x, c.x);
        EXPECT_FLOAT_EQ(load.loader.positions[0].y, c.y);
        EXPECT_FLOAT_EQ(load.loader.positions[0].z, c.z);
        TextLoad tri(faces, c.xs, c.ys, c.zs, c.mx, c.my, c.mz);
        EXPECT_EQ(tri.loader.meshes[0].positionIndices, c.reversed ? V({ 2, 1, 0 }) : V({ 0, 1, 2 }));
    }
}

TEST(ObjLoader, GuessedUnitFollowsTheLargestExtent)
{
    MessageSpy spy;
    struct Case
    {
        float extent;
        float factor;
    };
    const Case cases[] = { { 1.75f, 1000.0f }, { 175.0f, 10.0f }, { 68.9f, 25.4f }, { 1700.0f, 1.0f }, { 0.5f, 2438.4f },
                           { 5.0f, 304.8f } };
    for (const Case& c : cases)
        for (int axis = 0; axis < 3; ++axis) {
            float far[3] = { 0, 0, 0 };
            far[axis] = c.extent;
            const QByteArray text = "v 0 0 0\nv " + QByteArray::number(far[0]) + " " + QByteArray::number(far[1]) + " "
                                    + QByteArray::number(far[2]) + "\nf 1 2 1\n";
            TextLoad load(text, 0, 1, 2, false, false, false, false, true);
            ASSERT_TRUE(load.ok);
            const Vector3& p = load.loader.positions[1];
            EXPECT_NEAR(p.x + p.y + p.z, c.extent * c.factor, 1e-3 * c.extent * c.factor) << c.extent;
        }
}

TEST(ObjLoader, SimulationGroups)
{
    MessageSpy spy;
    const QByteArray text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                            "g sim_mesh\nf 1 2 3\nf 1 2 3\n"
                            "g SIM_BIND\nf 1 2 3\n"
                            "g SIM_MESH more\nf 1 2 3\n"
                            "g  SIM_MESH\nf 1 2 3 4 5\n";
    TextLoad load(text, 0, 1, 2, false, false, false, true);
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.loader.meshes.size(), 4u);
    EXPECT_EQ(load.loader.meshes[0].simulationRole, ObjSimMesh);
    EXPECT_EQ(load.loader.meshes[1].simulationRole, ObjSimBind);
    EXPECT_EQ(load.loader.meshes[2].simulationRole, ObjSimNone);
    EXPECT_EQ(load.loader.meshes[3].simulationRole, ObjSimNone);
    EXPECT_EQ(load.loader.CountFaces(true), 2u);
    EXPECT_EQ(load.loader.CountFaces(false), 5u);
    EXPECT_EQ(load.loader.CountTriangles(false), 7u);
    // Without simulation groups every mesh keeps role 2.
    TextLoad plain(text);
    EXPECT_EQ(plain.loader.meshes[0].simulationRole, ObjSimNone);
}

TEST(ObjLoader, ReadsAFileWithItsLibraryAndMatchesMaterials)
{
    MessageSpy spy;
    QTemporaryDir dir;
    writeAll(dir.path() + "/m.mtl", "newmtl Red\nKd 1 0 0\nnewmtl Blue\nKd 0 0 1\n");
    writeAll(dir.path() + "/model.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Blue\nf 1 2 3\n"
                                        "usemtl red\nf 1 2 3\n");
    ObjLoader loader(dir.path() + "/model.obj", 10.0f, true, false, 0, 1, 2, false, false, false, false);
    ASSERT_TRUE(loader.loaded);
    EXPECT_TRUE(loader.materialLibrary.loaded);
    ASSERT_EQ(loader.meshes.size(), 2u);
    EXPECT_EQ(loader.meshes[0].materialIndex, 1);
    EXPECT_EQ(loader.meshes[1].materialIndex, -1); // names match with their case
    EXPECT_FLOAT_EQ(loader.positions[1].x, 10.0f);

    ObjLoader missing(dir.path() + "/none.obj", 1.0f, true, false, 0, 1, 2, false, false, false, false);
    EXPECT_FALSE(missing.loaded);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST(ObjLoader, LibraryNamesStayInsideTheObjFolder)
{
    MessageSpy spy;
    QTemporaryDir dir;
    writeAll(dir.path() + "/secret.mtl", "newmtl Stolen\n");
    writeAll(dir.path() + "/models/model.obj", "mtllib ../secret.mtl\nv 0 0 0\nf 1 1 1\n");
    ObjLoader loader(dir.path() + "/models/model.obj", 1.0f, true, false, 0, 1, 2, false, false, false, false);
    ASSERT_TRUE(loader.loaded);
    EXPECT_TRUE(loader.materialLibrary.materials.empty());
}

TEST(ObjLoader, ReadsTheObjOfAZipIntoAPrivateFolderRemovedAfter)
{
    MessageSpy spy;
    QTemporaryDir dir;
    const QString zip = dir.path() + "/avatar.zip";
    Tessaly::Test::WriteZip(zip, { { "body/MODEL.OBJ", "mtllib skin.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Skin\nf 1 2 3\n" },
                    { "body/skin.mtl", "newmtl Skin\nKd 0.8 0.6 0.5\nmap_Kd skin.png\n" },
                    { "body/skin.png", "png" } });
    QString unpacked;
    {
        ObjLoader loader(zip, 1.0f, true, false, 0, 1, 2, false, false, false, false);
        ASSERT_TRUE(loader.loaded);
        ASSERT_EQ(loader.materialLibrary.materials.size(), 1u);
        EXPECT_EQ(loader.meshes[0].materialIndex, 0);
        const MtlMaterial& skin = loader.materialLibrary.materials[0];
        EXPECT_FALSE(skin.ResolveMap(skin.diffuseMap).isEmpty());
        unpacked = loader.folder;
        EXPECT_FALSE(unpacked.startsWith(dir.path()));
        EXPECT_TRUE(QDir(unpacked).exists());
    }
    EXPECT_FALSE(QDir(unpacked).exists());
    // Nothing was unpacked beside the archive.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList { "avatar.zip" });
}

TEST(ObjLoader, RefusesAZipMemberClimbingOut)
{
    MessageSpy spy;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/in");
    const QString zip = dir.path() + "/in/evil.zip";
    Tessaly::Test::WriteZip(zip, { { "../x.obj", "v 0 0 0\nf 1 1 1\n" } });
    ObjLoader loader(zip, 1.0f, true, false, 0, 1, 2, false, false, false, false);
    EXPECT_FALSE(loader.loaded);
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.obj"));
    EXPECT_EQ(spy.messages().size(), 1);
}

TEST(ObjLoader, WrapsATriangleMesh)
{
    const float positions[] = { 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0 };
    const float normals[] = { 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1 };
    const int indices[] = { 0, 1, 2, 2, 1, 3 };
    ObjLoader loader(ObjTriangleMesh { 4, positions, normals, 2, indices });
    ASSERT_TRUE(loader.loaded);
    ASSERT_EQ(loader.meshes.size(), 1u);
    EXPECT_EQ(loader.meshes[0].faceSizes, V({ 3, 3 }));
    EXPECT_EQ(loader.meshes[0].normalIndices, V({ 0, 1, 2, 2, 1, 3 }));
    EXPECT_TRUE(loader.materialLibrary.materials.empty());
    EXPECT_FLOAT_EQ(loader.positions[3].y, 1.0f);
}

} // namespace
} // namespace Tessaly
