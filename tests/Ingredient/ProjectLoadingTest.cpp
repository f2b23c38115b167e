// Project files: the manifest in its versions, refused newer and malformed manifests, and a
// version-9 project that fills the scene whole or merged at an offset.

#include "Ingredient/ProjectLoading.h"

#include "GuiBase/ClothFileInfo.h"
#include "GuiBase/GarmentWriter.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/Light.h"
#include "Ingredient/SceneGraph.h"
#include "Ingredient/WindController.h"
#include "PatternEditor/Editor2D.h"
#include "Support/BareScene.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"
#include "Support/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The manifest our project writer puts for version 9.
QByteArray version9Manifest(const QByteArray& avatars, const QByteArray& props, const QByteArray& garment = "shirt.zpac")
{
    return "OSW File Version: 9|^^|Avatar link: 1|^^|" + avatars + "Cloth link: 1|^^|ClothModel: " + garment
        + "|^^|SceneProp link: 1|^^|" + props
        + "Animation link: 1|^^|Animation: NULL|^^|AnimationParameter: 1.000000 0 1 2 0 0 0 0 0.000000 0.000000|^^|"
          "PointCacheShapeName: NULL|^^|SimulationProperties: sim.smp|^^|";
}

const QByteArray kOneAvatar = "Avatar Count: 1|^^|AvatarModel: /old/place/body.avt|^^|";
const QByteArray kTwoProps = "SceneProp Count: 2|^^|ScenePropModel: /old/chair.obj|^^|"
                             " 1 2 3 4 0 1 0 0 0 0 1 0 0 0 0 1|^^|ScenePropModelParameter: 2.5 0 0 2 1 1 0 0|^^|"
                             " C:\\old\\table top.obj|^^| 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1|^^|"
                             "ScenePropModelParameter: 1 1 0 1 2 0 0 1|^^|";

class ProjectManifestTest : public ::testing::Test
{
protected:
    bool read(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("project.osw"));
        Tessaly::Test::WriteFileBytes(path, text);
        return ReadProjectManifest(path, manifest, error);
    }
    QTemporaryDir dir;
    ProjectManifest manifest;
    QString error;
};

TEST_F(ProjectManifestTest, Version9ListsAvatarsAndPropsWithTheirTransforms)
{
    ASSERT_TRUE(read(version9Manifest(kOneAvatar, kTwoProps))) << error.toStdString();
    EXPECT_EQ(manifest.version, 9);
    EXPECT_EQ(manifest.avatars, QStringList({ "/old/place/body.avt" }));
    EXPECT_EQ(manifest.garment, QStringLiteral("shirt.zpac"));
    ASSERT_EQ(manifest.props.size(), 2u);
    EXPECT_EQ(manifest.props[1].path, QStringLiteral("C:\\old\\table top.obj")) << "blanks stay in a path";
    const float* t = manifest.props[0].transform;
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[4], 2.0f);
    EXPECT_EQ(t[8], 3.0f);
    EXPECT_EQ(t[12], 4.0f);
    EXPECT_FLOAT_EQ(manifest.props[0].parameters.scale, 2.5f);
    EXPECT_EQ(manifest.props[0].parameters.sourceAxis[2], 1);
    EXPECT_TRUE(manifest.props[0].parameters.negate[0]);
    EXPECT_TRUE(manifest.props[1].parameters.negate[2]);

    // No avatar: a count of 0 and one placeholder entry.
    ASSERT_TRUE(read(version9Manifest("Avatar Count: 0|^^|AvatarModel: NULL|^^|", "SceneProp Count: 0|^^|ScenePropModel: NULL|^^|")))
        << error.toStdString();
    EXPECT_TRUE(manifest.avatars.isEmpty());
    EXPECT_TRUE(manifest.props.empty());
}

