#include "PatternEditor/PatternPhysicalProperty.h"

#include "Common/TypedFile.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/MessageSpy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

PatternPhysicalProperty Distinct()
{
    PatternPhysicalProperty p;
    p.name = QStringLiteral("Heavy Twill");
    p.density = 4.5e-4f;
    p.stretchWeft = 2e5f;
    p.stretchWarp = 3e5f;
    p.shear = 1.5e4f;
    p.bendingWeft = 2500.0f;
    p.bendingWarp = 3500.0f;
    p.bucklingRatioWeft = 0.6f;
    p.bucklingRatioWarp = 0.7f;
    p.internalDamping = 2e-4f;
    p.friction = 0.2f;
    p.bucklingStiffnessWeft = 0.3f;
    p.bucklingStiffnessWarp = 0.4f;
    return p;
}

std::string Written(const PatternPhysicalProperty& p)
{
    RecordFile out("");
    EXPECT_TRUE(p.WriteBinary(out.file));
    std::string bytes(size_t(std::ftell(out.file)), '\0');
    std::rewind(out.file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
    return bytes;
}

// A binary record of the given version holding values 1, 2, 3 ... in stored order.
std::string NumberedBinaryRecord(int32_t version)
{
    std::string bytes;
    AppendU32(bytes, uint32_t(version));
    AppendU32(bytes, 2);
    bytes += "Nm";
    const int values = version >= 6 ? 12 : (version == 4 ? 11 : 10);
    for (int k = 1; k <= values; ++k)
        AppendF32(bytes, float(k));
    return bytes;
}

} // namespace

TEST(PatternPhysicalPropertyTest, NewBlockHoldsTheDefaults)
{
    const PatternPhysicalProperty p;
    EXPECT_EQ(p.name, QStringLiteral("Default"));
    EXPECT_EQ(p.density, 3e-4f);
    EXPECT_EQ(p.thickness, 0.5f);
    EXPECT_EQ(p.stretchWeft, 1e5f);
    EXPECT_EQ(p.shear, 1e4f);
    EXPECT_EQ(p.bendingWarp, 2e3f);
    EXPECT_EQ(p.bucklingRatioWarp, 0.8f);
    EXPECT_EQ(p.internalDamping, 1e-4f);
    EXPECT_EQ(p.friction, 0.03f);
    EXPECT_EQ(p.bucklingStiffnessWeft, 0.8f);
}

TEST(PatternPhysicalPropertyTest, RecordRoundTripsEveryCarriedValueAndKeepsTheReadersOwnOthers)
{
    const PatternPhysicalProperty source = Distinct();
    const std::string bytes = Written(source);
    // Version, name, twelve floats with bending warp last.
    EXPECT_EQ(bytes.size(), 4u + 4u + 11u + 48u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x06\0\0\0", 4));
    std::string tail;
    AppendF32(tail, 3500.0f);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), tail);

    PatternPhysicalProperty read;
    read.presetKind = 3;
    read.thickness = 0.9f;
    read.retiredValue = 7.0f;
    RecordFile in(bytes);
    ASSERT_TRUE(read.Read(in.file, QString(), true));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    EXPECT_TRUE(read.HasSameValues(source));
    EXPECT_EQ(read.name, source.name);
    EXPECT_EQ(read.presetKind, 3);
    EXPECT_EQ(read.thickness, 0.9f);
    EXPECT_EQ(read.retiredValue, 7.0f);
}

TEST(PatternPhysicalPropertyTest, BinaryBodiesFollowTheirVersion)
{
    struct Case
    {
        int32_t version;
        float ratioWarp, friction, stiffnessWarp, bendingWarp, retired;
    };
    // Values are numbered in stored order: density 1 ... internal damping 6, then the rest.
    const Case cases[] = {
        { 4, 7, 8, 9, 10, 11 },
        { 5, 7, 8, 9, 10, 0 },
        { 6, 8, 9, 11, 12, 0 },
    };
    for (const Case& c : cases) {
        const std::string bytes = NumberedBinaryRecord(c.version);
        RecordFile in(bytes);
        PatternPhysicalProperty p;
        ASSERT_TRUE(p.Read(in.file, QString(), true)) << c.version;
        EXPECT_EQ(in.Position(), long(bytes.size())) << c.version;
        EXPECT_EQ(p.name, QStringLiteral("Nm"));
        EXPECT_EQ(p.density, 1.0f);
        EXPECT_EQ(p.internalDamping, 6.0f);
        EXPECT_EQ(p.bucklingRatioWeft, 7.0f) << c.version;
        EXPECT_EQ(p.bucklingRatioWarp, c.ratioWarp) << c.version;
        EXPECT_EQ(p.friction, c.friction) << c.version;
        EXPECT_EQ(p.bucklingStiffnessWarp, c.stiffnessWarp) << c.version;
        EXPECT_EQ(p.bendingWarp, c.bendingWarp) << c.version;
        EXPECT_EQ(p.retiredValue, c.retired) << c.version;
    }
}

