#pragma once
// Small geometry on the shared vector and matrix types, with the system's thresholds. Every
// function is stateless; only the n x n double matrices allocate. Angles in 2D are degrees,
// counter-clockwise from +x with +y up; the 3D signed angle is in radians.

#include "Common/Matrix.h"
#include "Common/Vector.h"

#include <limits>
#include <span>
#include <vector>

namespace Tessaly {

// Single-precision pi; degrees = radians * 180 / kPi.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kDegreesToRadians = kPi / 180.0f;
// The largest float stands for "no result".
inline constexpr float kNoResult = std::numeric_limits<float>::max();

// Vectors and angles

// Returns the former length. Below 1e-5 the vector becomes (1, 0, 0).
float Normalize3(Vector3& v);
// Returns the former length. Not above 1e-5 the vector becomes (1, 0).
float Normalize2(Vector2& v);
// Direction angle in degrees in [0, 360); 0 for a vector not longer than 1e-5.
float Angle2D(float x, float y);
inline float Angle2D(const Vector2& v)
{
    return Angle2D(v.x, v.y);
}
// Counter-clockwise angle in degrees from a to b, in [0, 360). Normalises both in place.
float AngleBetween2D(Vector2& a, Vector2& b);
// AngleBetween2D(p - c, q - c).
float AngleAt2D(const Vector2& p, const Vector2& c, const Vector2& q);
// Unsigned angle in degrees between the two directions, in [0, 180]. Normalises both in place.
float UnsignedAngleBetween2D(Vector2& a, Vector2& b);
// Radians between a and b (both normalised in place), negated when (a x b) . axis >= 0.
float SignedAngleAboutAxis(Vector3& a, Vector3& b, const Vector3& axis);
// 360 minus the angle at c in degrees for neighbours that are not collinear; 0 or 180 for collinear ones.
float AngleAt3D(const Vector3& p, const Vector3& c, const Vector3& q);

// Matrices and quaternions

// A 2D point through a 3x3 affine matrix of the 2D scene: (m(0,0)·x + m(0,1)·y + m(0,2),
// m(1,0)·x + m(1,1)·y + m(1,2)); the translation is m[6], m[7].
inline Vector2 TransformPoint2D(const Matrix3& m, const Vector2& p)
{
    return { m.m[0] * p.x + m.m[3] * p.y + m.m[6], m.m[1] * p.x + m.m[4] * p.y + m.m[7] };
}
// M·(p, 1) divided by its w, without division when |w| < 1e-5.
Vector3 TransformPoint4(const Matrix4& m, const Vector3& p);
// out = a·b; out may be a or b.
Matrix4& MultiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& out);
Matrix3& MultiplyMatrix3(const Matrix3& a, const Matrix3& b, Matrix3& out);
// a·b by value.
inline Matrix3 Multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 out;
    return MultiplyMatrix3(a, b, out);
}
// A 2D translation: offset in m[6], m[7].
inline Matrix3 Translation(const Vector2& offset)
{
    Matrix3 m;
    m.m[6] = offset.x;
    m.m[7] = offset.y;
    return m;
}
// By cofactors; a singular matrix gives non-finite entries.
Matrix4 InvertMatrix4(const Matrix4& m);
Matrix3 InvertMatrix3(const Matrix3& m);
// For rotation plus translation only: the rotation transposed, translation -R^T t.
Matrix4 InvertRigidMatrix4(const Matrix4& m);
// The right-handed rotation by angle radians about the axis (normalised here), in an identity 4x4.
Matrix4 AxisAngleToMatrix4(const Vector3& axis, float angle);
Quaternion Matrix3ToQuaternion(const Matrix3& m);
// Of the upper 3x3 part with each column divided by its length.
Quaternion RotationToQuaternion(const Matrix4& m);
Matrix3 QuaternionToMatrix3(const Quaternion& q);
// No sign flip: callers wanting the short way negate q1 first.
Quaternion SlerpQuaternion(float t, const Quaternion& q0, const Quaternion& q1);
// Blends scale, rotation (short way) and translation separately; t = 0 gives a.
Matrix4& InterpolateMatrix4(const Matrix4& a, const Matrix4& b, float t, Matrix4& out);
// A frame at a whose Z axis points from b to a.
// Unit length; (1, 0, 0) for a vector too short to give a direction (as Normalize3).
Vector3 Unit3(Vector3 v);
// The rigid frame with these axes and origin, column-major.
Matrix4 MatrixFromColumns(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& origin);
Matrix4& MakeLookAtFrame(Matrix4& out, const Vector3& a, const Vector3& b, const Vector3& up);
// Rigid transform moving p1 to p2 + s·d2 and turning d1 onto the unit d2.
Matrix4& MakeAlignTransform(Matrix4& out, const Vector3& p1, const Vector3& d1, const Vector3& p2, const Vector3& d2,
                            float s);

// Double-precision n x n matrices: a list of rows.
using MatrixN = std::vector<std::vector<double>>;

