#include "Common/FileKind.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(FileKind, RequiredExtensionIsAppendedUnlessPresentInAnyCase)
{
    const struct
    {
        const char* path;
        int kind;
        const char* expected;
    } cases[] = {
        { "shirt", 27, "shirt.ZPrj" },
        { "shirt.zprj", 27, "shirt.zprj" },
        { "shirt.ZPRJ", 27, "shirt.ZPRJ" },
        { "shirt.png", 0, "shirt.png" },
        { "shirt.zpac", 0, "shirt.zpac.pac" },
        { "shirt.PNG", 29, "shirt.PNG" },
        { "/a.b/body", 4, "/a.b/body.avt" },
        { "x.OBJ", 51, "x.OBJ" },
        { "x", 44, "x.png" },
        { "x", 1, "x" },
        { "", 27, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnsureFileKindExtension(c.path, c.kind), c.expected) << c.path << " kind " << c.kind;
}
