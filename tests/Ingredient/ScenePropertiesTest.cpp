#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/RenderProperties.h"
#include "Ingredient/SimulationProperties.h"

#include "Support/GermanNumbers.h"
#include "Support/LibraryFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

// Records what the render settings send to the renderer.
class RendererFrame : public MainFrameBase
{
public:
    void SendHQRendererCommand(QString command) override { commands << command; }
    void SetHQRenderSize(const double* size) override
    {
        width = size[0];
        height = size[1];
    }
    QStringList commands;
    double width = 0.0;
    double height = 0.0;
};

class ScenePropertiesTest : public Test::LibraryFixture
{
protected:
    QString PathOf(const QString& name) const { return folder.filePath(name); }
    void Write(const QString& name, const QByteArray& text) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

// ---- simulation settings ----

TEST_F(ScenePropertiesTest, ASimulationPresetIsWrittenAsVersion5AndReadsBackEqualUnderAGermanLocale)
{
    GERMAN_NUMBERS_OR_SKIP(german);
    SimulationProperties written;
    written.SavePresetFile(PathOf(QStringLiteral("Fast.smp")));
    const QByteArray text = Read(QStringLiteral("Fast.smp"));
    ASSERT_TRUE(text.startsWith("Version: 5|^^|0.033333 1|^^|")) << text.constData();
    const QList<QByteArray> values = text.mid(int(qstrlen("Version: 5|^^|0.033333 1|^^|"))).trimmed().split(' ');
    EXPECT_EQ(values.size(), 26);
    EXPECT_TRUE(text.endsWith('\n'));

    written.stepTime = 0.02f;
    written.subStepCount = 7;
    written.solverParameters.airDamping = 2.5f;
    written.solverParameters.gravity[1] = -4900.0f;
    written.solverParameters.avatarVertexTriangle = true;
    written.solverParameters.groundCollision = false;
    written.solverParameters.groundHeight = 12.5f;
    written.solverParameters.avoidanceStiffness = 0.25f;
    ASSERT_TRUE(written.SavePresetFile(PathOf(QStringLiteral("Fast.smp"))));
    SimulationProperties read;
    ASSERT_TRUE(read.LoadPresetFile(PathOf(QStringLiteral("Fast.smp"))));
    EXPECT_EQ(read.presetName, QStringLiteral("Fast"));
    EXPECT_FLOAT_EQ(read.stepTime, 0.02f);
    EXPECT_EQ(read.subStepCount, 7u);
    EXPECT_FLOAT_EQ(read.solverParameters.airDamping, 2.5f);
    EXPECT_FLOAT_EQ(read.solverParameters.gravity[1], -4900.0f);
    EXPECT_TRUE(read.solverParameters.avatarVertexTriangle);
    EXPECT_FALSE(read.solverParameters.groundCollision);
    EXPECT_FLOAT_EQ(read.solverParameters.groundHeight, 12.5f);
    EXPECT_FLOAT_EQ(read.solverParameters.avoidanceStiffness, 0.25f);
    EXPECT_FALSE(library.groundTriangle.collision) << "loading applies the ground";
    EXPECT_FLOAT_EQ(library.groundTriangle.height, 12.5f);
    library.groundTriangle.collision = true;
    library.groundTriangle.SetHeight(0.0f);
}

TEST_F(ScenePropertiesTest, OlderSimulationPresetsReadByTheirVersion)
{
    const QByteArray line14 = "0.033333 500000.000000 1.000000 0.000000 500.000000 0.000000 300.000000 "
                              "0.000000 -9800.000000 0.000000 50 1 0 0.000100 ";
    // Version 4: line feeds, ground values and avoidance stiffness.
    Write(QStringLiteral("Four.smp"),
          "Version: 4\n 0.01 80\n" + line14 + "1 1 1 0 1 1 1 1 1 0 33.5 0.5\n");
    SimulationProperties four;
    ASSERT_TRUE(four.LoadPresetFile(PathOf(QStringLiteral("Four.smp"))));
    EXPECT_EQ(four.presetName, QStringLiteral("Four"));
    EXPECT_EQ(four.subStepCount, 50u) << "80 steps become 50";
    EXPECT_FLOAT_EQ(four.stepTime, 0.01f);
    EXPECT_FALSE(four.solverParameters.groundCollision);
    EXPECT_FLOAT_EQ(four.solverParameters.groundHeight, 33.5f);
    EXPECT_FLOAT_EQ(four.solverParameters.avoidanceStiffness, 0.5f);
    // Version 1: seven flags, no ground values.
    Write(QStringLiteral("One.smp"), "Version: 1\n 0.02 0\n" + line14 + "1 1 1 0 1 1 1 1\n");
    SimulationProperties one;
    one.solverParameters.avatarVertexTriangle = true;
    one.solverParameters.groundCollision = false;
    ASSERT_TRUE(one.LoadPresetFile(PathOf(QStringLiteral("One.smp"))));
    EXPECT_EQ(one.subStepCount, 1u) << "0 steps become 1";
    EXPECT_FALSE(one.solverParameters.avatarVertexTriangle);
    EXPECT_TRUE(one.solverParameters.groundCollision);
    EXPECT_FLOAT_EQ(one.solverParameters.groundHeight, 0.0f);
    // A missing file changes nothing.
    SimulationProperties missing;
    EXPECT_FALSE(missing.LoadPresetFile(PathOf(QStringLiteral("None.smp"))));
    EXPECT_EQ(missing.presetName, QStringLiteral("Normal"));
    library.groundTriangle.collision = true;
    library.groundTriangle.SetHeight(0.0f);
}

TEST_F(ScenePropertiesTest, TheThreadCountIsLimitedToTheProcessors)
{
    const struct
    {
        int requested, processors, expected;
    } cases[] = { { 64, 8, 8 }, { 4, 8, 4 }, { 0, 8, 1 }, { 1, 1, 1 }, { 8 / 2, 8, 4 }, { 3, 0, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(SimulationProperties::LimitThreadCount(c.requested, c.processors), c.expected)
            << c.requested << " on " << c.processors;
}

TEST_F(ScenePropertiesTest, ApplyingAPresetKeepsTheThreadCountAndTheIntersectionPass)
{
    SimulationProperties preset;
    preset.presetName = QStringLiteral("Best");
    preset.stepTime = 0.0001f;
    preset.subStepCount = 9;
    preset.threadCount = 77;
    preset.solverParameters.intersectionPass = true;
    preset.solverParameters.selfCollisionIterationCount = 9;
    preset.solverParameters.cgResidual = 0.5f;
    library.simulationPresets = { preset };
    library.simulationProperties.solverParameters.intersectionPass = false;
    const int32_t threads = library.simulationProperties.threadCount;
    EXPECT_EQ(library.FindSimulationPresetIndex(QStringLiteral("Best")), 0);
    EXPECT_EQ(library.FindSimulationPresetIndex(QStringLiteral("Fast")), -1);
    library.ApplySimulationPreset(3);
    EXPECT_EQ(library.simulationProperties.presetName, QStringLiteral("Normal")) << "outside the list";
    library.ApplySimulationPreset(0);
    const SimulationProperties& current = library.simulationProperties;
    EXPECT_EQ(current.presetName, QStringLiteral("Best"));
    EXPECT_FLOAT_EQ(current.stepTime, 0.001f);
    EXPECT_EQ(current.subStepCount, 9u);
    EXPECT_EQ(current.solverParameters.selfCollisionIterationCount, 5);
    EXPECT_FLOAT_EQ(current.solverParameters.cgResidual, 0.5f);
    EXPECT_EQ(current.threadCount, threads);
    EXPECT_FALSE(current.solverParameters.intersectionPass);
    library.simulationPresets.clear();
}

// ---- render settings ----

TEST_F(ScenePropertiesTest, ARenderPresetRoundTripsAndALandscapePresetKeepsItsSize)
{
    GERMAN_NUMBERS_OR_SKIP(german);
    RenderProperties written;
    written.presetName = QStringLiteral("Poster");
    written.orientation = 1;
    written.width = 300.5f;
    written.height = 200.0f;
    written.unit = RenderProperties::kMillimeters;
    written.resolution = 300;
    written.renderQuality = 1;
    written.quality = 75;
    written.antialiasingSamples = 3;
    written.maxGIBounce = 2;
    written.maxMCRays = 1;
    written.maxICRays = 3;
    written.secondaryIrradianceCache = 1;
    ASSERT_TRUE(written.SavePresetFile(PathOf(QStringLiteral("Poster.rdp"))));
    EXPECT_TRUE(Read(QStringLiteral("Poster.rdp")).startsWith("Version: 2|^^|RP_Name: Poster|^^|Orientation: 1|^^|"
                                                              "Width: 300.500000|^^|"));
    for (int round = 0; round < 2; ++round) {
        RenderProperties read;
        ASSERT_TRUE(read.LoadPresetFile(PathOf(QStringLiteral("Poster.rdp"))));
        EXPECT_EQ(read.presetName, QStringLiteral("Poster"));
        EXPECT_EQ(read.orientation, 1);
        EXPECT_FLOAT_EQ(read.width, 300.5f);
        EXPECT_FLOAT_EQ(read.height, 200.0f);
        EXPECT_EQ(read.unit, RenderProperties::kMillimeters);
        EXPECT_EQ(read.resolution, 300);
        EXPECT_EQ(read.renderQuality, 1);
        EXPECT_EQ(read.quality, 75);
        EXPECT_EQ(read.antialiasingSamples, 3);
        EXPECT_EQ(read.maxGIBounce, 2);
        EXPECT_EQ(read.maxMCRays, 1);
        EXPECT_EQ(read.maxICRays, 3);
        EXPECT_EQ(read.secondaryIrradianceCache, 1);
        // Landscape: the output's sides are exchanged in the pixel size only.
        EXPECT_NEAR(read.pixelWidth, 200.0 * 300.0 / 25.4, 0.01);
        EXPECT_NEAR(read.pixelHeight, 300.5 * 300.0 / 25.4, 0.01);
        ASSERT_TRUE(read.SavePresetFile(PathOf(QStringLiteral("Poster.rdp"))));
    }
}

TEST_F(ScenePropertiesTest, SizePresetsTakeTheirNameFromTheFileInVersion1AndCutNamesAtTheSeparator)
{
    Write(QStringLiteral("A4.isp"), "Version: 1|^^|Width: 210.000000|^^|Height: 297.000000|^^|Unit: 2|^^|");
    RenderProperties a4;
    ASSERT_TRUE(a4.LoadSizePresetFile(PathOf(QStringLiteral("A4.isp"))));
    EXPECT_EQ(a4.presetName, QStringLiteral("A4"));
    EXPECT_FLOAT_EQ(a4.width, 210.0f);
    EXPECT_EQ(a4.unit, 2);
    Write(QStringLiteral("Cut.isp"), "Version: 2|^^|RP_Name: Big^Sheet|^^|Width: 10.000000|^^|");
    RenderProperties cut;
    ASSERT_TRUE(cut.LoadSizePresetFile(PathOf(QStringLiteral("Cut.isp"))));
    EXPECT_EQ(cut.presetName, QStringLiteral("Big"));
    EXPECT_FLOAT_EQ(cut.height, 885.0f) << "an unmatched record leaves its field";
}

TEST_F(ScenePropertiesTest, PixelSizesAndUnitConversions)
{
    RenderProperties properties;
    properties.unit = RenderProperties::kMillimeters;
    properties.resolution = 72;
    properties.width = 254.0f;
    properties.ApplyProperties();
    EXPECT_FLOAT_EQ(properties.pixelsPerUnit, 72.0f / 25.4f);
    EXPECT_NEAR(properties.pixelWidth, 720.0, 1e-3);
    float w = 2.0f;
    float h = 3.5f;
    EXPECT_FLOAT_EQ(RenderProperties::ConvertSizeForUnit(3, 2, 72, w, h), 10.0f);
    EXPECT_FLOAT_EQ(w, 20.0f);
    EXPECT_FLOAT_EQ(h, 35.0f);
    EXPECT_FLOAT_EQ(RenderProperties::ConvertSizeForUnit(0, 1, 0, w, h), 1.0f);
    EXPECT_FLOAT_EQ(w, 20.0f) << "no resolution: nothing changes";
    EXPECT_FLOAT_EQ(RenderProperties::ConvertSizeForUnit(1, 1, 72, w, h), 0.01f);
    EXPECT_FLOAT_EQ(RenderProperties::ConvertSizeForUnit(1, 0, 72, w, h), 0.01f);
    EXPECT_FLOAT_EQ(w, 1440.0f);
}

TEST_F(ScenePropertiesTest, RendererFacingSettersSendTheirCommands)
{
    RendererFrame frame;
    SetMainFrame(&frame);
    RenderProperties properties;
    properties.SetQuality(50);
    properties.SetGroundShown(true);
    properties.SetMaxMCRays(2);
    properties.SetGroundShown(false);
    properties.ApplyProperties();
    SetMainFrame(nullptr);
    ASSERT_EQ(frame.commands.size(), 3) << "an unchanged ground sends nothing";
    EXPECT_EQ(frame.commands[0], QStringLiteral("pref.value preview.quality 0.5\n"));
    EXPECT_EQ(frame.commands[1], QStringLiteral("pref.value preview.mcRays 1024\n"));
    EXPECT_TRUE(frame.commands[2].startsWith(QStringLiteral("select.subItem ground set ;render;")));
    EXPECT_TRUE(frame.commands[2].endsWith(QStringLiteral("layer.setVisibility ground\n")));
    EXPECT_DOUBLE_EQ(frame.width, 680.0);
    EXPECT_DOUBLE_EQ(frame.height, 885.0);
}

} // namespace
} // namespace Tessaly
