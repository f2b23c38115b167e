#include "Common/CommonHelpers.h"
#include "Common/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tessaly;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectNear(const Vector2& a, const Vector2& b, float eps = kEps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

void ExpectNear(const Matrix4& a, const Matrix4& b, float eps = kEps)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], eps) << "index " << i;
}

Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

Matrix4 RotationZ(float degrees, float scale = 1.0f)
{
    const float r = degrees * kPi / 180.0f;
    Matrix4 m;
    m(0, 0) = std::cos(r) * scale;
    m(1, 0) = std::sin(r) * scale;
    m(0, 1) = -std::sin(r) * scale;
    m(1, 1) = std::cos(r) * scale;
    m(2, 2) = scale;
    return m;
}

} // namespace

TEST(VectorMathTest, NormalizeReturnsTheLengthAndFallsBackOnNullVectors)
{
    Vector3 v { 0, 3, 4 };
    EXPECT_FLOAT_EQ(Normalize3(v), 5.0f);
    ExpectNear(v, { 0, 0.6f, 0.8f });
    Vector3 zero;
    EXPECT_EQ(Normalize3(zero), 0.0f);
    EXPECT_EQ(zero, (Vector3 { 1, 0, 0 }));
    // 2D falls back at exactly the threshold, 3D only below it.
    Vector2 tiny { 1e-5f, 0 };
    Normalize2(tiny);
    EXPECT_EQ(tiny, (Vector2 { 1, 0 }));
    Vector2 w { 0, -2 };
    EXPECT_FLOAT_EQ(Normalize2(w), 2.0f);
    EXPECT_EQ(w, (Vector2 { 0, -1 }));
}

TEST(VectorMathTest, AnglesAreCounterClockwiseDegreesFromPlusX)
{
    struct Case
    {
        Vector2 v;
        float degrees;
    };
    const Case cases[] = { { { 1, 0 }, 0 },  { { 0, 2 }, 90 }, { { -1, 0 }, 180 },  { { 0, -1 }, 270 },
                           { { 1, 1 }, 45 }, { { 0, 0 }, 0 },  { { 1, -1e-9f }, 0 } };
    for (const Case& c : cases) {
        const float angle = Angle2D(c.v);
        EXPECT_NEAR(angle, c.degrees, 1e-3f) << c.v.x << "," << c.v.y;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }

    Vector2 a { 2, 0 };
    Vector2 b { 0, 3 };
    EXPECT_NEAR(AngleBetween2D(a, b), 90.0f, 1e-3f);
    EXPECT_EQ(a, (Vector2 { 1, 0 })); // normalised in place
    Vector2 c { 0, 1 };
    Vector2 d { 1, 0 };
    EXPECT_NEAR(AngleBetween2D(c, d), 270.0f, 1e-3f);
    EXPECT_NEAR(AngleAt2D({ 0, 0 }, { 1, 0 }, { 2, 0 }), 180.0f, 1e-3f);
}

TEST(VectorMathTest, AngleDifferenceWrapsAndTakesTheShortWay)
{
    struct Case
    {
        float a, b, expected;
    };
    const Case cases[]
        = { { 10, 350, 20 }, { 350, 10, 20 }, { -90, 270, 0 }, { 720, 90, 90 }, { 0, 180, 180 }, { 45, 44, 1 } };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleDifferenceDegrees(c.a, c.b), c.expected, 1e-3f) << c.a << " vs " << c.b;

    Vector2 u { 1, 0 };
    Vector2 v { 0, -5 };
    EXPECT_NEAR(UnsignedAngleBetween2D(u, v), 90.0f, 1e-3f);
    Vector2 w { -3, 0 };
    EXPECT_NEAR(UnsignedAngleBetween2D(u, w), 180.0f, 1e-3f);
}

