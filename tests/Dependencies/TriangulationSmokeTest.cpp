// The triangulation library through the program's one adapter, which is the only place it is compiled.
#include "Common/Triangulate.h"
#include "Temp_Quad/TriangulateIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace Tessaly;

namespace {

// The 10 x 10 square as four constraint segments; the arrays are released with the output.
class CgalSmoke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        in.numberofpoints = 4;
        in.pointlist = static_cast<double*>(malloc(8 * sizeof(double)));
        const double corners[8] = {0, 0, 10, 0, 10, 10, 0, 10};
        for (int i = 0; i < 8; ++i)
            in.pointlist[i] = corners[i];
        in.numberofsegments = 4;
        in.segmentlist = static_cast<int*>(malloc(8 * sizeof(int)));
        for (int i = 0; i < 4; ++i) {
            in.segmentlist[2 * i] = i;
            in.segmentlist[2 * i + 1] = (i + 1) % 4;
        }
    }
    void TearDown() override
    {
        FreeTriangulateIO(&in);
        FreeTriangulateIO(&out);
    }

    double TriangleArea(int t) const
    {
        const int* c = out.trianglelist + 3 * t;
        const double* a = out.pointlist + 2 * c[0];
        const double* b = out.pointlist + 2 * c[1];
        const double* d = out.pointlist + 2 * c[2];
        return 0.5 * ((b[0] - a[0]) * (d[1] - a[1]) - (d[0] - a[0]) * (b[1] - a[1]));
    }

    triangulateio in;
    triangulateio out;
};

} // namespace

TEST_F(CgalSmoke, ConstrainedTriangulationOfASquareHasTwoTriangles)
{
    ASSERT_EQ(triangulate("pzQ", &in, &out, nullptr), TriangulateOk);
    EXPECT_EQ(out.numberofpoints, 4);
    ASSERT_EQ(out.numberoftriangles, 2);
    EXPECT_NEAR(TriangleArea(0) + TriangleArea(1), 100.0, 1e-9);
}

TEST_F(CgalSmoke, MesherRefinesTheSquareWithinItsBounds)
{
    ASSERT_EQ(triangulate("pzq20a2Q", &in, &out, nullptr), TriangulateOk);
    EXPECT_GT(out.numberofpoints, 10);
    double area = 0;
    for (int t = 0; t < out.numberoftriangles; ++t) {
        EXPECT_GT(TriangleArea(t), 0.0);
        EXPECT_LE(TriangleArea(t), 2.0 + 1e-9);
        area += TriangleArea(t);
    }
    EXPECT_NEAR(area, 100.0, 1e-9);
}
