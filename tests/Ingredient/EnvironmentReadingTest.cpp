// The environment description: wind, lights, ground and background read back into the scene.

#include "Ingredient/EnvironmentReading.h"

#include "Ingredient/Light.h"
#include "Ingredient/Transformer.h"
#include "Ingredient/WindController.h"
#include "Support/LibraryFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

class EnvironmentReadingTest : public Tessaly::Test::LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        target.simulationRoot = &root;
        target.backgroundColor = background;
        target.showBackgroundTexture = &showTexture;
        target.groundHeight = &groundHeight;
        // One light of the scene before the document is read.
        const float p[4] = { 0, 1, 0, 0 };
        const float c[4] = { 1, 1, 1, 1 };
        root.AddChild(new Light(p, c, c, c, true, true));
    }
    void TearDown() override
    {
        for (Light* light : lights()) {
            root.RemoveChild(light);
            delete light;
        }
    }
    bool read(const QByteArray& xml)
    {
        const QString path = dir.filePath(QStringLiteral("scene.xml"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(xml);
        file.close();
        return ReadEnvironmentXml(path, target);
    }
    std::vector<Light*> lights() const
    {
        std::vector<Light*> out;
        for (Transformer* child : root.children)
            if (auto* light = dynamic_cast<Light*>(child))
                out.push_back(light);
        return out;
    }

    QTemporaryDir dir;
    Transformer3D root;
    float background[4] = { 0.4f, 0.4f, 0.4f, 1.0f };
    bool showTexture = true;
    float groundHeight = -0.1f;
    EnvironmentTarget target;
};

TEST_F(EnvironmentReadingTest, WindGroundAndBackgroundAreSetAndTheLastOccurrenceWins)
{
    ASSERT_TRUE(read("<Environment Version=\"2.0\">"
                     "<IsWindActivated Value=\"true\"/><IsWindPlanar Value=\"false\"/>"
                     "<WindPosition X=\"1\" Y=\"2\" Z=\"3\"/><WindDirection X=\"0\" Y=\"0\" Z=\"1\"/>"
                     "<WindStrength Value=\"5\"/><WindStrength Value=\"7.5\"/><WindDecay Value=\"x\"/>"
                     "<DoesHandleGroundCollision Value=\"true\"/><GroundHeight Value=\"-5\"/>"
                     "<IsBackgroundTextureShown Value=\"false\"/><BackgroundColor R=\"255\" G=\"0\" B=\"51\" A=\"255\"/>"
                     "<Unknown Value=\"1\"/></Environment>"));
    WindController* wind = library.currentWindController;
    ASSERT_NE(wind, nullptr);
    EXPECT_TRUE(wind->windActivated);
    EXPECT_FALSE(wind->windPlanar);
    EXPECT_FLOAT_EQ(wind->windPosition[1], 2.0f);
    EXPECT_FLOAT_EQ(wind->windStrength, 7.5f);
    EXPECT_FLOAT_EQ(wind->windDecay, 0.0f) << "a number that does not parse reads as 0";
    EXPECT_FLOAT_EQ(wind->GetMatrix().m[12], 1.0f) << "the wind's frame follows its position";
    EXPECT_TRUE(library.simulationProperties.solverParameters.groundCollision);
    EXPECT_FLOAT_EQ(library.simulationProperties.solverParameters.groundHeight, -5.0f);
    EXPECT_FLOAT_EQ(groundHeight, -5.0f);
    EXPECT_FALSE(showTexture);
    EXPECT_FLOAT_EQ(background[0], 1.0f);
    EXPECT_FLOAT_EQ(background[2], 0.2f);
    EXPECT_EQ(lights().size(), 1u) << "a document without lights keeps the scene's";
}

TEST_F(EnvironmentReadingTest, TheDocumentsLightsReplaceTheScenesWithTheirOwnOrDefaultColours)
{
    ASSERT_TRUE(read("<Environment Version=\"2.0\">"
                     "<Light><IsLightOn Value=\"false\"/><IsLightAttachedOnCamera Value=\"false\"/>"
                     "<LightMatrix M11=\"1\" M22=\"1\" M33=\"1\" M44=\"1\" M14=\"10\" M21=\"0.5\"/>"
                     "<LightDiffuse R=\"255\" G=\"0\" B=\"0\" A=\"255\"/></Light>"
                     "<Light/></Environment>"));
    const std::vector<Light*> read2 = lights();
    ASSERT_EQ(read2.size(), 2u) << "existing lights go only before the first";
    EXPECT_FALSE(read2[0]->on);
    EXPECT_FALSE(read2[0]->attachedOnCamera);
    EXPECT_FLOAT_EQ(read2[0]->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(read2[0]->localMatrix.m[12], 10.0f) << "M14 is the translation's x";
    EXPECT_FLOAT_EQ(read2[0]->localMatrix.m[1], 0.5f) << "M21 is stored second";
    // A light without children: directional, on, attached, shadowed, black, all-zero matrix.
    EXPECT_TRUE(read2[1]->directional);
    EXPECT_TRUE(read2[1]->on);
    EXPECT_TRUE(read2[1]->attachedOnCamera);
    EXPECT_TRUE(read2[1]->shadow);
    EXPECT_FLOAT_EQ(read2[1]->ambient[0], 0.0f);
    EXPECT_FLOAT_EQ(read2[1]->localMatrix.m[0], 0.0f);

    // Older documents (and those without a version) take the fixed colours.
    struct Case
    {
        QByteArray version;
        bool attached;
        float diffuse;
    };
    for (const Case& c : { Case { "Version=\"1.0\"", true, 210.0f }, Case { "", false, 110.0f } }) {
        ASSERT_TRUE(read("<Environment " + c.version + "><Light><IsLightAttachedOnCamera Value=\""
                         + (c.attached ? "true" : "false") + "\"/><LightDiffuse R=\"1\" G=\"2\" B=\"3\" A=\"4\"/></Light></Environment>"));
        ASSERT_EQ(lights().size(), 1u);
        EXPECT_FLOAT_EQ(lights()[0]->ambient[0], 140.0f / 255.0f);
        EXPECT_FLOAT_EQ(lights()[0]->diffuse[1], c.diffuse / 255.0f);
        EXPECT_FLOAT_EQ(lights()[0]->diffuse[3], 1.0f);
    }
}

TEST_F(EnvironmentReadingTest, CaseMattersAndFailuresChangeNothing)
{
    ASSERT_TRUE(read("<Environment><IsWindActivated Value=\"TRUE\"/></Environment>"));
    ASSERT_NE(library.currentWindController, nullptr);
    EXPECT_FALSE(library.currentWindController->windActivated);

    EXPECT_FALSE(ReadEnvironmentXml(QString(), target));
    EXPECT_FALSE(ReadEnvironmentXml(dir.filePath(QStringLiteral("missing.xml")), target));
    EXPECT_FALSE(read("<Environment><GroundHeight Value=\"3\"/>"));
    EXPECT_FLOAT_EQ(groundHeight, -0.1f);
}

TEST_F(EnvironmentReadingTest, AnEmptyDocumentMakesNoWind)
{
    ASSERT_TRUE(read("<Environment Version=\"2.0\"/>"));
    EXPECT_EQ(library.currentWindController, nullptr);
    EXPECT_EQ(lights().size(), 1u);
}

} // namespace
} // namespace Tessaly
