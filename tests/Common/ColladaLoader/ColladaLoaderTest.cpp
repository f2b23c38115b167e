#include "Common/ColladaLoader/ColladaLoader.h"

#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Common/ColladaLoader/ColladaDocuments.h"
#include "Support/LibraryFixture.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "Renderer/MatMesh.h"
#include "Renderer/MatShape.h"
#include "Support/MessageSpy.h"

#include <QImage>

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

// ---- Materials and textures ----

class ColladaMaterialTest : public ColladaLoaderTest
{
protected:
    // The one material of a document holding the technique body.
    const ColladaMaterial* ReadMaterial(const QString& technique, const QString& params = {}, bool sketchUp = false)
    {
        QByteArray text = ColladaDocument(EffectMaterial(technique, params), "<node id=\"n\"/>");
        if (sketchUp)
            text.replace("<created>", "<contributor><authoring_tool>Google SketchUp 8</authoring_tool></contributor><created>");
        if (!Read(text) || scene.materials.size() != 1)
            return nullptr;
        return &scene.materials[0];
    }
    // A 2x2 picture beside the document.
    void WritePicture(const QString& name)
    {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(dir.filePath(name)));
    }
    // Loads a document whose node shows "tri" bound to material "m"; the bound material of its mesh.
    Material* LoadBoundMaterial(const QString& effect)
    {
        const QString nodes = R"(<node id="n"><instance_geometry url="#tri"><bind_material><technique_common>
            <instance_material symbol="mat" target="#m"/></technique_common></bind_material></instance_geometry></node>)";
        QString geometry = TriangleGeometry();
        geometry.replace(QStringLiteral("<triangles count=\"1\">"), QStringLiteral("<triangles count=\"1\" material=\"mat\">"));
        if (!loader.Load(Write(ColladaDocument(geometry + effect, nodes)), false, 1.0f, false))
            return nullptr;
        std::map<uint32_t, MatShape*> shapes;
        loader.root->CollectMatShapes(shapes, false);
        if (shapes.size() != 1 || shapes.begin()->second->meshes.empty())
            return nullptr;
        return shapes.begin()->second->meshes[0]->material;
    }
    void TearDown() override
    {
        if (loader.root)
            DeleteAvatarNode(loader.root);
        loader.root = nullptr;
    }
};

TEST_F(ColladaMaterialTest, ShininessFollowsTheLightingModel)
{
    const struct
    {
        const char* technique;
        float expected;
    } cases[] = {
        { "<phong><shininess><float>200</float></shininess></phong>", 128.0f },
        { "<phong><shininess><float>-3</float></shininess></phong>", 1.0f },
        { "<blinn><shininess><float>0.25</float></shininess></blinn>", 96.0f },
        { "<blinn><shininess><float>1</float></shininess></blinn>", 1.0f },
        { "<blinn><shininess><float>7</float></shininess></blinn>", 1.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.technique);
        const ColladaMaterial* material = ReadMaterial(c.technique);
        ASSERT_NE(material, nullptr) << error.toStdString();
        EXPECT_TRUE(material->hasShininess);
        EXPECT_FLOAT_EQ(material->shininess, c.expected);
    }
}

