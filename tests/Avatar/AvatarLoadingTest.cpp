// The scene's avatar loaders: body models and avatar files, hair and shoes, props, and a project's
// avatar side; damaged files say why and leave the scene as it was.

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Common/ColladaLoader/ColladaDocuments.h"
#include "Common/TypedFile.h"
#include "Ingredient/Library.h"
#include "Ingredient/SceneGraph.h"
#include "Renderer/MatShape.h"
#include "Support/BareScene.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"
#include "Support/TestData.h"
#include "Support/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The meta text our avatar writer puts, version 6, with the given model and hair.
QByteArray AvatarMeta(const QByteArray& model, const QByteArray& hair = "NULL", const QByteArray& version = "6")
{
    return "Version: " + version + "|^^|AvatarID: Emma|^^|UseOldPose: 0|^^|ExportOBJ: 0|^^|Model: " + model
        + "|^^|ModelParameter: 1.000000 0 0 1 2 0 0 0|^^|Property: 2.5 0.7 0.1|^^|Size: NULL|^^|Pose: NULL|^^|"
          "ArrangementBV: NULL|^^|ArrangementPoint: NULL|^^|Accessory: 0 "
        + hair + "|^^|Accessory: 1 NULL|^^|Accessory: 2 NULL|^^|Measure: NULL|^^|AvatarTape: NULL|^^|";
}

