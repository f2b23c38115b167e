#include "Renderer/Text.h"

#include "Ingredient/Library.h"
#include "Support/TextFrame.h"

#include <GL/glu.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// The working folder for the length of one test.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString& path)
        : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~WorkingFolder() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

// The system fonts the search list finds after the working folder's file.
QStringList SystemFonts()
{
    QStringList files = FontSearchList();
    files.removeFirst();
    return files;
}

TEST(TextFontTest, TheFontComesFromTheWorkingFolderFirstThenFromTheSystem)
{
    const QStringList system = SystemFonts();
    ASSERT_GE(system.size(), 2) << "a Korean and a Latin system font are installed by the setup";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WorkingFolder working(folder.path());
    EXPECT_EQ(FontSearchList().first(), QDir(folder.path()).filePath("nanumgothic.ttf"));

    Text text;
    text.Init("nanumgothic.ttf", 15);
    EXPECT_FALSE(text.HasError());
    EXPECT_EQ(text.FontFile(), system.first()) << "without the file the Korean system font is used";

    // A damaged file in the working folder is passed over.
    QFile damaged(QDir(folder.path()).filePath("nanumgothic.ttf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a font at all");
    damaged.close();
    text.Init("nanumgothic.ttf", 15);
    EXPECT_EQ(text.FontFile(), system.first());

    ASSERT_TRUE(QFile::remove(damaged.fileName()));
    ASSERT_TRUE(QFile::copy(system.last(), damaged.fileName()));
    text.Init("nanumgothic.ttf", 15);
    EXPECT_FALSE(text.HasError());
    EXPECT_EQ(QFileInfo(text.FontFile()).fileName(), QStringLiteral("nanumgothic.ttf"));
}

TEST(TextFontTest, NoLoadableFontLeavesTheErrorState)
{
    Text never;
    EXPECT_TRUE(never.HasError());
    Text missing;
    missing.InitFromFiles({ QStringLiteral("/nonexistent/font.ttf"), QString() }, 12);
    EXPECT_TRUE(missing.HasError());
    EXPECT_TRUE(missing.FontFile().isEmpty());
}

TEST(TextFontTest, TheLibraryLoadsEverySize)
{
    TheLibrary().CreateTextObjects();
    for (const unsigned size : { 10u, 12u, 15u, 20u, 30u }) {
        EXPECT_FALSE(GlobalText(size).HasError()) << size;
        EXPECT_NE(&GlobalText(size), &GlobalText(size == 15 ? 10 : 15)) << size;
    }
    EXPECT_EQ(&GlobalText(7), &GlobalText(kLabelFontSize2D));
}

class TextDrawingTest : public TextFrameTest
{
protected:
    void SetUp() override
    {
        TextFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TheLibrary().CreateTextObjects();
        text.Init("nanumgothic.ttf", 15);
        ASSERT_FALSE(text.HasError());
    }

    Text text;
};

TEST_F(TextDrawingTest, TextLiesRightOfAndAboveTheRasterPositionInTheCurrentColour)
{
    glColor3f(1.0f, 0.0f, 0.0f);
    text.DrawText2D(40.0f, 50.0f, "88.88");
    glColor3f(0.0f, 1.0f, 0.0f);
    const Image image = Grab();
    EXPECT_GT(Marked(image, 40, 50, 90, 70), 20);
    EXPECT_EQ(Marked(image, 0, 0, 40, kSize), 0) << "left of the position";
    EXPECT_EQ(Marked(image, 0, 0, kSize, 49), 0) << "below the base line";
    EXPECT_EQ(Marked(image, 90, 0, kSize, kSize), 0) << "beyond five 15-point characters";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const auto p = At(image, x, y);
            if (p != std::array<int, 3> { 255, 255, 255 }) {
                ASSERT_EQ(p, (std::array<int, 3> { 255, 0, 0 })) << x << ", " << y;
            }
        }
    ExpectStateKept();
}

TEST_F(TextDrawingTest, TexturingIsOffWhileDrawingAndComesBack)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char white[4] = { 255, 255, 255, 255 };
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glColor3f(0.0f, 0.0f, 0.0f);
    text.DrawText2D(10.0f, 10.0f, "8");
    // A textured bitmap would have come out white on white.
    EXPECT_GT(Marked(Grab()), 10);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}

TEST_F(TextDrawingTest, NothingToDrawLeavesFrameAndStateAlone)
{
    Text broken;
    broken.InitFromFiles({ QStringLiteral("/nonexistent/font.ttf") }, 15);
    struct Case
    {
        const char* name;
        const Text* font;
        const char* text;
    };
    const Case cases[] = {
        { "font in error", &broken, "12.50" },
        { "font never loaded", nullptr, "12.50" },
        { "empty text", &text, "" },
        { "no text", &text, nullptr },
    };
    Text never;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text& font = c.font ? *c.font : never;
        glRasterPos2f(3.0f, 4.0f);
        font.DrawText2D(20.0f, 20.0f, c.text);
        font.DrawText3D(20.0f, 20.0f, 0.0f, c.text);
        EXPECT_EQ(Marked(Grab()), 0);
        float raster[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        EXPECT_FLOAT_EQ(raster[0], 3.0f);
        EXPECT_FLOAT_EQ(raster[1], 4.0f);
        ExpectStateKept();
    }
    Text::DrawWideText2D(20.0f, 20.0f, std::wstring());
    Text::DrawWideText3D(20.0f, 20.0f, 0.0f, std::wstring());
    EXPECT_EQ(Marked(Grab()), 0);
}

TEST_F(TextDrawingTest, A3DPositionBehindTheCameraDrawsNothing)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 0.0f, 0.0f);
    text.DrawText3D(0.0f, 0.0f, 5.0f, "88");
    Text::DrawWideText3D(0.0f, 0.0f, 5.0f, L"88");
    EXPECT_EQ(Marked(Grab()), 0);
    text.DrawText3D(0.0f, 0.0f, -5.0f, "88");
    EXPECT_GT(Marked(Grab(), kSize / 2, kSize / 2, kSize, kSize), 10);
    Text::DrawWideText3D(-2.0f, -2.0f, -5.0f, L"88");
    EXPECT_GT(Marked(Grab(), 0, 0, kSize / 2, kSize / 2), 10);
    Ortho();
}

TEST_F(TextDrawingTest, WideTextDrawsHangulWithTheLabelFont)
{
    glColor3f(0.0f, 0.0f, 0.0f);
    Text::DrawWideText2D(10.0f, 60.0f, L"\uAC00\uB098");
    EXPECT_GT(Marked(Grab(), 10, 58, 50, 80), 30);

    // The same text through the 15-point object in UTF-8 gives the same picture.
    const Image wide = Grab();
    Clear();
    glColor3f(0.0f, 0.0f, 0.0f);
    GlobalText(15).DrawText2D(10.0f, 60.0f, "\xEA\xB0\x80\xEB\x82\x98");
    EXPECT_EQ(Grab(), wide);
}

} // namespace