TEST(VectorMathTest, AngleAt3DGivesThreeSixtyMinusTheCornerAngle)
{
    EXPECT_NEAR(AngleAt3D({ 1, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 }), 270.0f, 1e-3f);
    EXPECT_NEAR(AngleAt3D({ 1, 0, 0 }, { 0, 0, 0 }, { -2, 0, 0 }), 180.0f, 1e-3f);
    EXPECT_NEAR(AngleAt3D({ 1, 0, 0 }, { 0, 0, 0 }, { 3, 0, 0 }), 0.0f, 1e-3f);

    Vector3 a { 1, 0, 0 };
    Vector3 b { 0, 1, 0 };
    EXPECT_NEAR(SignedAngleAboutAxis(a, b, { 0, 0, 1 }), -kPi / 2, 1e-5f);
    EXPECT_NEAR(SignedAngleAboutAxis(a, b, { 0, 0, -1 }), kPi / 2, 1e-5f);
}

TEST(VectorMathTest, TransformPointDividesByWOnlyAwayFromZero)
{
    Matrix4 m = Translation(1, 2, 3);
    ExpectNear(TransformPoint4(m, { 1, 1, 1 }), { 2, 3, 4 });
    m.m[15] = 2.0f;
    ExpectNear(TransformPoint4(m, { 1, 1, 1 }), { 1, 1.5f, 2 });
    // Last row (0, 0, 0, 0): w = 0 leaves the point undivided.
    m.m[15] = 0.0f;
    ExpectNear(TransformPoint4(m, { 1, 1, 1 }), { 2, 3, 4 });
}

TEST(VectorMathTest, ProductsApplyTheRightMatrixFirst)
{
    Matrix4 out;
    MultiplyMatrix4(Translation(5, 0, 0), RotationZ(90), out);
    ExpectNear(TransformPoint4(out, { 1, 0, 0 }), { 5, 1, 0 });
    // The result may overwrite an operand.
    Matrix4 a = RotationZ(90);
    MultiplyMatrix4(a, a, a);
    ExpectNear(a, RotationZ(180));

    Matrix3 r;
    r(0, 1) = 2.0f; // shear
    Matrix3 s;
    s(0, 0) = 3.0f;
    Matrix3 rs;
    MultiplyMatrix3(r, s, rs);
    EXPECT_FLOAT_EQ(rs(0, 0), 3.0f);
    EXPECT_FLOAT_EQ(rs(0, 1), 2.0f);
}

TEST(VectorMathTest, InversesUndoTheirMatrix)
{
    ExpectNear(InvertMatrix4(Translation(1, 2, 3)), Translation(-1, -2, -3));

    Matrix4 general;
    MultiplyMatrix4(Translation(1, -2, 3), RotationZ(30, 2.0f), general);
    Matrix4 product;
    MultiplyMatrix4(general, InvertMatrix4(general), product);
    ExpectNear(product, Matrix4::Identity());

    Matrix4 singular;
    singular.m[0] = 0.0f;
    singular.m[5] = 0.0f;
    const Matrix4 inverse = InvertMatrix4(singular);
    EXPECT_FALSE(std::isfinite(inverse.m[0]));

    Matrix4 rigid;
    MultiplyMatrix4(Translation(4, 5, 6), RotationZ(60), rigid);
    MultiplyMatrix4(rigid, InvertRigidMatrix4(rigid), product);
    ExpectNear(product, Matrix4::Identity());

    Matrix3 m3;
    m3(0, 0) = 2;
    m3(0, 1) = 1;
    m3(1, 2) = 3;
    m3(2, 0) = 1;
    Matrix3 p3;
    MultiplyMatrix3(m3, InvertMatrix3(m3), p3);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(p3.m[i], Matrix3::Identity().m[i], 1e-5f);
}

