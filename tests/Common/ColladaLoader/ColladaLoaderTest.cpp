#include "Common/ColladaLoader/ColladaLoader.h"

#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Common/ColladaLoader/ColladaDocuments.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class ColladaLoaderTest : public LibraryFixture
{
protected:
    bool Read(const QByteArray& text)
    {
        error.clear();
        return loader.ReadDocument(QString(), &text, 1.0f, scene, error);
    }
    QString Write(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("model.dae"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    ColladaLoader loader;
    ColladaScene scene;
    QString error;
    QTemporaryDir dir;
};

TEST_F(ColladaLoaderTest, LengthsTakeTheDocumentUnitInMillimetres)
{
    ASSERT_TRUE(Read(ColladaDocument({}, "<node id=\"n\"><translate>5 0 0</translate></node>", "0.01"))) << error.toStdString();
    ASSERT_EQ(scene.nodes.size(), 1u);
    EXPECT_FLOAT_EQ(scene.nodes[0].local.m[12], 50.0f);
    EXPECT_EQ(scene.nodes[0].transformSteps.size(), 1u);

    ASSERT_TRUE(Read(ColladaDocument({}, "<node id=\"n\"><translate>5 0 0</translate></node>", "0")));
    EXPECT_FLOAT_EQ(scene.nodes[0].local.m[12], 5000.0f) << "a unit of 0 counts as metres";
}

TEST_F(ColladaLoaderTest, TransformsComposeInDocumentOrder)
{
    ASSERT_TRUE(Read(ColladaDocument({}, R"(<node id="n"><rotate>0 0 1 90</rotate><translate>10 0 0</translate>
        <skew>45 1 0 0 0 1 0</skew></node><node id="m"><matrix>1 0 0 0.5 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node>)")));
    ASSERT_EQ(scene.nodes.size(), 2u);
    EXPECT_NEAR(scene.nodes[0].local.m[12], 0.0f, 1e-2f);
    EXPECT_NEAR(scene.nodes[0].local.m[13], 10000.0f, 1e-2f);
    EXPECT_EQ(scene.nodes[0].transformSteps.size(), 2u) << "a skew adds no step";
    EXPECT_FLOAT_EQ(scene.nodes[1].local.m[12], 500.0f);
}

TEST_F(ColladaLoaderTest, MaterialProgressCountsWithinEachLibrary)
{
    auto library = [](int count, int first) {
        QString text = QStringLiteral("<library_materials>");
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("<material id=\"m%1\"/>").arg(first + i);
        return text + QStringLiteral("</library_materials>");
    };
    std::vector<int> steps;
    loader.progress = [&steps](const QString& text, int percent) {
        if (text == QStringLiteral("Loading Materials"))
            steps.push_back(percent);
    };
    ASSERT_TRUE(Read(ColladaDocument(library(4, 0) + library(2, 4), "<node id=\"n\"/>")));
    EXPECT_EQ(steps, (std::vector<int> { 40, 40, 42, 45, 47, 40, 45 }));
    EXPECT_EQ(scene.materials.size(), 6u);
}

TEST_F(ColladaLoaderTest, InverseBindCountMustMatchTheJoints)
{
    const QString values47 = IdentityMatrices(3).section(QLatin1Char(' '), 0, 46);
    ASSERT_TRUE(Read(ColladaDocument(TriangleGeometry() + TriangleSkin(values47, 47, "1 1 1", "0 0 1 0 2 0"),
                                     SkinnedJoints())));
    ASSERT_EQ(scene.skins.size(), 1u);
    EXPECT_FALSE(scene.skins[0].valid);
    EXPECT_TRUE(scene.log.contains(QStringLiteral("Wrong InverseBindMatrix Count in Skin Controller")));

    ASSERT_TRUE(Read(ColladaDocument(TriangleGeometry() + TriangleSkin(IdentityMatrices(3, "0.1"), 48, "1 1 1", "0 0 1 0 2 0"),
                                     SkinnedJoints())));
    ASSERT_TRUE(scene.skins[0].valid);
    EXPECT_FLOAT_EQ(scene.skins[0].inverseBindMatrices[2].m[12], 100.0f);
}

TEST_F(ColladaLoaderTest, JointIndexOutOfRangeBecomesTheLastJoint)
{
    ASSERT_TRUE(Read(ColladaDocument(TriangleGeometry() + TriangleSkin(IdentityMatrices(3), 48, "2 1 1", "0 0 5 1 -1 0 1 1"),
                                     SkinnedJoints())));
    ASSERT_EQ(scene.skins.size(), 1u);
    const ColladaSkin& skin = scene.skins[0];
    ASSERT_TRUE(skin.valid);
    ASSERT_EQ(skin.influences[0].size(), 2u);
    EXPECT_EQ(skin.influences[0][1].joint, 2u);
    EXPECT_FLOAT_EQ(skin.influences[0][1].weight, 0.8f);
    EXPECT_EQ(skin.influences[1][0].joint, 2u) << "a negative index as well";
    EXPECT_EQ(scene.log.count(QStringLiteral("Out of bound in JointIndex in Skin Controller")), 1);
    EXPECT_EQ(scene.FindJointNode(skin, 1, { 0 }), 1);
}

struct DamagedCase
{
    const char* what;
    QByteArray text;
};

TEST_F(ColladaLoaderTest, DamagedDocumentsFailWithAReason)
{
    const DamagedCase cases[] = {
        { "vertex index past the positions", ColladaDocument(TriangleGeometry("0 1 7"), "<node id=\"n\"/>") },
        { "fewer indices than the count", ColladaDocument(TriangleGeometry("0 1"), "<node id=\"n\"/>") },
        { "cut off", ColladaDocument(TriangleGeometry(), "<node id=\"n\"/>").left(300) },
        { "no scene", QByteArray("<?xml version=\"1.0\"?><COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
                                 "version=\"1.4.1\"><asset><created>2026-01-01T00:00:00</created><modified>"
                                 "2026-01-01T00:00:00</modified></asset></COLLADA>") },
        { "empty visual scene", ColladaDocument({}, {}) },
    };
    for (const DamagedCase& c : cases) {
        EXPECT_FALSE(Read(c.text)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // A short weight list is refused, not read past.
    ASSERT_TRUE(Read(ColladaDocument(TriangleGeometry() + TriangleSkin(IdentityMatrices(3), 48, "2 2 2", "0 0"),
                                     SkinnedJoints())));
    EXPECT_FALSE(scene.skins[0].valid);
}

TEST_F(ColladaLoaderTest, FailedLoadShowsOneMessageAndLeavesTheLibrary)
{
    MessageSpy spy;
    const size_t shapes = library.shapeList.size();
    const size_t materials = library.materialList.size();
    const QString path = Write(ColladaDocument(TriangleGeometry() + "<library_materials><material id=\"m\"/></library_materials>", {}));
    EXPECT_FALSE(loader.Load(path, true, 1.0f, false));
    EXPECT_EQ(loader.root, nullptr);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Failed to load the COLLADA file."));
    ASSERT_FALSE(loader.log.isEmpty());
    EXPECT_EQ(loader.log.last(), QStringLiteral("the visual scene holds no node"));
    EXPECT_EQ(library.shapeList.size(), shapes);
    EXPECT_EQ(library.materialList.size(), materials);
}

TEST_F(ColladaLoaderTest, ZUpTurnsOnlyTheRoot)
{
    MessageSpy spy;
    const QString path = Write(ColladaDocument(TriangleGeometry(),
        "<node id=\"n\"><translate>0 0 1</translate><instance_geometry url=\"#tri\"/></node>", "1", "Z_UP"));
    ASSERT_TRUE(loader.Load(path, true, 1.0f, false));
    AvatarRoot* root = loader.root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, QStringLiteral("Collada Root"));
    EXPECT_NEAR(root->localMatrix.m[6], -1.0f, 1e-6f);
    EXPECT_NEAR(root->localMatrix.m[9], 1.0f, 1e-6f);
    auto* node = dynamic_cast<Transformer3D*>(root->children.at(0));
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->localMatrix.m[14], 1000.0f);
    // Z up becomes Y up in the world.
    EXPECT_NEAR(node->worldMatrix.m[13], 1000.0f, 1e-3f);
    // The rigid shape got a skin of its own, bound to its node.
    std::vector<SkinController*> skins;
    root->CollectSkinMeshes(skins);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_TRUE(skins[0]->valid);
    EXPECT_TRUE(spy.messages().isEmpty());
    DeleteAvatarNode(root);
}

TEST_F(ColladaLoaderTest, SkinOverPlainNodesStaysInBindPose)
{
    MessageSpy spy;
    QString nodes = SkinnedJoints();
    nodes.replace(QStringLiteral(" type=\"JOINT\""), QString());
    const QString path = Write(ColladaDocument(TriangleGeometry() + TriangleSkin(IdentityMatrices(3), 48, "1 1 1", "0 0 1 0 2 0"), nodes));
    ASSERT_TRUE(loader.Load(path, false, 1.0f, false));
    std::vector<SkinController*> skins;
    loader.root->CollectSkinMeshes(skins);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_FALSE(skins[0]->valid);
    DeleteAvatarNode(loader.root);
}

} // namespace
