#include "Ingredient/TextureColorChange.h"

#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tessaly;

namespace {

// One row of pixels of 3 or 4 bytes.
std::vector<unsigned char> Row(std::initializer_list<std::initializer_list<int>> pixels)
{
    std::vector<unsigned char> bytes;
    for (const auto& pixel : pixels)
        for (int value : pixel)
            bytes.push_back(static_cast<unsigned char>(value));
    return bytes;
}

TEST(TextureColorChangeTest, ContrastAndGammaMapTheEqualisedEndsAsTheLookAsks)
{
    const struct
    {
        int intensity;
        int black;
        int white;
    } cases[] = { { 0, 198, 245 }, { 50, 130, 246 }, { -50, 229, 247 } };
    for (const auto& c : cases) {
        std::vector<unsigned char> pixels(6, 0);
        TextureColorChangeHelper helper(pixels.data(), pixels.data(), 6, 2, 1, 6, 24);
        unsigned char grey[2] = { 0, 255 };
        const int centre = 100 - c.intensity;
        const float contrast = float(255 - centre) / 255.0f;
        const float gamma = float((100.0 - (c.intensity + 50) * 0.5) / 10.0);
        helper.ApplyContrastGamma(grey, centre, contrast, gamma);
        EXPECT_EQ(grey[0], c.black) << c.intensity;
        EXPECT_EQ(grey[1], c.white) << c.intensity;
    }
}

TEST(TextureColorChangeTest, GreyOffsetIsAddedAndClamped)
{
    std::vector<unsigned char> light = Row({ { 230, 230, 230 } });
    std::vector<unsigned char> dark = Row({ { 30, 30, 30 } });
    TextureColorChangeHelper a(light.data(), light.data(), 3, 1, 1, 3, 24);
    TextureColorChangeHelper b(dark.data(), dark.data(), 3, 1, 1, 3, 24);
    a.AdjustGray_ThirdFilter(light.data(), -50);
    b.AdjustGray_ThirdFilter(dark.data(), 50);
    EXPECT_EQ(light, Row({ { 255, 255, 255 } }));
    EXPECT_EQ(dark, Row({ { 0, 0, 0 } }));
}

TEST(TextureColorChangeTest, DesaturationTakesTheMiddleOfTheChannels)
{
    // Blue, green, red in memory: pure red, black, white.
    std::vector<unsigned char> pixels = Row({ { 0, 0, 255 }, { 0, 0, 0 }, { 255, 255, 255 } });
    std::vector<unsigned char> out(pixels.size() + 3, 0);
    TextureColorChangeHelper helper(pixels.data(), out.data(), 12, 3, 1, 12, 24);
    ASSERT_TRUE(helper.IsValid());
    helper.DeSaturation(pixels.data(), out.data());
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 9),
              Row({ { 127, 127, 127 }, { 0, 0, 0 }, { 255, 255, 255 } }));
}

TEST(TextureColorChangeTest, HueOfPrimaryAndMixedColours)
{
    EXPECT_DOUBLE_EQ(ConvertRGBtoHSL(0, 0, 255).hue, 240.0);
    EXPECT_DOUBLE_EQ(ConvertRGBtoHSL(255, 255, 0).hue, 60.0);
}

TEST(TextureColorChangeTest, AWrongDestinationSizeLeavesTheHelperInvalidAndWritesNothing)
{
    std::vector<unsigned char> pixels = Row({ { 10, 20, 30 }, { 40, 50, 60 } });
    const std::vector<unsigned char> before = pixels;
    TextureColorChangeHelper helper(pixels.data(), pixels.data(), 6 - 1, 2, 1, 6, 24);
    EXPECT_FALSE(helper.IsValid());
    EXPECT_FALSE(helper.ChangeColor(0, 0));
    EXPECT_EQ(pixels, before);
    TextureColorChangeHelper none(pixels.data(), nullptr, 6, 2, 1, 6, 24);
    EXPECT_FALSE(none.IsValid());
}

TEST(TextureColorChangeTest, AlphaStaysThroughTheGreyPipelineAndTheTint)
{
    std::vector<unsigned char> pixels = Row({ { 10, 200, 30, 17 }, { 90, 50, 160, 201 }, { 0, 0, 0, 99 } });
    TextureColorChangeHelper helper(pixels.data(), pixels.data(), 12, 3, 1, 12, 32);
    ASSERT_TRUE(helper.ChangeColorAndTint(255, 128, 0, 10, 5));
    EXPECT_EQ(pixels[3], 17);
    EXPECT_EQ(pixels[7], 201);
    EXPECT_EQ(pixels[11], 99);
    // Tinted without blue.
    EXPECT_EQ(pixels[0], 0);
}

TEST(TextureColorChangeTest, AWhiteTintChangesNothingBeyondTheGreyPipeline)
{
    const std::vector<unsigned char> source = Row({ { 10, 200, 30 }, { 90, 50, 160 }, { 0, 0, 0 }, { 250, 250, 1 } });
    std::vector<unsigned char> plain = source;
    std::vector<unsigned char> tinted = source;
    TextureColorChangeHelper a(plain.data(), plain.data(), 12, 4, 1, 12, 24);
    TextureColorChangeHelper b(tinted.data(), tinted.data(), 12, 4, 1, 12, 24);
    ASSERT_TRUE(a.ChangeColor(-20, 7));
    ASSERT_TRUE(b.ChangeColorAndTint(255, 255, 255, -20, 7));
    EXPECT_EQ(plain, tinted);
    // The picture is grey afterwards.
    for (size_t i = 0; i < plain.size(); i += 3) {
        EXPECT_EQ(plain[i], plain[i + 1]);
        EXPECT_EQ(plain[i], plain[i + 2]);
    }
}

TEST(TextureColorChangeTest, SeamlessTilingWorksInPlaceAndShowsTheShiftedFrameAwayFromTheSeams)
{
    SeamlessTextureHelper helper;
    ASSERT_NE(helper.horizontalMask, nullptr);
    ASSERT_NE(helper.verticalMask, nullptr);
    // A dark 320 x 240 frame with a bright middle.
    std::vector<unsigned char> frame(320 * 240 * 3);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            for (int c = 0; c < 3; ++c)
                frame[(size_t(y) * 320 + x) * 3 + c] = (x > 100 && x < 220 && y > 70 && y < 170) ? 220 : 20;
    ASSERT_TRUE(helper.MakeSeamless(320, 240, 24, frame.data(), 320, 240, 24, frame.data()));
    // Far from the seams the corner shows the shifted frame: its middle.
    EXPECT_GT(frame[0], 150);
    EXPECT_LT(frame[(size_t(120) * 320 + 40) * 3], 150);
    std::vector<unsigned char> untouched(10, 7);
    EXPECT_FALSE(helper.MakeSeamless(320, 240, 24, nullptr, 320, 240, 24, untouched.data()));
    EXPECT_EQ(untouched, std::vector<unsigned char>(10, 7));
}

} // namespace