TEST_F(ProjectManifestTest, OlderVersionsReadTheirOwnRecordForms)
{
    ASSERT_TRUE(read("OSW File Version: 5|^^|Avatar link: 1|^^|AvatarModel: a.avt|^^|AvatarModelParameter: 1 0 0 1 2 0 0 0|^^|"
                     "AvatarSize link: 0|^^|AvatarSize: NULL|^^|Cloth link: 1|^^|ClothModel: g.zpac|^^|"
                     "SceneProp link: 1|^^|ScenePropModel: p one.obj, q.obj|^^|ScenePropModelParameter: 3|^^|"
                     "Animation link: 0|^^|Animation: NULL|^^|AnimationParameter: 1 0 1 2 0 0 0 0 0 0|^^|"
                     "PointCacheShapeName: NULL|^^|Pan link: 0|^^|Pan: NULL|^^|Arrangement point link: 0|^^|"
                     "Arrangement point: NULL|^^|"))
        << error.toStdString();
    ASSERT_EQ(manifest.props.size(), 2u);
    EXPECT_EQ(manifest.props[0].path, QStringLiteral("p one.obj"));
    EXPECT_FLOAT_EQ(manifest.props[1].parameters.scale, 3.0f);
    EXPECT_EQ(manifest.props[1].transform[5], 1.0f) << "identity before version 9";

    ASSERT_TRUE(read("OSW File Version: 2\nAvatarModel: body.obj\nAvatarModelParameter: 1 0 0 1 2 0 0 0\n"
                     "AvatarSize: NULL\nAvatarPose: my pose.pos\nClothModel: g.pac\nScenePropModel: NULL\n"
                     "ScenePropModelParameter: 1 0 0 1 2 0 0 0\nAnimation: NULL\n"
                     "AnimationParameter: 1 0 1 2 0 0 0 0 0.5\nPointCacheShapeName: NULL\n"))
        << error.toStdString();
    EXPECT_EQ(manifest.pose, QStringLiteral("my pose.pos"));
    EXPECT_EQ(manifest.garment, QStringLiteral("g.pac"));

    ASSERT_TRUE(read("body: man.obj\nmotion: walk.bvh\npose: p.pos\nskn: s.skn\ncloth: c.pac\n"));
    EXPECT_EQ(manifest.version, 1);
    EXPECT_EQ(manifest.avatars, QStringList({ "man.obj" }));
    EXPECT_EQ(manifest.animation, QStringLiteral("walk.bvh"));
}

TEST_F(ProjectManifestTest, NewerAndMalformedManifestsAreRefusedWithTheirMessage)
{
    struct Case
    {
        QByteArray text;
        const char* message;
    };
    const Case cases[] = {
        { "OSW File Version: 10|^^|whatever", "Failed to load the Project file. The file was created in a higher version." },
        { "OSW File Version: 9|^^|Avatar lnk: 1|^^|", "Failed to read the Project meta file - avatarLink" },
        { "OSW File Version: 9|^^|Avatar link: 1|^^|Avatar Count: 1|^^|AvatarModel: |^^|", "Failed to read AVT file." },
        { version9Manifest(kOneAvatar, kTwoProps).replace("Cloth link: 1|^^|", "Cloth link: x|^^|"),
          "Failed to read the Project meta file - clothLink" },
        { version9Manifest(kOneAvatar, kTwoProps).replace("AnimationParameter: 1.000000", "AnimationParameter: q"),
          "Failed to read the Project meta file - AnimationParameter" },
        { "OSW File Version: 8|^^|Avatar link: 1|^^| AvatarModel: a.avt|^^|", "Failed to read AVT file." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(read(c.text));
        EXPECT_EQ(error, QLatin1String(c.message));
    }
    EXPECT_FALSE(read("nothing of a manifest"));
    EXPECT_TRUE(error.startsWith(QLatin1String("Failed to read the Project file - ")));
}

class Frame : public MainFrameBase
{
public:
    View2DBase* Get2DView() override { return &view; }
    View2DBase view;
};

class ProjectLoadingTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        frame.view.editor = &source;
        for (float x0 : { 0.0f, 300.0f }) {
            auto* piece = new Pattern(std::vector<Vector2> { { x0, 0 }, { x0 + 200, 0 }, { x0 + 200, 300 }, { x0, 300 } });
            piece->PlusRefer();
            GiveSquareMesh(*piece, x0, 0.0f, 200.0f);
            source.patterns.push_back(piece);
        }
        const QString garment = dir.filePath(QStringLiteral("shirt.zpac"));
        ASSERT_TRUE(SaveGarment(frame, garment));
        const QByteArray environment = "<Environment Version=\"2.0\"><IsWindActivated Value=\"true\"/><Light/>"
                                       "<BackgroundColor R=\"0\" G=\"255\" B=\"0\" A=\"255\"/></Environment>";
        Tessaly::Test::WriteZip(dir.filePath(QStringLiteral("project.zprj")),
                 { { "project.osw", version9Manifest(kOneAvatar, kTwoProps) },
                   { "body.avt", "avatar" },
                   { "shirt.zpac", readAll(garment) },
                   { "chair.obj", "v 0 0 0" },
                   { "table top.obj", "v 1 1 1" },
                   { "project.xml", environment } });

        loaders.loadAvatarFile = [this](const QString& path, bool add) {
            avatarsLoaded.append(QFileInfo(path).fileName() + (add ? QStringLiteral(" added") : QString()));
            return true;
        };
        loaders.loadSceneProp = [this](const QString& path, const ModelParameter& parameters, const float (&t)[16]) {
            propsLoaded.append(QStringLiteral("%1 %2 %3").arg(QFileInfo(path).fileName()).arg(parameters.scale).arg(t[4]));
        };
        loaders.moveAddedAvatars = [this](const Vector3& offset) { movedBy = offset; };
        loaders.garmentScene = GarmentScene { &root, &clothNode };
        loaders.environment.simulationRoot = &root;
        loaders.environment.backgroundColor = background;
        request.archivePath = dir.filePath(QStringLiteral("project.zprj"));
        request.editor = &target;
        request.history = &history;
        request.garmentText = &garmentText;
    }
    void TearDown() override
    {
        for (Pattern* piece : source.patterns)
            piece->MinusRefer();
        source.patterns.clear();
        for (Transformer* child : std::vector<Transformer*>(root.children)) {
            root.RemoveChild(child);
            delete child;
        }
        PatternFixture::TearDown();
    }

    QTemporaryDir dir;
    Tessaly::Test::MessageSpy spy;
    PatternEditor source;
    PatternEditor target;
    Frame frame;
    Transformer3D root;
    Transformer3D clothNode;
    ProjectLoaders loaders;
    ProjectLoadRequest request;
    std::vector<ClothFileInfo> history;
    QString garmentText;
    float background[4] = { 0.4f, 0.4f, 0.4f, 1.0f };
    QStringList avatarsLoaded;
    QStringList propsLoaded;
    Vector3 movedBy;
};

