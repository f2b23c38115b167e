#include "Tessalyne/Tessalyne.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(TessalyneTest, ThreeDWindowFormatIsMultisampledOnlyForAPublishedSampleCount)
{
    struct Case
    {
        int published;
        int samples;
        int alpha;
    };
    const Case cases[] = { { 0, 0, -1 }, { 2, 2, 8 }, { 4, 4, 8 }, { 32, 32, 8 }, { -1, 0, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published);
        const QSurfaceFormat format = Tessalyne::View3DFormat(c.published);
        EXPECT_EQ(format.samples(), c.samples);
        EXPECT_EQ(format.alphaBufferSize(), c.alpha);
        // The fixed-function drawing needs the compatibility profile whatever the samples.
        EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
        EXPECT_EQ(format.depthBufferSize(), 24);
    }
}