TEST(VectorMathTest, QuaternionsRoundTripThroughEveryBranchOfTheConversion)
{
    // Rotations whose trace is positive and ones that take each of the diagonal branches.
    const Quaternion rotations[] = { { 0, 0, std::sin(0.3f), std::cos(0.3f) },
                                     { 1, 0, 0, 0 },
                                     { 0, 1, 0, 0 },
                                     { 0, 0, 1, 0 },
                                     { 0.5f, 0.5f, 0.5f, -0.5f } };
    for (const Quaternion& q : rotations) {
        const Quaternion back = Matrix3ToQuaternion(QuaternionToMatrix3(q));
        const float sign = (back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z) < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(back.x * sign, q.x, 1e-5f);
        EXPECT_NEAR(back.y * sign, q.y, 1e-5f);
        EXPECT_NEAR(back.z * sign, q.z, 1e-5f);
        EXPECT_NEAR(back.w * sign, q.w, 1e-5f);
    }
    // A scaled matrix gives the rotation's unit quaternion.
    const Quaternion q = RotationToQuaternion(RotationZ(90, 3.0f));
    EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5f);

    const Quaternion half = SlerpQuaternion(0.5f, {}, { 0, 0, 1, 0 });
    EXPECT_NEAR(half.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.w, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(SlerpQuaternion(0.7f, { 0, 0, 0, 1 }, { 0, 0, 0, 1 }), (Quaternion { 0, 0, 0, 1 }));
}

TEST(VectorMathTest, InterpolationBlendsScaleRotationAndTranslationSeparately)
{
    Matrix4 a;
    MultiplyMatrix4(Translation(1, 2, 3), RotationZ(40, 2.0f), a);
    Matrix4 out;
    InterpolateMatrix4(a, Matrix4::Identity(), 0.0f, out);
    ExpectNear(out, a);

    Matrix4 b = RotationZ(90, 3.0f);
    b.m[12] = 10;
    InterpolateMatrix4(Matrix4::Identity(), b, 0.5f, out);
    ExpectNear(out, [] {
        Matrix4 expected = RotationZ(45, 2.0f);
        expected.m[12] = 5;
        return expected;
    }());

    // 350 degrees is -10 degrees: the blend goes the short way through 355.
    InterpolateMatrix4(RotationZ(0), RotationZ(350), 0.5f, out);
    ExpectNear(out, RotationZ(-5));
}

TEST(VectorMathTest, LookAtFramePointsZFromBToA)
{
    Matrix4 frame;
    MakeLookAtFrame(frame, { 0, 0, 5 }, { 0, 0, 0 }, { 0, 1, 0 });
    ExpectNear(frame, Translation(0, 0, 5));

    // Up along the viewing axis falls back on (0.01, 1, 0.01).
    MakeLookAtFrame(frame, { 0, 3, 0 }, { 0, 0, 0 }, { 0, 1, 0 });
    Vector3 up { 0.01f, 1, 0.01f };
    Normalize3(up);
    const Vector3 z { 0, 1, 0 };
    Vector3 y = up - Dot(up, z) * z;
    Normalize3(y);
    ExpectNear({ frame.m[4], frame.m[5], frame.m[6] }, y);
    ExpectNear({ frame.m[8], frame.m[9], frame.m[10] }, z);
}

TEST(VectorMathTest, AlignTransformMovesAPointAndTurnsADirection)
{
    struct Case
    {
        Vector3 p1, d1, p2, d2;
        float s;
    };
    const Case cases[] = {
        { { 1, 2, 3 }, { 0, 0, 2 }, { -4, 0, 1 }, { 1, 1, 0 }, 2.0f },
        { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 1 }, { 0, -3, 0 }, 0.5f }, // both along the fallback axis
        { { 5, 5, 5 }, { 1, 0, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, 0.0f },
    };
    for (const Case& c : cases) {
        Matrix4 m;
        MakeAlignTransform(m, c.p1, c.d1, c.p2, c.d2, c.s);
        ExpectNear(TransformPoint4(m, c.p1), c.p2 + c.s * c.d2);
        Vector3 d1 = c.d1;
        Vector3 d2 = c.d2;
        Normalize3(d1);
        Normalize3(d2);
        ExpectNear(TransformPoint4(m, c.p1 + d1) - TransformPoint4(m, c.p1), d2);
    }
}