TEST(PatternPhysicalPropertyTest, TextRecordsFollowTheirVersion)
{
    struct Case
    {
        const char* text;
        float ratio, friction, stiffness, bendingWarp, retired;
    };
    const Case cases[] = {
        // Version 1 keeps friction and stiffness and copies bending weft into warp.
        { "Version: 1\n\"Old\" 1 2 3 4 5 6 0.5\n", 0.5f, 0.03f, 0.8f, 5, 0 },
        { "Version: 2\r\n\"Old\" 1 2 3 4 5 6 0.5 0.25 0.75 9|^^|", 0.5f, 0.25f, 0.75f, 9, 0 },
        { "Version: 3\n\"Old\" 1 2 3 4 5 6 0.5 0.25 0.75 9 11|^^|", 0.5f, 0.25f, 0.75f, 9, 11 },
    };
    for (const Case& c : cases) {
        RecordFile in(c.text);
        PatternPhysicalProperty p;
        ASSERT_TRUE(p.Read(in.file, QString(), false)) << c.text;
        EXPECT_EQ(in.Position(), long(std::strlen(c.text)) - (c.text[std::strlen(c.text) - 1] == '\n' ? 1 : 0))
            << c.text;
        EXPECT_EQ(p.name, QStringLiteral("Old"));
        EXPECT_EQ(p.density, 1.0f);
        EXPECT_EQ(p.bendingWeft, 5.0f);
        EXPECT_EQ(p.internalDamping, 6.0f);
        EXPECT_EQ(p.bucklingRatioWeft, c.ratio) << c.text;
        EXPECT_EQ(p.bucklingRatioWarp, c.ratio) << c.text;
        EXPECT_EQ(p.friction, c.friction) << c.text;
        EXPECT_EQ(p.bucklingStiffnessWeft, c.stiffness) << c.text;
        EXPECT_EQ(p.bucklingStiffnessWarp, c.stiffness) << c.text;
        EXPECT_EQ(p.bendingWarp, c.bendingWarp) << c.text;
        EXPECT_EQ(p.retiredValue, c.retired) << c.text;
    }
}

TEST(PatternPhysicalPropertyTest, TextValueThatDoesNotParseLeavesItAndTheRestAsTheyWere)
{
    RecordFile in("Version: 2\n\"Old\" 1 2 x 4 5 6 0.5 0.25 0.75 9|^^|");
    PatternPhysicalProperty p;
    ASSERT_TRUE(p.Read(in.file, QString(), false));
    EXPECT_EQ(p.density, 1.0f);
    EXPECT_EQ(p.stretchWeft, 2.0f);
    EXPECT_EQ(p.stretchWarp, 1e5f);
    EXPECT_EQ(p.shear, 1e4f);
    EXPECT_EQ(p.friction, 0.03f);
}

TEST(PatternPhysicalPropertyTest, ShortBinaryRecordFailsWithoutChangingTheBlock)
{
    const std::string bytes = Written(Distinct());
    for (size_t cut : { size_t(2), size_t(10), bytes.size() - 1 }) {
        RecordFile in(bytes.substr(0, cut));
        PatternPhysicalProperty p;
        EXPECT_FALSE(p.Read(in.file, QString(), true)) << cut;
        EXPECT_TRUE(p.HasSameValues(PatternPhysicalProperty())) << cut;
        EXPECT_EQ(p.name, QStringLiteral("Default")) << cut;
    }
}

