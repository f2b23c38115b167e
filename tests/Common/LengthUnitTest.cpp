#include "Common/LengthUnit.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(LengthUnit, ConvertsThroughMillimetresAndTakesUnknownCodesAsMillimetres)
{
    EXPECT_FLOAT_EQ(ConvertLength(1.0f, 2, 4), 25.4f);
    EXPECT_FLOAT_EQ(ConvertLength(100.0f, 3, 0), 1.0f);
    EXPECT_FLOAT_EQ(ConvertLength(100.0f, 4, 0), 0.1f);
    EXPECT_FLOAT_EQ(ConvertLength(1.0f, 7, 4), 1.0f);
    EXPECT_FLOAT_EQ(ConvertLength(1.0f, 1, 2), 12.0f);
    QList<float> values { 1.0f, 2.5f };
    ConvertCentimetresToMillimetres(values);
    EXPECT_EQ(values, (QList<float> { 10.0f, 25.0f }));
}