TEST(VectorMathTest, DoubleMatricesOfAnySize)
{
    EXPECT_DOUBLE_EQ(DeterminantN({ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }), 1.0);
    EXPECT_DOUBLE_EQ(DeterminantN({ { 2, 1 }, { 7, 4 } }), 1.0);
    MatrixN out;
    InvertMatrixN({ { 4 } }, out);
    EXPECT_EQ(out, (MatrixN { { 0.25 } }));
    InvertMatrixN({ { 2, 1 }, { 7, 4 } }, out);
    EXPECT_EQ(out, (MatrixN { { 4, -1 }, { -7, 2 } }));
    const MatrixN m { { 1, 2, 3 }, { 0, 1, 4 }, { 5, 6, 0 } };
    InvertMatrixN(m, out);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[i][k] * out[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
        }
    MatrixN minor(2, std::vector<double>(2));
    MinorMatrixN(m, minor, 1, 2);
    EXPECT_EQ(minor, (MatrixN { { 1, 2 }, { 5, 6 } }));
}

TEST(VectorMathTest, ClosestPointsOnSegmentsClampToTheEnds)
{
    Vector2 out;
    float t = -1;
    ClosestPointOnSegment2D(out, { 0, 0 }, { 2, 0 }, { 5, 1 }, t);
    EXPECT_EQ(out, (Vector2 { 2, 0 }));
    EXPECT_EQ(t, 1.0f);
    ClosestPointOnSegment2D(out, { 0, 0 }, { 2, 0 }, { -5, 1 }, t);
    EXPECT_EQ(out, (Vector2 { 0, 0 }));
    EXPECT_EQ(t, 0.0f);
    ClosestPointOnSegment2D(out, { 0, 0 }, { 2, 0 }, { 0.5f, 3 }, t);
    ExpectNear(out, { 0.5f, 0 });
    EXPECT_NEAR(t, 0.25f, 1e-6f);

    Vector3 out3;
    ClosestPointOnSegment3D(out3, { 0, 0, 0 }, { 0, 0, 4 }, { 1, 1, 1 }, t);
    ExpectNear(out3, { 0, 0, 1 });
    EXPECT_NEAR(t, 0.25f, 1e-6f);

    // Crossing segments: the smallest endpoint distance, not 0.
    EXPECT_NEAR(SegmentDistance2D({ -1, 0 }, { 1, 0 }, { 0, -2 }, { 0, 1 }), 1.0f, 1e-6f);
}

TEST(VectorMathTest, SegmentIntersectionsAcceptTouchingEndsOnly)
{
    float t = 0, s = 0;
    ASSERT_TRUE(IntersectSegments2D({ 0, 0 }, { 2, 0 }, { 5, -1 }, { 5, 1 }, t, s));
    EXPECT_NEAR(t, 2.5f, 1e-5f); // lines, not segments
    EXPECT_NEAR(s, 0.5f, 1e-5f);
    EXPECT_FALSE(IntersectSegments2D({ 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, t, s));

    Vector2 point;
    EXPECT_TRUE(SegmentIntersectionPoint2D({ 0, 0 }, { 2, 0 }, { 2, -1 }, { 2, 1 }, point));
    ExpectNear(point, { 2, 0 });
    EXPECT_FALSE(SegmentIntersectionPoint2D({ 0, 0 }, { 2, 0 }, { 2.01f, -1 }, { 2.01f, 1 }, point));
}

TEST(VectorMathTest, BarycentricWeightsAndDegenerateTriangles)
{
    float w[3] = { 9, 9, 9 };
    ASSERT_TRUE(BarycentricInTriangle2D({ 0, 0 }, { 2, 0 }, { 0, 2 }, { 0.5f, 1 }, w));
    EXPECT_NEAR(w[0], 0.25f, 1e-6f);
    EXPECT_NEAR(w[1], 0.25f, 1e-6f);
    EXPECT_NEAR(w[2], 0.5f, 1e-6f);
    // Outside points get weights too.
    ASSERT_TRUE(BarycentricInTriangle2D({ 0, 0 }, { 2, 0 }, { 0, 2 }, { 4, 0 }, w));
    EXPECT_NEAR(w[1], 2.0f, 1e-6f);

    EXPECT_FALSE(BarycentricInTriangle2D({ 0, 0 }, { 1, 0 }, { 2, 0 }, { 1.5f, 0 }, w));
    EXPECT_EQ(w[0], 1.0f);
    EXPECT_EQ(w[1], 0.0f);
    EXPECT_EQ(w[2], 0.0f);
}

TEST(VectorMathTest, PointInPolygonUsesTheVerticalRayWhenAVertexLiesOnTheHorizontalOne)
{
    const std::vector<Vector2> square { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } };
    EXPECT_TRUE(PointInPolygon2D(square, { 1, 1 }));
    EXPECT_FALSE(PointInPolygon2D(square, { 3, 1 }));
    EXPECT_TRUE(PointInPolygon2D(square, { 1, 2 }));
    EXPECT_FALSE(PointInPolygon2D(square, { 3, 2 }));
    EXPECT_FALSE(PointInPolygon2D({}, { 0, 0 }));

    bool onLine = false;
    EXPECT_TRUE(CrossesRayLeft2D({ 0, 1 }, { 0, 3 }, { 1, 1 }, onLine));
    EXPECT_TRUE(onLine);
    onLine = false;
    EXPECT_FALSE(CrossesRayLeft2D({ 0, 2 }, { 0, 3 }, { 1, 1 }, onLine));
    EXPECT_FALSE(onLine);
}