TEST(PatternPhysicalPropertyTest, ARecordOfAHigherVersionIsRefusedWithItsMessage)
{
    const struct
    {
        const char* name;
        std::string bytes;
        bool binary;
    } cases[] = {
        { "binary", NumberedBinaryRecord(7), true },
        { "text", "Version: 7\n\"Nm\" 1 2 3 4 5 6 7 8 9 10\n", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageSpy spy;
        RecordFile in(c.bytes);
        PatternPhysicalProperty p;
        EXPECT_FALSE(p.Read(in.file, QString(), c.binary));
        EXPECT_TRUE(p.HasSameValues(PatternPhysicalProperty()));
        ASSERT_EQ(spy.messages().size(), 1);
        EXPECT_EQ(spy.messages().front().text, QStringLiteral("Failed to load. The file was created in a higher version."));
    }
    // Version 6 itself is read.
    MessageSpy spy;
    RecordFile in(NumberedBinaryRecord(6));
    PatternPhysicalProperty p;
    EXPECT_TRUE(p.Read(in.file, QString(), true));
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST(PatternPhysicalPropertyTest, PresetsAreNamedAfterTheirFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto writeText = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    // An old plain text preset.
    const QString silk = writeText(QStringLiteral("Silk.PSP"), "Version: 1\n\"Stored\" 1 2 3 4 5 6 0.5\n");
    PatternPhysicalProperty fromText;
    ASSERT_TRUE(fromText.LoadPreset(silk));
    EXPECT_EQ(fromText.name, QStringLiteral("Silk"));
    EXPECT_EQ(fromText.shear, 4.0f);

    // A typed preset.
    const QString heavy = dir.filePath(QStringLiteral("Denim Heavy.PSP"));
    {
        TypedFile typed(heavy, TypedFile::FileBackEnd, 16, QStringLiteral("w"));
        FILE* body = nullptr;
        ASSERT_TRUE(typed.GetBodyFile(body));
        ASSERT_TRUE(Distinct().WriteBinary(body));
        ASSERT_TRUE(typed.FinishBody(body));
    }
    PatternPhysicalProperty fromTyped;
    ASSERT_TRUE(fromTyped.LoadPreset(heavy));
    EXPECT_EQ(fromTyped.name, QStringLiteral("Denim Heavy"));
    EXPECT_TRUE(fromTyped.HasSameValues(Distinct()));

    // A file name of four characters leaves no name.
    const QString bare = writeText(QStringLiteral(".PSP"), "Version: 1\n\"Stored\" 1 2 3 4 5 6 0.5\n");
    PatternPhysicalProperty unnamed;
    ASSERT_TRUE(unnamed.LoadPreset(bare));
    EXPECT_TRUE(unnamed.name.isEmpty());

    // A stored path from Windows names the block the same way.
    RecordFile in(Written(Distinct()));
    PatternPhysicalProperty fromRecord;
    ASSERT_TRUE(fromRecord.Read(in.file, QStringLiteral("C:\\Presets\\Wool.PSP"), true));
    EXPECT_EQ(fromRecord.name, QStringLiteral("Wool"));

    PatternPhysicalProperty missing = Distinct();
    EXPECT_FALSE(missing.LoadPreset(dir.filePath(QStringLiteral("Absent.PSP"))));
    EXPECT_TRUE(missing.HasSameValues(Distinct()));
    EXPECT_EQ(missing.name, QStringLiteral("Heavy Twill"));
}

TEST(PatternPhysicalPropertyTest, SameValuesIgnoreKindThicknessRetiredValueAndName)
{
    const PatternPhysicalProperty base = Distinct();
    PatternPhysicalProperty other = base;
    other.name = QStringLiteral("Other");
    other.thickness = 2.0f;
    other.presetKind = 4;
    other.retiredValue = 1.0f;
    EXPECT_TRUE(base.HasSameValues(other));
    float PatternPhysicalProperty::*const simulated[] = {
        &PhysicalProperty::density,
        &PhysicalProperty::stretchWeft,
        &PhysicalProperty::stretchWarp,
        &PhysicalProperty::shear,
        &PhysicalProperty::bendingWeft,
        &PhysicalProperty::bendingWarp,
        &PhysicalProperty::bucklingRatioWeft,
        &PhysicalProperty::bucklingRatioWarp,
        &PhysicalProperty::internalDamping,
        &PhysicalProperty::friction,
        &PhysicalProperty::bucklingStiffnessWeft,
        &PhysicalProperty::bucklingStiffnessWarp,
    };
    for (auto field : simulated) {
        PatternPhysicalProperty changed = base;
        changed.*field += 1.0f;
        EXPECT_FALSE(base.HasSameValues(changed));
    }
    PatternPhysicalProperty withNaN = base;
    withNaN.shear = std::nanf("");
    EXPECT_FALSE(withNaN.HasSameValues(withNaN));
}
