#include "PatternEditor/PatternDynamicsProperties.h"

#include "PatternEditor/Fabric.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// The binary form of versions 50 to 199, with the fields its version carries.
std::string OldBinaryRecord(int version)
{
    std::string bytes;
    AppendU32(bytes, 5);
    bytes += "Linen";
    AppendU32(bytes, 2); // preset kind
    for (float v : { 4e-4f, 2e5f, 3e5f, 2e4f, 300.0f })
        AppendF32(bytes, v);
    if (version >= 68)
        AppendF32(bytes, 400.0f); // bending warp
    for (float v : { 5e-4f, 1.25f, 0.75f, 0.6f })
        AppendF32(bytes, v);
    AppendU32(bytes, 1); // layer
    bytes.push_back(0); // active
    AppendF32(bytes, 3.0f);
    if (version >= 66)
        AppendF32(bytes, 0.2f);
    if (version >= 67)
        AppendF32(bytes, 0.35f);
    if (version >= 71)
        bytes.push_back(1);
    if (version >= 73)
        AppendF32(bytes, 6.0f);
    return bytes;
}

} // namespace

TEST(PatternDynamicsPropertiesTest, OldBinaryFormsFillThePatternAndItsFabricByVersion)
{
    struct Case
    {
        int version;
        float bendingWarp, friction, stiffness;
        bool frozen;
        float pressure;
    };
    const Case cases[] = {
        { 50, 300.0f, 0.03f, 0.8f, false, 0.0f }, { 66, 300.0f, 0.2f, 0.8f, false, 0.0f },
        { 68, 400.0f, 0.2f, 0.35f, false, 0.0f }, { 71, 400.0f, 0.2f, 0.35f, true, 0.0f },
        { 199, 400.0f, 0.2f, 0.35f, true, 6.0f },
    };
    for (const Case& c : cases) {
        const std::string bytes = OldBinaryRecord(c.version);
        RecordFile in(bytes);
        Fabric fabric;
        PatternDynamicsProperties d;
        ASSERT_TRUE(d.Read(in.file, c.version, &fabric)) << c.version;
        EXPECT_EQ(in.Position(), long(bytes.size())) << c.version;
        const PatternPhysicalProperty& f = fabric.physicalProperty;
        EXPECT_EQ(f.name, QStringLiteral("Linen"));
        EXPECT_EQ(f.presetKind, 2);
        EXPECT_EQ(f.shear, 2e4f);
        EXPECT_EQ(f.bendingWeft, 300.0f);
        EXPECT_EQ(f.bendingWarp, c.bendingWarp) << c.version;
        EXPECT_EQ(f.internalDamping, 5e-4f);
        EXPECT_EQ(f.bucklingRatioWarp, 0.6f);
        EXPECT_EQ(f.friction, c.friction) << c.version;
        EXPECT_EQ(f.bucklingStiffnessWarp, c.stiffness) << c.version;
        EXPECT_EQ(d.shrinkageWeft, 1.25f);
        EXPECT_EQ(d.shrinkageWarp, 0.75f);
        // Layers before 246 and thicknesses up to 265 are corrected.
        EXPECT_EQ(d.layer, 0);
        EXPECT_FALSE(d.active);
        EXPECT_FLOAT_EQ(d.additionalCollisionThickness, 2.5f);
        EXPECT_EQ(d.frozen, c.frozen) << c.version;
        EXPECT_EQ(d.pressure, c.pressure) << c.version;
    }
}

TEST(PatternDynamicsPropertiesTest, TextFormsReadTheirLineByVersion)
{
    struct Case
    {
        int version;
        const char* line;
        int presetKind;
        const char* name;
        float bendingWeft;
    };
    const Case cases[] = {
        // Up to 36 the bending was stored a hundred times smaller; the product is clamped.
        { 30, "DynamicsProperties: 1 2 3 4 2000 6 1.5 0.5 0.7 1 1 3.5\n", 0, "Default", 100000.0f },
        { 36, "DynamicsProperties: 2 1 2 3 4 50 6 1.5 0.5 0.7 1 1 3.5\n", 2, "Cotton", 5000.0f },
        { 43, "DynamicsProperties: 4 1 2 3 4 50 6 1.5 0.5 0.7 1 1 3.5\n", 4, "Denim", 50.0f },
        { 44, "DynamicsProperties: \"My Cloth\" 9 1 2 3 4 50 6 1.5 0.5 0.7 1 1 3.5\n", 9, "My Cloth", 50.0f },
    };
    for (const Case& c : cases) {
        RecordFile in(c.line);
        Fabric fabric;
        fabric.physicalProperty.presetKind = 7;
        PatternDynamicsProperties d;
        ASSERT_TRUE(d.Read(in.file, c.version, &fabric)) << c.version;
        const PatternPhysicalProperty& f = fabric.physicalProperty;
        EXPECT_EQ(f.presetKind, c.presetKind) << c.version;
        EXPECT_EQ(f.name, QString::fromUtf8(c.name)) << c.version;
        EXPECT_EQ(f.density, 1.0f);
        EXPECT_EQ(f.bendingWeft, c.bendingWeft) << c.version;
        EXPECT_EQ(f.bendingWarp, c.bendingWeft) << c.version;
        EXPECT_EQ(f.bucklingRatioWeft, 0.7f);
        EXPECT_EQ(f.bucklingRatioWarp, 0.7f);
        EXPECT_EQ(d.shrinkageWeft, 1.5f);
        EXPECT_EQ(d.layer, 0);
        EXPECT_TRUE(d.active);
        EXPECT_FLOAT_EQ(d.additionalCollisionThickness, 3.0f);
    }
}

TEST(PatternDynamicsPropertiesTest, DamagedOldSectionsChangeNeitherThePatternNorTheFabric)
{
    const std::string binary = OldBinaryRecord(120);
    struct Case
    {
        int version;
        std::string bytes;
    };
    const Case cases[] = {
        { 120, binary.substr(0, binary.size() - 3) },
        { 120, binary.substr(0, 6) },
        { 40, "DynamicsProperties: 2 1 2 3 4 x 6 1.5 0.5 0.7 1 1 3.5\n" },
        { 40, "Dynamics: 2 1 2 3 4 5 6 1.5 0.5 0.7 1 1 3.5\n" },
        { 40, "DynamicsProperties: 2 1 2 3" },
    };
    for (const Case& c : cases) {
        RecordFile in(c.bytes);
        Fabric fabric;
        PatternDynamicsProperties d;
        EXPECT_FALSE(d.Read(in.file, c.version, &fabric)) << c.bytes;
        EXPECT_TRUE(fabric.physicalProperty.HasSameValues(PatternPhysicalProperty())) << c.bytes;
        EXPECT_EQ(fabric.physicalProperty.name, QStringLiteral("Default"));
        EXPECT_EQ(d.shrinkageWeft, 1.0f);
        EXPECT_TRUE(d.active);
    }
}

TEST(PatternDynamicsPropertiesTest, OldSectionWithoutAFabricIsReportedAndNotRead)
{
    MessageSpy spy;
    RecordFile in(OldBinaryRecord(120));
    PatternDynamicsProperties d;
    EXPECT_FALSE(d.Read(in.file, 120, nullptr));
    EXPECT_EQ(in.Position(), 0);
    EXPECT_FALSE(spy.messages().isEmpty());
}