TEST(VectorMathTest, ConvexPolygonsTurnOneWayInEitherOrientation)
{
    struct Case
    {
        const char* what;
        std::vector<Vector2> polygon;
        bool convex;
    };
    const Case cases[] = {
        { "no point", {}, false },
        { "one point", { { 1, 1 } }, false },
        { "two points", { { 0, 0 }, { 1, 0 } }, false },
        { "three collinear points", { { 0, 0 }, { 1, 1 }, { 3, 3 } }, false },
        { "a repeated point", { { 2, 2 }, { 2, 2 }, { 2, 2 }, { 2, 2 } }, false },
        { "counter-clockwise triangle", { { 0, 0 }, { 4, 0 }, { 0, 3 } }, true },
        { "clockwise triangle", { { 0, 0 }, { 0, 3 }, { 4, 0 } }, true },
        { "triangle starting with a doubled point", { { 0, 0 }, { 0, 0 }, { 4, 0 }, { 0, 3 } }, true },
        { "square with a fifth point on a side", { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } }, true },
        { "clockwise square", { { 0, 0 }, { 0, 2 }, { 2, 2 }, { 2, 0 } }, true },
        { "arrow with a reflex corner", { { 0, 0 }, { 4, 0 }, { 1, 1 }, { 0, 4 } }, false },
        { "crossed quadrilateral", { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsConvexPolygon(c.polygon), c.convex) << c.what;
}

TEST(VectorMathTest, PointsWithinAThousandthOfAConvexPolygonCountAsInside)
{
    const std::vector<Vector2> square { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } };
    const std::vector<Vector2> clockwise { { 0, 0 }, { 0, 2 }, { 2, 2 }, { 2, 0 } };
    const std::vector<Vector2> arrow { { 0, 0 }, { 4, 0 }, { 1, 1 }, { 0, 4 } };
    const std::vector<Vector2> collinear { { 0, 0 }, { 1, 0 }, { 2, 0 } };
    struct Case
    {
        const char* what;
        const std::vector<Vector2>& polygon;
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        { "centre", square, { 1, 1 }, true },
        { "on a corner", square, { 2, 2 }, true },
        { "on an edge", square, { 2, 1 }, true },
        { "0.0005 outside an edge", square, { 2.0005f, 1 }, true },
        { "0.0005 beyond a corner", square, { -0.0003f, -0.0003f }, true },
        { "0.01 outside an edge", square, { 2.01f, 1 }, false },
        { "far outside", square, { 5, 5 }, false },
        { "clockwise centre", clockwise, { 1, 1 }, true },
        { "clockwise 0.0005 outside", clockwise, { 1, -0.0005f }, true },
        { "clockwise outside", clockwise, { 1, -0.01f }, false },
        { "inside the hull of a non-convex polygon", arrow, { 0.5f, 0.5f }, false },
        { "on a degenerate polygon", collinear, { 1, 0 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInConvexPolygon(c.polygon, c.point), c.inside) << c.what;
}

TEST(VectorMathTest, RightAngleCornerPoint)
{
    struct Case
    {
        Vector2 p0, expected;
    };
    const Case cases[]
        = { { { 0, 5 }, { 0, 1 } }, { { 0, -5 }, { 0, -1 } }, { { 0, 0.1f }, { 0, 0.1f } }, { { 0, 1 }, { 0, 1 } } };
    for (const Case& c : cases) {
        Vector2 out;
        RightAngleCornerPoint2D(out, c.p0, { -1, 0 }, { 1, 0 });
        ExpectNear(out, c.expected);
    }
}

TEST(VectorMathTest, SignedCurvatureOfThreePoints)
{
    EXPECT_NEAR(SignedCurvature2D({ 1, 0 }, { 0, 1 }, { -1, 0 }), 1.0f, 1e-5f);
    EXPECT_NEAR(SignedCurvature2D({ -1, 0 }, { 0, 1 }, { 1, 0 }), -1.0f, 1e-5f);
    EXPECT_EQ(SignedCurvature2D({ 0, 0 }, { 1, 1 }, { 2, 2 }), 0.0f);
    EXPECT_EQ(SignedCurvature2D({ 0, 0 }, { 0, 0 }, { 2, 2 }), 0.0f);
    EXPECT_NEAR(SignedCurvature2D({ 2, 0 }, { 0, 2 }, { -2, 0 }), 0.5f, 1e-5f);
}

TEST(VectorMathTest, BoundingBoxCentre)
{
    Vector2 out { 7, 7 };
    BoundingBoxCenter2D(out, {});
    EXPECT_EQ(out, (Vector2 { 0, 0 }));
    const std::vector<Vector2> points { { -1, 4 }, { 3, 0 }, { 1, 2 } };
    BoundingBoxCenter2D(out, points);
    EXPECT_EQ(out, (Vector2 { 1, 2 }));
}

TEST(VectorMathTest, LineAndSegmentDistances)
{
    float t = 0;
    EXPECT_NEAR(DistancePointToLine3D({ 3, 4, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, t), 4.0f, 1e-6f);
    EXPECT_EQ(t, 3.0f);

    float t0 = 0, t1 = 0;
    ClosestParametersOfLines3D({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, t0, t1);
    EXPECT_EQ(t0, kNoResult);
    EXPECT_EQ(t1, kNoResult);

    float lineT = 0, segmentT = 0;
    // Crossing with a gap of 2 in z.
    EXPECT_NEAR(DistanceRayToSegment3D({ 0, 0, 0 }, { 1, 0, 0 }, { 3, -1, 2 }, { 3, 3, 2 }, lineT, segmentT), 2.0f,
                1e-5f);
    EXPECT_NEAR(lineT, 3.0f, 1e-5f);
    EXPECT_NEAR(segmentT, 0.25f, 1e-5f);
    // The closest point of the segment's line lies beyond q1.
    EXPECT_NEAR(DistanceRayToSegment3D({ 0, 0, 0 }, { 1, 0, 0 }, { 3, -4, 0 }, { 3, -2, 0 }, lineT, segmentT), 2.0f,
                1e-5f);
    EXPECT_EQ(segmentT, 1.0f);
    // Parallel lines measure from q1.
    EXPECT_NEAR(DistanceRayToSegment3D({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 5, 1, 0 }, lineT, segmentT), 1.0f,
                1e-5f);
    EXPECT_EQ(segmentT, 1.0f);
    EXPECT_NEAR(lineT, 5.0f, 1e-5f);
    // Before q0.
    EXPECT_NEAR(DistanceRayToSegment3D({ 0, 0, 0 }, { 1, 0, 0 }, { 3, 2, 0 }, { 3, 4, 0 }, lineT, segmentT), 2.0f,
                1e-5f);
    EXPECT_EQ(segmentT, 0.0f);
}

TEST(VectorMathTest, TriangleFramesAndProjections)
{
    Vector3 out;
    PointFromTriangleFrame(out, { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 }, 0.5f, 0.25f, 3.0f);
    ExpectNear(out, { 1, 0.5f, 3 });

    float s = -1, t = -1;
    ASSERT_TRUE(ProjectPointToTriangle3D({ 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 }, { 0.5f, 1, 7 }, s, t));
    EXPECT_NEAR(s, 0.25f, 1e-6f);
    EXPECT_NEAR(t, 0.5f, 1e-6f);
    s = t = -1;
    EXPECT_FALSE(ProjectPointToTriangle3D({ 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 }, { 2, 2, 0 }, s, t));
    EXPECT_EQ(s, -1.0f);

    // The 2D point at the centroid of the flat triangle maps near the 3D centroid.
    MapTrianglePointTo3D(out, { 0, 0, 0 }, { 3, 0, 0 }, { 0, 3, 0 }, { 1, 1 }, { 0, 0 }, { 3, 0 }, { 0, 3 }, 1.0f / 3,
                         1.0f / 3, 1.0f / 3);
    ExpectNear(out, { 1, 1, 0 }, 1e-3f);
}

TEST(VectorMathTest, RayTriangleHitsNeedAFullSizedTriangleAndAllowASmallMargin)
{
    Vector3 hit { 7, 7, 7 };
    ASSERT_TRUE(IntersectRayTriangle({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0.25f, 0.25f, 5 }, { 0, 0, -1 }, hit));
    ExpectNear(hit, { 0.25f, 0.25f, 5 });
    // 0.005 outside the edge u + v = 1.
    EXPECT_TRUE(IntersectRayTriangle({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0.5f, 0.505f, 5 }, { 0, 0, -1 }, hit));
    EXPECT_FALSE(IntersectRayTriangle({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0.5f, 0.53f, 5 }, { 0, 0, -1 }, hit));
    // Cross product of length 0.009: never hit.
    EXPECT_FALSE(
        IntersectRayTriangle({ 0, 0, 0 }, { 0.09f, 0, 0 }, { 0, 0.1f, 0 }, { 0.01f, 0.01f, 5 }, { 0, 0, -1 }, hit));
    // Behind the origin.
    EXPECT_FALSE(IntersectRayTriangle({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0.25f, 0.25f, 5 }, { 0, 0, 1 }, hit));
    // Parallel.
    EXPECT_FALSE(IntersectRayTriangle({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0.25f, 0.25f, 5 }, { 1, 0, 0 }, hit));
}

TEST(VectorMathTest, SegmentPlaneParametersSnapWithinATenth)
{
    const Vector3 n { 0, 1, 0 };
    struct Case
    {
        Vector3 p0, p1;
        bool hits;
        float t;
    };
    const Case cases[] = {
        { { 0, 1, 0 }, { 0, -1, 0 }, true, 0.5f },      { { 0, -0.1f, 0 }, { 0, -2.1f, 0 }, true, 0.0f }, // t = -0.05
        { { 0, 2.1f, 0 }, { 0, 0.1f, 0 }, true, 1.0f }, // t = 1.05
        { { 0, 1, 0 }, { 0, 0.5f, 0 }, false, 2.0f },   { { 0, 1, 0 }, { 5, 1, 0 }, false, 0.0f }, // parallel
    };
    for (const Case& c : cases) {
        Vector3 point;
        float t = 0;
        EXPECT_EQ(IntersectSegmentPlane(n, 0.0f, c.p0, c.p1, point, t), c.hits);
        if (c.hits) {
            EXPECT_NEAR(t, c.t, 1e-5f);
            EXPECT_NEAR(point.y, 0.0f, 1e-5f); // on the plane even when t snapped
        }
    }
    Vector3 point;
    float t = 0;
    IntersectSegmentPlane(n, 0.0f, { 0, -0.1f, 0 }, { 0, -2.1f, 0 }, point, t);
    EXPECT_GT(point.y, -0.1f + 0.05f); // slightly before p0
}