TEST_F(ColladaMaterialTest, TransparencyGivesOpacityOrConstantColourBlending)
{
    const struct
    {
        const char* name;
        const char* technique;
        bool sketchUp;
        bool blending;
        float opacity; // when not blending
        float blendColour[4]; // when blending
    } cases[] = {
        { "alpha one", R"(<lambert><transparent opaque="A_ONE"><color>1 1 1 0.5</color></transparent>
            <transparency><float>0.8</float></transparency></lambert>)", false, false, 0.4f, {} },
        { "alpha one from SketchUp", R"(<lambert><transparent opaque="A_ONE"><color>1 1 1 0.5</color></transparent>
            <transparency><float>0.8</float></transparency></lambert>)", true, false, 0.1f, {} },
        { "transparency alone", "<lambert><transparency><float>0.3</float></transparency></lambert>", false, false, 0.3f, {} },
        { "white rgb zero", R"(<constant><transparent opaque="RGB_ZERO"><color>1 1 1 1</color></transparent>
            <transparency><float>1</float></transparency></constant>)", false, false, 0.0f, {} },
        { "black rgb zero", R"(<constant><transparent opaque="RGB_ZERO"><color>0 0 0 1</color></transparent></constant>)",
          false, false, 1.0f, {} },
        { "grey rgb zero", R"(<phong><transparent opaque="RGB_ZERO"><color>0.5 0.5 0.5 1</color></transparent>
            <transparency><float>1</float></transparency></phong>)", false, true, 0.0f, { 0.5f, 0.5f, 0.5f, 0.5f } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ColladaMaterial* material = ReadMaterial(c.technique, {}, c.sketchUp);
        ASSERT_NE(material, nullptr) << error.toStdString();
        const ColladaTransparency& t = material->transparency;
        ASSERT_TRUE(t.present);
        EXPECT_EQ(t.blending, c.blending);
        if (c.blending) {
            EXPECT_EQ(t.blendSource, ColladaGl::kOneMinusConstantColor);
            EXPECT_EQ(t.blendDestination, ColladaGl::kConstantColor);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(t.blendColour[i], c.blendColour[i], 1e-5f);
            EXPECT_FALSE(t.hasOpacity);
        } else {
            EXPECT_EQ(t.blendSource, ColladaGl::kSrcAlpha);
            ASSERT_TRUE(t.hasOpacity);
            EXPECT_NEAR(t.opacity, c.opacity, 1e-6f);
        }
    }
}

TEST_F(ColladaMaterialTest, ChannelsResolveParamsAndSamplers)
{
    const QString images = R"(<image id="img"><init_from>file:///pictures/skin.png</init_from></image>)";
    ASSERT_TRUE(Read(ColladaDocument(EffectMaterial(
        R"(<phong><emission><color>0.1 0.2 0.3 1</color></emission><ambient><param ref="amb"/></ambient>
             <diffuse><texture texture="s" texcoord="UVSET0"/></diffuse><specular><param ref="missing"/></specular></phong>)",
        R"(<newparam sid="amb"><float4>0.4 0.5 0.6 1</float4></newparam>)" + SamplerParams(
            "<wrap_s>CLAMP</wrap_s><wrap_t>MIRROR</wrap_t><minfilter>NONE</minfilter><magfilter>NEAREST</magfilter>"
            "<border_color>1 0 0 1</border_color>"), {}, images), "<node id=\"n\"/>"))) << error.toStdString();
    const ColladaMaterial& m = scene.materials.at(0);
    EXPECT_EQ(m.name, QStringLiteral("Skin"));
    EXPECT_TRUE(m.emission.hasColour);
    EXPECT_FLOAT_EQ(m.emission.colour[2], 0.3f);
    ASSERT_TRUE(m.ambient.hasColour);
    EXPECT_FLOAT_EQ(m.ambient.colour[1], 0.5f);
    EXPECT_FALSE(m.specular.hasColour) << "an unresolved param changes nothing";
    ASSERT_TRUE(m.diffuse.hasTexture);
    const ColladaTexture& texture = m.diffuse.texture;
    EXPECT_EQ(texture.kind, 1);
    EXPECT_EQ(texture.texCoordSet, QStringLiteral("UVSET0"));
    EXPECT_EQ(texture.imagePath, QStringLiteral("/pictures/skin.png"));
    EXPECT_EQ(texture.wrapS, ColladaGl::kClamp);
    EXPECT_EQ(texture.wrapT, ColladaGl::kMirroredRepeat);
    EXPECT_EQ(texture.minFilter, ColladaGl::kNearestMipmapLinear);
    EXPECT_EQ(texture.magFilter, ColladaGl::kNearest);
    EXPECT_TRUE(texture.hasBorder);
    EXPECT_FLOAT_EQ(m.diffuse.tint[0], 0.74509805f);
}