// A hair model of the older form: one triangle under a node named "hair".
QByteArray HairDocument()
{
    return ColladaDocument(TriangleGeometry(),
                           R"(<node id="hair" name="hair"><instance_geometry url="#tri"/></node>)");
}

void AppendU32(QByteArray& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

void AppendString(QByteArray& bytes, const QByteArray& text)
{
    AppendU32(bytes, uint32_t(text.size()));
    bytes.append(text);
}

// An accessory meta file: category, model, map, the avatar ids and no skin texture.
QByteArray AccessoryMeta(uint32_t version, int32_t category, const QByteArray& model, const QByteArray& map)
{
    QByteArray bytes;
    AppendU32(bytes, version);
    AppendU32(bytes, uint32_t(category));
    AppendString(bytes, model);
    bytes.append(char(map.isEmpty() ? 0 : 1));
    if (!map.isEmpty())
        AppendString(bytes, map);
    AppendU32(bytes, 1);
    AppendString(bytes, "ALL");
    for (int i = 0; i < 3; ++i)
        AppendU32(bytes, 0);
    bytes.append(char(0));
    const float offset = 1.5f;
    uint32_t bits = 0;
    std::memcpy(&bits, &offset, 4);
    AppendU32(bytes, bits);
    return bytes;
}

class AvatarLoadingTest : public LibraryFixture
{
protected:
    void TearDown() override
    {
        // The scene's avatar manager goes with the scene.
        scene.reset();
        LibraryFixture::TearDown();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    bool LoadBody(const QString& path, bool keep = false)
    {
        return scene->LoadAvatarModel(path, ModelParameter(), kDefaultSkinOffset, kDefaultStaticFriction,
                                      kDefaultKineticFriction, keep, QString(), true, true);
    }
    std::vector<AvatarRoot*> Avatars() const
    {
        std::vector<AvatarRoot*> roots;
        if (library.currentAvatar)
            library.currentAvatar->GetAvatarRoots(roots);
        return roots;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const MessageRecord& record : spy.messages())
            texts.append(record.text);
        return texts;
    }
    // An avatar file around a copy of the default body.
    QString AvatarFile(const QString& name, const QByteArray& meta)
    {
        const QString path = Path(name);
        Tessaly::Test::WriteZip(path, { { "avatar.acs", meta }, { "body.dae", ReadAll(defaultBody) } });
        return path;
    }

    QTemporaryDir dir;
    MessageSpy spy;
    std::unique_ptr<BareScene> scene = std::make_unique<BareScene>();
    const QString defaultBody = assetSourcePath(QStringLiteral("Avatar/Body/Default_Avatar.dae"));
};

TEST_F(AvatarLoadingTest, ACOLLADABodyBecomesTheCurrentAvatarUnderTheAvatarNode)
{
    ASSERT_TRUE(LoadBody(defaultBody));
    ASSERT_NE(library.currentAvatar, nullptr);
    Transformer3D* node = library.currentAvatar->avatarNode;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name, QStringLiteral("Avatar"));
    EXPECT_TRUE(scene->root->ContainsNode(node));
    ASSERT_EQ(Avatars().size(), 1u);
    AvatarRoot* first = Avatars().front();
    EXPECT_EQ(first->name, QStringLiteral("Default_Avatar"));
    EXPECT_EQ(first->avatarId, QStringLiteral("NULL"));
    EXPECT_FLOAT_EQ(first->GetSkinOffset(), 3.0f);
    EXPECT_FLOAT_EQ(first->GetStaticFriction(), 0.8f);
    EXPECT_FLOAT_EQ(first->GetKineticFriction(), 0.05f);
    EXPECT_EQ(library.currentFiles[CurrentAvatarModelFile].fileName, QStringLiteral("Default_Avatar.dae"));

    // Keeping adds the second avatar as the current one; otherwise it replaces them all.
    ASSERT_TRUE(LoadBody(defaultBody, true));
    ASSERT_EQ(Avatars().size(), 2u);
    EXPECT_EQ(Avatars().front(), first);
    EXPECT_EQ(library.currentAvatar->GetCurrentAvatarRoot(), Avatars().back());
    ASSERT_TRUE(LoadBody(defaultBody));
    EXPECT_EQ(Avatars().size(), 1u);
    EXPECT_TRUE(spy.messages().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AvatarLoadingTest, AnAvatarFileLoadsItsBodyWithItsIdentityAndProperties)
{
    const QString plain = AvatarFile(QStringLiteral("plain.avt"), AvatarMeta("body.dae"));
    ASSERT_TRUE(scene->LoadAvatarFile(plain, false, Vector3()));
    ASSERT_EQ(Avatars().size(), 1u);
    AvatarRoot* avatar = Avatars().front();
    EXPECT_EQ(avatar->avatarId, QStringLiteral("Emma"));
    EXPECT_FALSE(avatar->exportObj);
    EXPECT_FALSE(avatar->useOldPose);
    EXPECT_FLOAT_EQ(avatar->GetSkinOffset(), 2.5f);
    EXPECT_FLOAT_EQ(avatar->GetStaticFriction(), 0.7f);
    EXPECT_EQ(library.currentFiles[CurrentAvatarFile].fileName, QStringLiteral("plain.avt"));

    // The typed form, opened by extension, and moved by the offset.
    TypedFile typed(Path(QStringLiteral("typed.avt")), TypedFile::QFileBackEnd, 2, QStringLiteral("w"));
    const QString body = Path(QStringLiteral("typed body"));
    ASSERT_TRUE(QFile::copy(plain, body));
    ASSERT_TRUE(typed.TakeBodyFromFile(body));
    ASSERT_TRUE(typed.WriteWithQFile());
    ASSERT_TRUE(LoadBody(Path(QStringLiteral("typed.avt"))));
    ASSERT_EQ(Avatars().size(), 1u);
    EXPECT_EQ(Avatars().front()->avatarId, QStringLiteral("Emma"));
    EXPECT_TRUE(spy.messages().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
    // Nothing was unpacked beside the files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "plain.avt", "typed.avt" }));
}

TEST_F(AvatarLoadingTest, ADamagedAvatarFileSaysWhyAndKeepsTheAvatarThatWasThere)
{
    ASSERT_TRUE(LoadBody(defaultBody));
    AvatarRoot* before = Avatars().front();
    QByteArray truncatedBody = ReadAll(defaultBody);
    truncatedBody.truncate(truncatedBody.size() / 2);
    Tessaly::Test::WriteFileBytes(Path(QStringLiteral("broken.dae")), truncatedBody);
    Tessaly::Test::WriteFileBytes(Path(QStringLiteral("garbage.avt")), "not an archive at all");
    QByteArray noParameters = AvatarMeta("body.dae");
    noParameters.replace("ModelParameter: 1.000000 0 0 1 2 0 0 0|^^|", "");
    const struct
    {
        const char* what;
        QString path;
        QStringList messages;
    } cases[] = {
        { "a newer meta", AvatarFile(QStringLiteral("newer.avt"), AvatarMeta("body.dae", "NULL", "7")),
          { "Failed to load. The file was created in a higher version." } },
        { "no model parameters", AvatarFile(QStringLiteral("noparameters.avt"), noParameters),
          { "Failed to read the Avatar meta file - avatarModelPath" } },
        { "a missing body", AvatarFile(QStringLiteral("missing.avt"), AvatarMeta("other.dae")),
          { "Invalid Avatar file path.", "No Avatar found." } },
        { "a body outside the archive", AvatarFile(QStringLiteral("climb.avt"), AvatarMeta("../elsewhere.dae")),
          { "Invalid Avatar file path.", "No Avatar found." } },
        { "a truncated body", Path(QStringLiteral("broken.dae")),
          { "Failed to load the COLLADA file.", "Failed to Load Avatar." } },
        { "an unknown body kind", Path(QStringLiteral("garbage.xyz")), { "Failed to Load Avatar." } },
    };
    Tessaly::Test::WriteFileBytes(Path(QStringLiteral("garbage.xyz")), "x");
    ASSERT_TRUE(QFile::copy(defaultBody, Path(QStringLiteral("elsewhere.dae"))));
    for (const auto& c : cases) {
        spy.clear();
        EXPECT_FALSE(LoadBody(c.path)) << c.what;
        EXPECT_EQ(Texts(), c.messages) << c.what;
        ASSERT_EQ(Avatars().size(), 1u) << c.what;
        EXPECT_EQ(Avatars().front(), before) << c.what;
    }
    // An avatar file never takes another avatar file (perhaps itself) as its body.
    spy.clear();
    Tessaly::Test::WriteZip(Path(QStringLiteral("self.avt")), { { "avatar.acs", AvatarMeta("self.avt") }, { "self.avt", "x" } });
    EXPECT_FALSE(LoadBody(Path(QStringLiteral("self.avt"))));
    EXPECT_EQ(Texts(), QStringList({ "No Avatar found." }));
    EXPECT_EQ(Avatars().front(), before);

    spy.clear();
    EXPECT_FALSE(LoadBody(Path(QStringLiteral("garbage.avt"))));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_TRUE(Texts().front().startsWith(QLatin1String("Failed to read the Avatar file - unzip error")));
    EXPECT_EQ(spy.messages().front().code, QStringLiteral("W14009"));
    EXPECT_EQ(Avatars().front(), before);
}

TEST_F(AvatarLoadingTest, HairHangsOnTheHeadAndASecondHairReplacesTheFirst)
{
    const QString hair = Path(QStringLiteral("hair.dae"));
    Tessaly::Test::WriteFileBytes(hair, HairDocument());
    const QString avatar = AvatarFile(QStringLiteral("dressed.avt"), AvatarMeta("body.dae"));
    Tessaly::Test::WriteZip(avatar, { { "avatar.acs", AvatarMeta("body.dae", "hair.dae") },
                       { "body.dae", ReadAll(defaultBody) },
                       { "hair.dae", HairDocument() } });
    ASSERT_TRUE(scene->LoadAvatarFile(avatar, false, Vector3()));
    EXPECT_TRUE(spy.messages().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
    AvatarRoot* target = Avatars().front();
    auto hairNodes = [target] {
        std::vector<Transformer3D*> accessories;
        target->CollectAccessoryNodes(accessories);
        std::vector<Transformer3D*> hairs;
        for (Transformer3D* node : accessories)
            if (node->accessoryType == 1)
                hairs.push_back(node);
        return hairs;
    };
    ASSERT_EQ(hairNodes().size(), 1u);
    EXPECT_EQ(hairNodes().front()->parent->name, QStringLiteral("j_c_headTip"));
    EXPECT_EQ(library.currentFiles[CurrentHairFile].fileName, QStringLiteral("hair.dae"));

    scene->LoadAccessoryFile(hair, ModelParameter(), nullptr);
    EXPECT_EQ(hairNodes().size(), 1u) << "never two hairs";
    EXPECT_EQ(target->hairPath, hair);
    EXPECT_TRUE(spy.messages().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AvatarLoadingTest, ABadAccessorySaysWhyAndAttachesNothing)
{
    // Without an avatar there is nothing to dress.
    scene->LoadAccessoryFile(Path(QStringLiteral("none.zacs")), ModelParameter(), nullptr);
    EXPECT_EQ(Texts(), QStringList({ "Avatar data not found." }));
    ASSERT_TRUE(LoadBody(defaultBody));
    AvatarRoot* target = Avatars().front();

    QByteArray shoes = ColladaDocument(TriangleGeometry(), R"(<node id="shoes_l" name="shoes_l">
        <instance_geometry url="#tri"/></node>)");
    Tessaly::Test::WriteFileBytes(Path(QStringLiteral("shoes.dae")), shoes);
    QByteArray shortMap;
    AppendU32(shortMap, 1);
    AppendU32(shortMap, 1000); // a thousand entries announced, none there
    const struct
    {
        const char* what;
        QString name;
        std::vector<std::pair<QByteArray, QByteArray>> members;
        QStringList messages;
    } cases[] = {
        { "not an accessory", QStringLiteral("hat.txt"), {}, { "Failed to load Accessory." } },
        { "a shoe without its map", QStringLiteral("shoes.dae"), {}, { "Invalid ACC file path." } },
        { "a newer meta", QStringLiteral("newer.zacs"), { { "meta.amf", AccessoryMeta(2, 0, "hair.dae", {}) } },
          { "Failed to load. The file was created in a higher version.", "Failed to load Accessory." } },
        { "a cut meta", QStringLiteral("cut.zacs"), { { "meta.amf", AccessoryMeta(1, 0, "hair.dae", {}).left(10) } },
          { "Failed to load Accessory." } },
        { "a short map", QStringLiteral("short.zacs"),
          { { "meta.amf", AccessoryMeta(1, 1, "shoes.dae", "shoes.acc") }, { "shoes.dae", shoes },
            { "shoes.acc", shortMap } },
          { "Failed to load Accessory." } },
        { "a missing model", QStringLiteral("nomodel.zacs"), { { "meta.amf", AccessoryMeta(1, 0, "gone.dae", {}) } },
          { "Failed to load the COLLADA file.", "Failed to load Accessory." } },
    };
    Tessaly::Test::WriteFileBytes(Path(QStringLiteral("hat.txt")), "x");
    for (const auto& c : cases) {
        spy.clear();
        if (!c.members.empty())
            Tessaly::Test::WriteZip(Path(c.name), c.members);
        scene->LoadAccessoryFile(Path(c.name), ModelParameter(), nullptr);
        EXPECT_EQ(Texts(), c.messages) << c.what;
        std::vector<Transformer3D*> accessories;
        target->CollectAccessoryNodes(accessories);
        EXPECT_TRUE(accessories.empty()) << c.what;
        EXPECT_EQ(Avatars().size(), 1u) << c.what;
    }
}

TEST_F(AvatarLoadingTest, AShoeFollowsItsAnkleThroughItsMap)
{
    ASSERT_TRUE(LoadBody(defaultBody));
    AvatarRoot* target = Avatars().front();
    const QByteArray shoes = ColladaDocument(TriangleGeometry(), R"(<node id="shoes_l" name="shoes_l">
        <instance_geometry url="#tri"/></node>)");
    QByteArray map;
    AppendU32(map, 1);
    AppendU32(map, 3);
    for (int i = 0; i < 3; ++i) {
        AppendU32(map, uint32_t(i));
        for (int k = 0; k < 3; ++k)
            AppendU32(map, 0);
    }
    const QString path = Path(QStringLiteral("shoes.zacs"));
    Tessaly::Test::WriteZip(path, { { "meta.amf", AccessoryMeta(1, 1, "shoes.dae", "shoes.acc") }, { "shoes.dae", shoes },
                     { "shoes.acc", map } });
    scene->LoadAccessoryFile(path, ModelParameter(), nullptr);
    EXPECT_TRUE(spy.messages().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
    std::vector<Transformer3D*> accessories;
    target->CollectAccessoryNodes(accessories);
    ASSERT_FALSE(accessories.empty());
    Transformer3D* shoe = accessories.front();
    EXPECT_EQ(shoe->accessoryType, 3);
    std::vector<SkinController*> skins;
    shoe->CollectSkinMeshes(skins);
    ASSERT_EQ(skins.size(), 1u);
    SkinController* skin = skins.front();
    EXPECT_TRUE(skin->hasAccessoryMap);
    EXPECT_FLOAT_EQ(skin->accessoryOffset, 1.5f);
    EXPECT_EQ(skin->mapBodySkin, target->mainSkinController);
    ASSERT_GE(skin->ankleNodeId, 0);
    auto* ankle = dynamic_cast<Transformer3D*>(Element::FindRegistered(uint32_t(skin->ankleNodeId)));
    ASSERT_NE(ankle, nullptr);
    EXPECT_EQ(ankle->name, QStringLiteral("j_l_ankle"));
    EXPECT_EQ(target->leftShoePath, path);
    EXPECT_EQ(target->rightShoePath, path);

    // Moving the ankle moves the shoe with it.
    const Vector3 before = skin->GetPositions()[0];
    Matrix4 moved = ankle->localMatrix;
    moved.m[13] += 50.0f;
    ankle->SetLocalMatrix(moved);
    ankle->UpdateWorldTransform();
    skin->UpdateSkin(true);
    EXPECT_NEAR(Length(skin->GetPositions()[0] - before), 50.0f, 1.0f);
}

// A closed tetrahedron, a metre high.
const QByteArray kTetrahedron = "v 0 0 0\nv 500 0 0\nv 0 0 500\nv 0 1000 0\nf 1 3 2\nf 1 2 4\nf 2 3 4\nf 3 1 4\n";

TEST_F(AvatarLoadingTest, AnOBJBodyOfAnyLetterCaseBecomesARigidAvatar)
{
    const QString path = Path(QStringLiteral("statue.OBJ"));
    Tessaly::Test::WriteFileBytes(path, kTetrahedron);
    ASSERT_TRUE(LoadBody(path));
    ASSERT_EQ(Avatars().size(), 1u);
    AvatarRoot* avatar = Avatars().front();
    EXPECT_EQ(avatar->name, QStringLiteral("statue"));
    ASSERT_NE(avatar->mainSkinController, nullptr);
    EXPECT_EQ(avatar->mainSkinController->GetVertexCount(), 4u);
    EXPECT_EQ(avatar->mainSkinController->GetTriangleCount(), 4u);
    std::map<uint32_t, MatShape*> shapes;
    avatar->CollectMatShapes(shapes, false);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.begin()->second->name, QStringLiteral("Obj_Avatar_Shape"));

    // An OBJ without a face is no body: the statue stays.
    Tessaly::Test::WriteFileBytes(Path(QStringLiteral("points.obj")), "v 0 0 0\nv 1 0 0\n");
    EXPECT_FALSE(LoadBody(Path(QStringLiteral("points.obj"))));
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts().back(), QStringLiteral("Failed to Load Avatar.")) << "after the reader's own message";
    ASSERT_EQ(Avatars().size(), 1u);
    EXPECT_EQ(Avatars().front(), avatar);
}

TEST_F(AvatarLoadingTest, PropsGetANodeAndARecordEachAndADamagedPropAddsNothing)
{
    const QString chair = Path(QStringLiteral("chair.dae"));
    Tessaly::Test::WriteFileBytes(chair, ColladaDocument(TriangleGeometry(), R"(<node id="n"><instance_geometry url="#tri"/></node>)"));
    ModelParameter parameters;
    parameters.scale = 2.0f;
    const float placed[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1 };
    Transformer3D* first = scene->LoadSceneProp(chair, parameters, placed);
    Transformer3D* second = scene->LoadSceneProp(chair, ModelParameter(), placed);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->name, second->name);
    EXPECT_EQ(first->name, QStringLiteral("Scene Prop %1").arg(first->id));
    EXPECT_TRUE(scene->root->ContainsNode(first));
    ASSERT_EQ(library.sceneProps.size(), 2u);
    EXPECT_FLOAT_EQ(library.sceneProps[int32_t(first->id)]->scale, 2.0f);
    EXPECT_FLOAT_EQ(first->worldMatrix.m[12], 100.0f);
    EXPECT_EQ(library.scenePropFiles[int32_t(first->id)].fileName, QStringLiteral("chair.dae"));

    const QString table = Path(QStringLiteral("table.obj"));
    Tessaly::Test::WriteFileBytes(table, kTetrahedron);
    Transformer3D* third = scene->LoadSceneProp(table, ModelParameter(), placed);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->sceneObjects.size(), 1u);
    EXPECT_EQ(library.sceneProps.size(), 3u);

    Tessaly::Test::WriteFileBytes(Path(QStringLiteral("broken.dae")), "<COLLADA>");
    const size_t children = scene->root->children.size();
    EXPECT_EQ(scene->LoadSceneProp(Path(QStringLiteral("broken.dae")), parameters, placed), nullptr);
    EXPECT_EQ(Texts(), QStringList({ "Failed to load the COLLADA file.", "Failed to Load Avatar." }));
    EXPECT_EQ(scene->root->children.size(), children);
    EXPECT_EQ(library.sceneProps.size(), 3u);
    library.ClearSceneProps();
}

TEST_F(AvatarLoadingTest, AProjectsAvatarsAndPropsReachTheLoaders)
{
    const QString avatar = AvatarFile(QStringLiteral("body.avt"), AvatarMeta("body.dae"));
    const QByteArray prop = ColladaDocument(TriangleGeometry(), R"(<node id="n"><instance_geometry url="#tri"/></node>)");
    const QByteArray manifest
        = "OSW File Version: 9|^^|Avatar link: 1|^^|Avatar Count: 1|^^|AvatarModel: body.avt|^^|Cloth link: 1|^^|"
          "ClothModel: NULL|^^|SceneProp link: 1|^^|SceneProp Count: 1|^^|ScenePropModel: stand.dae|^^|"
          " 1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 1|^^|ScenePropModelParameter: 1 0 0 1 2 0 0 0|^^|"
          "Animation link: 1|^^|Animation: NULL|^^|AnimationParameter: 1.000000 0 1 2 0 0 0 0 0.000000 0.000000|^^|"
          "PointCacheShapeName: NULL|^^|";
    const QString project = Path(QStringLiteral("scene.zprj"));
    Tessaly::Test::WriteZip(project, { { "scene.osw", manifest }, { "body.avt", ReadAll(avatar) }, { "stand.dae", prop } });
    ASSERT_TRUE(scene->LoadProjectMeta(project, nullptr, nullptr, nullptr, true, false, Vector3()));
    ASSERT_EQ(Avatars().size(), 1u);
    EXPECT_EQ(Avatars().front()->avatarId, QStringLiteral("Emma"));
    ASSERT_EQ(library.sceneProps.size(), 1u);
    EXPECT_FLOAT_EQ(library.sceneProps.begin()->second->node->worldMatrix.m[12], 5.0f);

    // Merged at an offset, the project's avatar joins the first and moves.
    ASSERT_TRUE(scene->LoadProjectMeta(project, nullptr, nullptr, nullptr, true, true, Vector3 { 300.0f, 0.0f, 0.0f }));
    ASSERT_EQ(Avatars().size(), 2u);
    EXPECT_NEAR(Avatars().back()->GetCenter().x - Avatars().front()->GetCenter().x, 300.0f, 1.0f);
    library.ClearSceneProps();
}

} // namespace
