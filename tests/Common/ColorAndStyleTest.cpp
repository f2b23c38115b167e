#include "Common/ColorAndStyle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <csignal>
#include <cstring>
#include <vector>

using namespace Tessaly;

namespace {

// Every held component of every key, plus the selected top-stitch values no key sets, as raw
// bytes so that a changed value is seen whatever its kind.
std::vector<std::vector<unsigned char>> Snapshot()
{
    std::vector<std::vector<unsigned char>> values;
    for (const ColorAndStyle::Key& key : ColorAndStyle::Keys()) {
        const int count = ColorAndStyle::ComponentCount(key.kind);
        const size_t size = key.kind == ColorAndStyle::Kind::Integer   ? sizeof(int32_t)
                            : key.kind == ColorAndStyle::Kind::Boolean ? sizeof(bool)
                                                                       : sizeof(float);
        for (int i = 0; i < count; ++i) {
            const auto* bytes = static_cast<const unsigned char*>(key.value) + i * size;
            values.emplace_back(bytes, bytes + size);
        }
    }
    auto addFloats = [&values](const float* f, int n) {
        for (int i = 0; i < n; ++i) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(f + i);
            values.emplace_back(bytes, bytes + sizeof(float));
        }
    };
    addFloats(&ColorAndStyle::Topstitch_Select_Line_Thickness, 1);
    addFloats(ColorAndStyle::Topstitch_Select_Point_Color, 4);
    addFloats(&ColorAndStyle::Topstitch_Select_Point_Value, 1);
    addFloats(&ColorAndStyle::SeamLine_Topstitch_Select_Line_Thickness, 1);
    addFloats(ColorAndStyle::SeamLine_Topstitch_Select_Point_Color, 4);
    addFloats(&ColorAndStyle::SeamLine_Topstitch_Select_Point_Value, 1);
    return values;
}