TEST_F(ProjectLoadingTest, AVersion9ProjectOpensAvatarGarmentPropsAndEnvironment)
{
    ASSERT_TRUE(LoadProjectMeta(request, loaders));
    EXPECT_EQ(avatarsLoaded, QStringList({ "body.avt" }));
    EXPECT_EQ(target.patterns.size(), 2u);
    ASSERT_NE(library.currentClothController, nullptr);
    EXPECT_EQ(clothNode.sceneObjects.size(), 2u);
    EXPECT_EQ(propsLoaded, QStringList({ "chair.obj 2.5 2", "table top.obj 1 0" }));
    ASSERT_NE(library.currentWindController, nullptr);
    EXPECT_TRUE(library.currentWindController->windActivated);
    EXPECT_FLOAT_EQ(background[1], 1.0f);
    EXPECT_EQ(library.currentFiles[CurrentGarmentFile].path, QStringLiteral("NULL")) << "a garment of a project";
    EXPECT_TRUE(spy.messages().isEmpty()) << spy.messages().front().text.toStdString();
    // Nothing is left beside the project, and its private folder is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ProjectLoadingTest, TheSceneOpensAProjectsGarmentUnderClothAndItsLightsUnderTheRoot)
{
    Tessaly::Test::BareScene scene;
    ASSERT_TRUE(scene.LoadProjectMeta(request.archivePath, &target, &history, &garmentText, true, false, Vector3()));
    EXPECT_EQ(target.patterns.size(), 2u);
    ASSERT_EQ(scene.FindNode(QStringLiteral("Cloth")), scene.clothNode);
    EXPECT_EQ(scene.clothNode->sceneObjects.size(), 2u);
    EXPECT_EQ(scene.GetLights().size(), 1u);
    EXPECT_FLOAT_EQ(scene.backgroundColor[1], 1.0f);
    for (Light* light : scene.GetLights()) {
        scene.root->RemoveChild(light);
        delete light;
    }
    if (ClothController* cloth = library.currentClothController)
        library.RemoveClothController(cloth);
}

TEST_F(ProjectLoadingTest, AMergedProjectAddsAvatarsAndGarmentAtTheOffsetOnly)
{
    request.merge = true;
    request.offset = Vector3 { 100.0f, 0.0f, 50.0f };
    ASSERT_TRUE(LoadProjectMeta(request, loaders));
    EXPECT_EQ(avatarsLoaded, QStringList({ "body.avt added" }));
    EXPECT_EQ(movedBy.x, 100.0f);
    ASSERT_EQ(target.patterns.size(), 2u);
    EXPECT_FLOAT_EQ(target.patterns[0]->Mesh3D::positions[0].x, 100.0f) << "the garment moved by the offset";
    EXPECT_TRUE(propsLoaded.isEmpty());
    EXPECT_EQ(library.currentWindController, nullptr) << "no environment when merging";
}

TEST_F(ProjectLoadingTest, ANewerOrEmptyProjectLoadsNothing)
{
    Tessaly::Test::WriteZip(request.archivePath, { { "project.osw", "OSW File Version: 10|^^|" } });
    EXPECT_FALSE(LoadProjectMeta(request, loaders));
    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_EQ(spy.messages().back().text, QStringLiteral("Failed to load the Project file. The file was created in a higher version."));
    EXPECT_TRUE(avatarsLoaded.isEmpty());
    EXPECT_TRUE(target.patterns.empty());

    // An empty archive beside other files deletes nothing.
    Tessaly::Test::WriteZip(request.archivePath, {});
    Tessaly::Test::WriteFileBytes(dir.filePath(QStringLiteral("keep.txt")), "mine");
    EXPECT_FALSE(LoadProjectMeta(request, loaders));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("shirt.zpac"))));
}

} // namespace
} // namespace Tessaly
