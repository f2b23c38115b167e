#include "DXF/DXFDrawing.h"

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

TEST(DXFReader, EmptyFileIsNoDrawing)
{
    auto drawing = CreateDXFDrawing();
    EXPECT_FALSE(LoadDXFBytes(drawing.get(), QByteArray()));
}

} // namespace
} // namespace Tessaly
