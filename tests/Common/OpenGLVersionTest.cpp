#include "Common/OpenGLVersion.h"
#include "Support/GLTestContext.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(OpenGLVersionTest, VirtualDisplayDriverOffersVersion13)
{
    Tessaly::Test::GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);
    EXPECT_TRUE(CheckOpenGLVersion());
}