TEST_F(ColladaMaterialTest, UnusableEffectsAndImagesAreLoggedAndSkipped)
{
    // A shader profile ahead of the common one is passed over.
    ASSERT_TRUE(Read(ColladaDocument(EffectMaterial("<lambert><diffuse><color>0.1 0.2 0.3 1</color></diffuse></lambert>", {},
        R"(<profile_CG><technique sid="cg"><pass sid="p"/></technique></profile_CG>)"), "<node id=\"n\"/>")))
        << error.toStdString();
    EXPECT_TRUE(scene.materials.at(0).valid);
    EXPECT_TRUE(scene.materials[0].diffuse.hasColour);
    EXPECT_TRUE(scene.log.contains(QStringLiteral(" Unsupported effect profile\n ")));

    // An image that is not a file is refused; its channel stays as it was.
    ASSERT_TRUE(Read(ColladaDocument(EffectMaterial(R"(<lambert><diffuse><texture texture="s" texcoord="t"/></diffuse></lambert>)",
        SamplerParams(), {}, R"(<image id="img"><init_from>http://example.com/skin.png</init_from></image>)"),
        "<node id=\"n\"/>")));
    EXPECT_FALSE(scene.materials.at(0).diffuse.hasTexture);
    EXPECT_FALSE(scene.materials[0].diffuse.hasColour);
    EXPECT_TRUE(scene.log.contains(QStringLiteral("Only images with a \"file\" scheme URI are supported in this version\n")));

    // A missing effect makes no material.
    QByteArray text = ColladaDocument(EffectMaterial("<lambert/>"), "<node id=\"n\"/>");
    text.replace("url=\"#fx\"", "url=\"#nothing\"");
    ASSERT_TRUE(Read(text));
    EXPECT_FALSE(scene.materials.at(0).valid);
    EXPECT_TRUE(scene.log.contains(QStringLiteral(" Failed to locate effect\n ")));
}

TEST_F(ColladaMaterialTest, ADiffuseTextureBesideTheDocumentTintsAndAddsAnAmbientMap)
{
    WritePicture(QStringLiteral("skin.png"));
    Material* material = LoadBoundMaterial(EffectMaterial(
        R"(<lambert><diffuse><texture texture="s" texcoord="UVSET0"/></diffuse></lambert>)", SamplerParams(), {},
        R"(<image id="img"><init_from>skin.png</init_from></image>)"));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, QStringLiteral("Skin"));
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(material->frontDiffuse[c], 0.74509805f);
    const Texture* diffuse = material->FindTexture(Texture::DiffuseMap);
    const Texture* ambient = material->FindTexture(Texture::AmbientMap);
    ASSERT_NE(diffuse, nullptr);
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(diffuse->image, ambient->image);
    EXPECT_EQ(diffuse->texCoordSetName, QStringLiteral("UVSET0"));
}

TEST_F(ColladaMaterialTest, PicturesOutsideTheDocumentsFolderAreNotRead)
{
    QTemporaryDir elsewhere;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString outside = elsewhere.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(picture.save(outside));
    const size_t textures = library.textureList.size();
    Material* material = LoadBoundMaterial(EffectMaterial(
        R"(<lambert><diffuse><texture texture="s" texcoord="t"/></diffuse></lambert>)", SamplerParams(), {},
        QStringLiteral(R"(<image id="img"><init_from>file://%1</init_from></image>)").arg(outside)));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->FindTexture(Texture::DiffuseMap), nullptr);
    EXPECT_EQ(library.textureList.size(), textures);
    EXPECT_TRUE(loader.log.contains(QStringLiteral("Error: texture creation\n")));

    // The same name beside the document is what a moved document finds.
    WritePicture(QStringLiteral("secret.png"));
    material = nullptr;
    DeleteAvatarNode(loader.root);
    loader.root = nullptr;
    material = LoadBoundMaterial(EffectMaterial(
        R"(<lambert><diffuse><texture texture="s" texcoord="t"/></diffuse></lambert>)", SamplerParams(), {},
        QStringLiteral(R"(<image id="img"><init_from>file://%1</init_from></image>)").arg(outside)));
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->FindTexture(Texture::DiffuseMap), nullptr);
    EXPECT_TRUE(material->FindTexture(Texture::DiffuseMap)->image->filePath.startsWith(dir.path()));
}

TEST_F(ColladaMaterialTest, AMaterialWithoutEffectLeavesTheMeshItsDefault)
{
    QString effect = EffectMaterial("<lambert><diffuse><color>0 1 0 1</color></diffuse></lambert>");
    effect.replace(QStringLiteral("url=\"#fx\""), QStringLiteral("url=\"#nothing\""));
    Material* material = LoadBoundMaterial(effect);
    if (material) {
        EXPECT_NE(material->name, QStringLiteral("Skin"));
    }
    for (const Material* listed : library.materialList)
        EXPECT_NE(listed->name, QStringLiteral("Skin"));
}

} // namespace