size_t Differences(const std::vector<std::vector<unsigned char>>& a, const std::vector<std::vector<unsigned char>>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

class StyleFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ColorAndStyle::SetDefaultStyle(); }
    void TearDown() override { ColorAndStyle::SetDefaultStyle(); }

    QString Write(const QByteArray& body)
    {
        const QString path = dir.filePath(QStringLiteral("style.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
        return path;
    }
    bool Read(const QByteArray& children) { return ColorAndStyle::ReadStyleFile(Write("<Style>" + children + "</Style>")); }

    QTemporaryDir dir;
};

TEST_F(StyleFileTest, HoldsEveryValueOfTheTableWithItsDefault)
{
    EXPECT_EQ(ColorAndStyle::Keys().size(), 203u);
    EXPECT_EQ(Snapshot().size(), 558u);
    EXPECT_FLOAT_EQ(ColorAndStyle::SelectingColor[0], 69.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::InternalShapeColor[0], 0.55f);
    EXPECT_FLOAT_EQ(ColorAndStyle::PrintLayoutInsideAlpha, 0.5f);
    EXPECT_FLOAT_EQ(ColorAndStyle::SeamLineTopstitchSewingLineTransparent, 0.5f);
    EXPECT_EQ(ColorAndStyle::KT_SMART_PANNING_SPEED, 100);
    EXPECT_TRUE(ColorAndStyle::PipingUITransparent);
    EXPECT_FLOAT_EQ(ColorAndStyle::ColorwaySnapShotSize[1], 400.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::Topstitch_Select_Point_Color[1], 50.0f / 255.0f);
}

struct Conversion
{
    const char* element;
    const float* value;
    float expected;
};

TEST_F(StyleFileTest, ConvertsEachKindAsTheFileStatesIt)
{
    const Conversion cases[] = {
        { "<SelectingColor R=\"69\" G=\"187\" B=\"255\" A=\"255\"/>", &ColorAndStyle::SelectingColor[1], 187.0f / 255.0f },
        { "<SelectingColor R=\"300\" G=\"0\" B=\"0\" A=\"0\"/>", &ColorAndStyle::SelectingColor[0], 300.0f / 255.0f },
        { "<SelectingColor R=\"-1\"/>", &ColorAndStyle::SelectingColor[0], -1.0f / 255.0f },
        { "<SelectingColor R=\"12.5\" G=\"1\" B=\"1\" A=\"1\"/>", &ColorAndStyle::SelectingColor[0], 0.0f },
        { "<SelectingColor R=\"1\" G=\"1\" B=\"1\"/>", &ColorAndStyle::SelectingColor[3], 0.0f },
        { "<KT_LIGHT_SHADOW_COLOR R=\"128\"/>", &ColorAndStyle::KT_LIGHT_SHADOW_COLOR[0], 128.0f },
        { "<KT_LIGHT_SHADOW_COLOR R=\"0.5\"/>", &ColorAndStyle::KT_LIGHT_SHADOW_COLOR[0], 0.5f },
        { "<PrintLayoutInsideAlpha Value=\"50\"/>", &ColorAndStyle::PrintLayoutInsideAlpha, 0.5f },
        { "<PrintLayoutInsideAlpha Value=\"50.5\"/>", &ColorAndStyle::PrintLayoutInsideAlpha, 0.0f },
        { "<SeamLineTopstitchSewingLineTransparent Value=\"50.5\"/>",
          &ColorAndStyle::SeamLineTopstitchSewingLineTransparent, 0.505f },
        { "<TackPointSize Value=\"7.25\"/>", &ColorAndStyle::TackPointSize, 7.25f },
        { "<TackPointSize/>", &ColorAndStyle::TackPointSize, 0.0f },
        { "<TackPointSize Value=\"nan\"/>", &ColorAndStyle::TackPointSize, 0.0f },
        { "<TackPointSize Value=\"inf\"/>", &ColorAndStyle::TackPointSize, 0.0f },
        { "<ColorwaySnapShotSize Width=\"300\" Height=\"400\"/>", &ColorAndStyle::ColorwaySnapShotSize[0], 300.0f },
    };
    for (const Conversion& c : cases) {
        ColorAndStyle::SetDefaultStyle();
        ASSERT_TRUE(Read(c.element)) << c.element;
        EXPECT_FLOAT_EQ(*c.value, c.expected) << c.element;
    }
    struct Whole
    {
        const char* element;
        int speed;
        bool piping;
    };
    for (const Whole& c : { Whole{ "<KT_SMART_PANNING_SPEED Value=\"150\"/><PipingUITransparent Value=\"2\"/>", 150, true },
                            Whole{ "<KT_SMART_PANNING_SPEED Value=\"1.5\"/><PipingUITransparent Value=\"yes\"/>", 0, false },
                            Whole{ "<PipingUITransparent Value=\"0\"/>", 100, false } }) {
        ColorAndStyle::SetDefaultStyle();
        ASSERT_TRUE(Read(c.element));
        EXPECT_EQ(ColorAndStyle::KT_SMART_PANNING_SPEED, c.speed) << c.element;
        EXPECT_EQ(ColorAndStyle::PipingUITransparent, c.piping) << c.element;
    }
}

TEST_F(StyleFileTest, DamagedOrMissingFilesChangeNothing)
{
    const auto before = Snapshot();
    EXPECT_FALSE(ColorAndStyle::ReadStyleFile(QString()));
    EXPECT_FALSE(ColorAndStyle::ReadStyleFile(dir.filePath(QStringLiteral("absent.xml"))));
    EXPECT_FALSE(ColorAndStyle::ReadStyleFile(Write("")));
    // The element before the error is not applied either.
    EXPECT_FALSE(ColorAndStyle::ReadStyleFile(Write("<Style><TackPointSize Value=\"9\"/><Broken></Style>")));
    EXPECT_EQ(Differences(before, Snapshot()), 0u);

    // Unknown, wrongly capitalised and nested elements are ignored; an empty root is fine.
    EXPECT_TRUE(ColorAndStyle::ReadStyleFile(Write("<Anything Version=\"text\"/>")));
    EXPECT_TRUE(Read("<selectingcolor R=\"1\" G=\"1\" B=\"1\" A=\"1\"/><Group><TackPointSize Value=\"9\"/></Group>"
                     "<!-- a comment --><NoSuchKey Value=\"1\"/>text"));
    EXPECT_EQ(Differences(before, Snapshot()), 0u);
}

TEST_F(StyleFileTest, LaterElementWinsAndAbsentKeysKeepEarlierReads)
{
    ASSERT_TRUE(Read("<TackPointSize Value=\"3\"/><TackPointSize Value=\"4\"/>"));
    EXPECT_FLOAT_EQ(ColorAndStyle::TackPointSize, 4.0f);
    ASSERT_TRUE(Read("<TackLineWidth Value=\"5\"/>"));
    EXPECT_FLOAT_EQ(ColorAndStyle::TackPointSize, 4.0f);
}

TEST_F(StyleFileTest, AFileWithEveryKeyChangesEveryReadableValueAndNoOther)
{
    // Distinct values for every key, none equal to its default.
    QByteArray body;
    int n = 1000;
    for (const ColorAndStyle::Key& key : ColorAndStyle::Keys()) {
        const QByteArray name(key.name);
        switch (key.kind) {
        case ColorAndStyle::Kind::Colour:
        case ColorAndStyle::Kind::FractionColour:
            body += "<" + name + " R=\"" + QByteArray::number(n) + "\" G=\"" + QByteArray::number(n + 1) + "\" B=\"" +
                    QByteArray::number(n + 2) + "\" A=\"" + QByteArray::number(n + 3) + "\"/>";
            n += 4;
            break;
        case ColorAndStyle::Kind::WidthHeight:
            body += "<" + name + " Width=\"" + QByteArray::number(n) + "\" Height=\"" + QByteArray::number(n + 1) + "\"/>";
            n += 2;
            break;
        case ColorAndStyle::Kind::Boolean:
            body += "<" + name + " Value=\"0\"/>";
            break;
        default:
            body += "<" + name + " Value=\"" + QByteArray::number(n++) + "\"/>";
        }
    }
    const auto before = Snapshot();
    ASSERT_TRUE(Read(body));
    EXPECT_EQ(Differences(before, Snapshot()), 546u);
    EXPECT_FLOAT_EQ(ColorAndStyle::Topstitch_Select_Line_Thickness, 4.0f);
}

TEST_F(StyleFileTest, WrittenFileReadsBackTheValues)
{
    ColorAndStyle::TackPointSize = 3.5f;
    ColorAndStyle::SelectingColor[2] = 10.0f / 255.0f;
    ColorAndStyle::KT_SMART_PANNING_SPEED = 42;
    ColorAndStyle::PipingUITransparent = false;
    ColorAndStyle::PrintLayoutOutsideAlpha = 0.75f;
    const QString path = dir.filePath(QStringLiteral("written.xml"));
    ASSERT_TRUE(ColorAndStyle::WriteStyleFile(path));
    const auto written = Snapshot();
    ColorAndStyle::SetDefaultStyle();
    ASSERT_TRUE(ColorAndStyle::ReadStyleFile(path));
    EXPECT_FLOAT_EQ(ColorAndStyle::TackPointSize, 3.5f);
    EXPECT_FLOAT_EQ(ColorAndStyle::SelectingColor[2], 10.0f / 255.0f);
    EXPECT_EQ(ColorAndStyle::KT_SMART_PANNING_SPEED, 42);
    EXPECT_FALSE(ColorAndStyle::PipingUITransparent);
    EXPECT_FLOAT_EQ(ColorAndStyle::PrintLayoutOutsideAlpha, 0.75f);
}

TEST_F(StyleFileTest, AFailedWriteKeepsTheOldFile)
{
    const QString path = Write("<Style><TackPointSize Value=\"9\"/></Style>");
    const QByteArray old = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = ColorAndStyle::WriteStyleFile(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

TEST_F(StyleFileTest, ShippedFileHoldsEveryKeyAtItsDefault)
{
    const QString shipped = QStringLiteral(TESSALYNE_ASSET_SOURCE_DIR "/Preferences/style.xml");
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "regenerate with make_style_file";
    const QByteArray contents = file.readAll();
    for (const ColorAndStyle::Key& key : ColorAndStyle::Keys())
        EXPECT_TRUE(contents.contains("<" + QByteArray(key.name) + " ")) << key.name;
    ASSERT_TRUE(ColorAndStyle::ReadStyleFile(shipped));
    // Whole-number defaults come back exactly; 0.55 and its kin are as near as the file's integers get.
    EXPECT_FLOAT_EQ(ColorAndStyle::SelectingColor[0], 69.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::TackPointSize, 2.0f);
    EXPECT_NEAR(ColorAndStyle::InternalShapeColor[0], 0.55f, 0.5f / 255.0f);
    EXPECT_EQ(ColorAndStyle::KT_SMART_PANNING_SPEED, 100);
}

} // namespace
