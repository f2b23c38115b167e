#include "Support/GLTestContext.h"

#include <FTGL/ftgl.h>
#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <string>

namespace {
// The file of the best match for a family, as the 3D text looks fonts up.
std::string fontFile(const char* family)
{
    std::string result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        result = reinterpret_cast<const char*>(file);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return result;
}
} // namespace

TEST(FtglSmoke, OpensAnInstalledFontAndMeasuresText)
{
    const std::string path = fontFile("DejaVu Sans");
    ASSERT_FALSE(path.empty());
    FTGLPixmapFont font(path.c_str());
    ASSERT_EQ(font.Error(), 0);
    ASSERT_TRUE(font.FaceSize(18));
    EXPECT_GT(font.Advance("35.24cm"), 0.f);
}

TEST(FtglSmoke, DrawsIntoACurrentContext)
{
    Tessaly::Test::GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);
    FTGLPixmapFont font(fontFile("DejaVu Sans").c_str());
    ASSERT_EQ(font.Error(), 0);
    font.FaceSize(12);
    font.Render("Tessalyne");
    EXPECT_EQ(font.Error(), 0);
}