// out (already n - 1 x n - 1) gets every element except row r and column c, in order.
void MinorMatrixN(const MatrixN& m, MatrixN& out, int r, int c);
double DeterminantN(const MatrixN& m);
// out is resized to n x n; no test for a zero determinant.
void InvertMatrixN(const MatrixN& m, MatrixN& out);

// 2D geometry

// The closest point of a-b to p and its parameter in [0, 1].
Vector2& ClosestPointOnSegment2D(Vector2& out, const Vector2& a, const Vector2& b, const Vector2& p, float& t);
// The smallest endpoint-to-segment distance; crossing segments do not give 0.
float SegmentDistance2D(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1);
// Intersects the lines p0-p1 and q0-q1: p0 + t(p1 - p0) = q0 + s(q1 - q0), t and s unbounded.
bool IntersectSegments2D(const Vector2& p0, const Vector2& p1, const Vector2& q0, const Vector2& q1, float& t,
                         float& s);
// The crossing point when both parameters lie in [-1e-5, 1.00001].
bool SegmentIntersectionPoint2D(const Vector2& p0, const Vector2& p1, const Vector2& q0, const Vector2& q1,
                                Vector2& out);
// Weights of t0, t1, t2 at p (starting as (1, 0, 0)); false for a degenerate triangle. p may lie outside.
bool BarycentricInTriangle2D(const Vector2& t0, const Vector2& t1, const Vector2& t2, const Vector2& p,
                             float weights[3]);
// One step of the crossing-number test: does edge a-b cross the ray from q toward -x (or -y)?
// onLine is set when a vertex lies on the ray's line.
bool CrossesRayLeft2D(const Vector2& a, const Vector2& b, const Vector2& q, bool& onLine);
bool CrossesRayDown2D(const Vector2& a, const Vector2& b, const Vector2& q, bool& onLine);
bool PointInPolygon2D(std::span<const Vector2> polygon, const Vector2& q);
// Every corner turns the same way (straight corners allowed), in either orientation; false for
// fewer than two points or when all points lie on one line.
bool IsConvexPolygon(std::span<const Vector2> polygon);
// For a convex polygon only: inside or within 0.001 of an edge.
bool IsPointInConvexPolygon(std::span<const Vector2> polygon, const Vector2& q);
// p0, or p0 moved to the right-angle corner over the chord p1-p2 when the angle at p0 is not obtuse.
Vector2& RightAngleCornerPoint2D(Vector2& out, const Vector2& p0, const Vector2& p1, const Vector2& p2);
// 1 / radius of the circle through the points, negative for a clockwise turn; 0 when undefined.
float SignedCurvature2D(const Vector2& p0, const Vector2& p1, const Vector2& p2);
// Centre of the bounding box; (0, 0) for no points.
Vector2& BoundingBoxCenter2D(Vector2& out, std::span<const Vector2> points);

// 3D geometry

Vector3& ClosestPointOnSegment3D(Vector3& out, const Vector3& a, const Vector3& b, const Vector3& p, float& t);
// Distance from q to the line p + t·d (d a unit vector), with t.
float DistancePointToLine3D(const Vector3& q, const Vector3& p, const Vector3& d, float& t);
// Parameters of the closest points of two lines with unit directions; both kNoResult when parallel.
void ClosestParametersOfLines3D(const Vector3& p0, const Vector3& d0, const Vector3& p1, const Vector3& d1, float& t0,
                                float& t1);
// Distance between the line p + t·d (both ways) and the segment q0-q1.
float DistanceRayToSegment3D(const Vector3& p, const Vector3& d, const Vector3& q0, const Vector3& q1, float& lineT,
                             float& segmentT);
// t0 + u(t1 - t0) + v(t2 - t0) + w·n with n the unit normal.
Vector3& PointFromTriangleFrame(Vector3& out, const Vector3& t0, const Vector3& t1, const Vector3& t2, float u, float v,
                                float w);
// Weights s (of t1) and t (of t2) of p's foot point; written only when it lies inside.
bool ProjectPointToTriangle3D(const Vector3& t0, const Vector3& t1, const Vector3& t2, const Vector3& p, float& s,
                              float& t);
Vector3& MapTrianglePointTo3D(Vector3& out, const Vector3& t0, const Vector3& t1, const Vector3& t2, const Vector2& q,
                              const Vector2& a, const Vector2& b, const Vector2& c, float w0, float w1, float w2);
// hit = (u, v, t): the weights of t1 and t2 at the hit point and the ray parameter. t is written once
// the plane is hit, u and v only on success.
bool IntersectRayTriangle(const Vector3& t0, const Vector3& t1, const Vector3& t2, const Vector3& o, const Vector3& d,
                          Vector3& hit);
// Plane n·x + k = 0. Parameters within 0.1 outside [0, 1] snap to the end and count.
bool IntersectSegmentPlane(const Vector3& n, float k, const Vector3& p0, const Vector3& p1, Vector3& out, float& t);

} // namespace Tessaly
