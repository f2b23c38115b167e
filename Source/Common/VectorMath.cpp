#include "Common/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

constexpr float kDegreesPerRadian = 180.0f / kPi;

float Degrees(float radians)
{
    return radians * 180.0f / kPi;
}

Vector2 Unit2(Vector2 v)
{
    Normalize2(v);
    return v;
}

// Turned by +90 degrees (counter-clockwise).
Vector2 Perpendicular(const Vector2& v)
{
    return { -v.y, v.x };
}

// Every barycentric weight comes from here (the 2D weights with z = 0): weights of t1 and t2 of
// p's foot point in the triangle's plane, or false for a degenerate triangle.
bool TriangleWeights3D(const Vector3& t0, const Vector3& t1, const Vector3& t2, const Vector3& p, float& s, float& t)
{
    Vector3 e1 = t1 - t0;
    Vector3 e2 = t2 - t0;
    const float g = Normalize3(e1);
    const float h = Normalize3(e2);
    if (g < 1e-6f || h < 1e-6f)
        return false;
    const float c = Dot(e1, e2);
    const float m = 1.0f - c * c;
    if (std::fabs(m) < 1e-4f)
        return false;
    const Vector3 r = p - t0;
    const float a = Dot(r, e1);
    const float b = Dot(r, e2);
    s = (a - b * c) / m / g;
    t = (b - a * c) / m / h;
    return true;
}

} // namespace

float Normalize3(Vector3& v)
{
    const float length = Length(v);
    if (length < 1e-5f)
        v = { 1.0f, 0.0f, 0.0f };
    else
        v /= length;
    return length;
}

float Normalize2(Vector2& v)
{
    const float length = Length(v);
    if (length <= 1e-5f)
        v = { 1.0f, 0.0f };
    else
        v /= length;
    return length;
}

float Angle2D(float x, float y)
{
    const float r = std::sqrt(x * x + y * y);
    float angle = 360.0f;
    if (r > 1e-5f) {
        const float c = x / r;
        const bool upper = y / r > 0.0f;
        if (c > 0.0f) {
            const float a = std::acos(c) * kDegreesPerRadian;
            angle = upper ? a : 360.0f - a;
        } else {
            const float a = std::acos(-c) * kDegreesPerRadian;
            angle = upper ? 180.0f - a : 180.0f + a;
        }
    }
    if (angle >= 360.0f || angle < 0.0f)
        angle = 0.0f;
    return angle;
}

float AngleBetween2D(Vector2& a, Vector2& b)
{
    Normalize2(a);
    Normalize2(b);
    float angle = Angle2D(b) - Angle2D(a);
    if (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

float AngleAt2D(const Vector2& p, const Vector2& c, const Vector2& q)
{
    Vector2 a = p - c;
    Vector2 b = q - c;
    return AngleBetween2D(a, b);
}

float UnsignedAngleBetween2D(Vector2& a, Vector2& b)
{
    Normalize2(a);
    Normalize2(b);
    return Degrees(std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f)));
}

float SignedAngleAboutAxis(Vector3& a, Vector3& b, const Vector3& axis)
{
    Normalize3(a);
    Normalize3(b);
    float angle = std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
    if (Dot(Cross(a, b), axis) >= 0.0f)
        angle = -angle;
    return angle;
}

float AngleAt3D(const Vector3& p, const Vector3& c, const Vector3& q)
{
    Vector3 a = p - c;
    Vector3 b = q - c;
    const Vector3 axis = Cross(a, b);
    float angle = Degrees(SignedAngleAboutAxis(a, b, axis));
    if (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

Matrix4 AxisAngleToMatrix4(const Vector3& axis, float angle)
{
    Vector3 a = axis;
    Normalize3(a);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    Matrix4 r;
    r(0, 0) = t * a.x * a.x + c;
    r(0, 1) = t * a.x * a.y - s * a.z;
    r(0, 2) = t * a.x * a.z + s * a.y;
    r(1, 0) = t * a.x * a.y + s * a.z;
    r(1, 1) = t * a.y * a.y + c;
    r(1, 2) = t * a.y * a.z - s * a.x;
    r(2, 0) = t * a.x * a.z - s * a.y;
    r(2, 1) = t * a.y * a.z + s * a.x;
    r(2, 2) = t * a.z * a.z + c;
    return r;
}

Vector3 TransformPoint4(const Matrix4& m, const Vector3& p)
{
    const float* e = m.m;
    Vector3 r { e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14] };
    const float w = e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15];
    if (std::fabs(w) >= 1e-5f)
        r /= w;
    return r;
}

Matrix4& MultiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& out)
{
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, c);
            r(row, c) = sum;
        }
    out = r;
    return out;
}

Matrix3& MultiplyMatrix3(const Matrix3& a, const Matrix3& b, Matrix3& out)
{
    Matrix3 r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += a(row, k) * b(k, c);
            r(row, c) = sum;
        }
    out = r;
    return out;
}

Matrix4 InvertMatrix4(const Matrix4& matrix)
{
    const float* m = matrix.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14]
        + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14]
        - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13]
        + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13]
        - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14]
        - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14]
        + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13]
        - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13]
        + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7]
        - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14]
        - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13]
        + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13]
        - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7]
        + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7]
        - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7]
        + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6]
        - m[8] * m[2] * m[5];
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / determinant;
    return r;
}

Matrix3 InvertMatrix3(const Matrix3& m)
{
    Matrix3 c; // cofactors
    c(0, 0) = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1);
    c(0, 1) = -(m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0));
    c(0, 2) = m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0);
    c(1, 0) = -(m(0, 1) * m(2, 2) - m(0, 2) * m(2, 1));
    c(1, 1) = m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0);
    c(1, 2) = -(m(0, 0) * m(2, 1) - m(0, 1) * m(2, 0));
    c(2, 0) = m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1);
    c(2, 1) = -(m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0));
    c(2, 2) = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    const float determinant = m(0, 0) * c(0, 0) + m(0, 1) * c(0, 1) + m(0, 2) * c(0, 2);
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r(row, col) = c(col, row) / determinant;
    return r;
}

Matrix4 InvertRigidMatrix4(const Matrix4& m)
{
    Matrix4 r = m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r(row, col) = m(col, row);
    for (int row = 0; row < 3; ++row)
        r.m[12 + row] = -(r(row, 0) * m.m[12] + r(row, 1) * m.m[13] + r(row, 2) * m.m[14]);
    return r;
}

Quaternion Matrix3ToQuaternion(const Matrix3& m)
{
    Quaternion q;
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    if (trace > 0.0f) {
        const float r = std::sqrt(trace + 1.0f);
        const float f = 0.5f / r;
        q.w = r / 2.0f;
        q.x = (m(2, 1) - m(1, 2)) * f;
        q.y = (m(0, 2) - m(2, 0)) * f;
        q.z = (m(1, 0) - m(0, 1)) * f;
        return q;
    }
    int i = m(1, 1) > m(0, 0) ? 1 : 0;
    if (m(2, 2) > m(i, i))
        i = 2;
    const int next[3] = { 1, 2, 0 };
    const int j = next[i];
    const int k = next[j];
    float v[3];
    const float r = std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
    const float f = 0.5f / r;
    v[i] = r / 2.0f;
    q.w = (m(k, j) - m(j, k)) * f;
    v[j] = (m(j, i) + m(i, j)) * f;
    v[k] = (m(k, i) + m(i, k)) * f;
    q.x = v[0];
    q.y = v[1];
    q.z = v[2];
    return q;
}

Quaternion RotationToQuaternion(const Matrix4& m)
{
    Matrix3 r;
    for (int col = 0; col < 3; ++col) {
        const float length = Length(Vector3 { m(0, col), m(1, col), m(2, col) });
        for (int row = 0; row < 3; ++row)
            r(row, col) = m(row, col) / length;
    }
    return Matrix3ToQuaternion(r);
}

Matrix3 QuaternionToMatrix3(const Quaternion& q)
{
    Matrix3 r;
    r(0, 0) = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    r(0, 1) = 2.0f * (q.x * q.y - q.w * q.z);
    r(0, 2) = 2.0f * (q.x * q.z + q.w * q.y);
    r(1, 0) = 2.0f * (q.x * q.y + q.w * q.z);
    r(1, 1) = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    r(1, 2) = 2.0f * (q.y * q.z - q.w * q.x);
    r(2, 0) = 2.0f * (q.x * q.z - q.w * q.y);
    r(2, 1) = 2.0f * (q.y * q.z + q.w * q.x);
    r(2, 2) = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return r;
}

Quaternion SlerpQuaternion(float t, const Quaternion& q0, const Quaternion& q1)
{
    const float dot = std::clamp(q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w, -1.0f, 1.0f);
    const float theta = std::acos(dot);
    if (theta < 1e-5f)
        return q0;
    const float s = std::sin(theta);
    const float a = std::sin((1.0f - t) * theta) / s;
    const float b = std::sin(t * theta) / s;
    return { a * q0.x + b * q1.x, a * q0.y + b * q1.y, a * q0.z + b * q1.z, a * q0.w + b * q1.w };
}

Matrix4& InterpolateMatrix4(const Matrix4& a, const Matrix4& b, float t, Matrix4& out)
{
    float scale[3];
    for (int col = 0; col < 3; ++col) {
        const float sa = Length(Vector3 { a(0, col), a(1, col), a(2, col) });
        const float sb = Length(Vector3 { b(0, col), b(1, col), b(2, col) });
        scale[col] = sa * (1.0f - t) + sb * t;
    }
    const Quaternion qa = RotationToQuaternion(a);
    Quaternion qb = RotationToQuaternion(b);
    if (qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w < 0.0f)
        qb = { -qb.x, -qb.y, -qb.z, -qb.w };
    const Matrix3 rotation = QuaternionToMatrix3(SlerpQuaternion(t, qa, qb));
    Matrix4 r;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            r(row, col) = rotation(row, col) * scale[col];
    r.m[3] = r.m[7] = r.m[11] = 0.0f;
    r.m[15] = 1.0f;
    for (int i = 12; i < 15; ++i)
        r.m[i] = a.m[i] * (1.0f - t) + b.m[i] * t;
    out = r;
    return out;
}

Vector3 Unit3(Vector3 v)
{
    Normalize3(v);
    return v;
}

Matrix4 MatrixFromColumns(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& origin)
{
    Matrix4 out;
    const Vector3 columns[4] = { x, y, z, origin };
    for (int col = 0; col < 4; ++col) {
        out.m[4 * col] = columns[col].x;
        out.m[4 * col + 1] = columns[col].y;
        out.m[4 * col + 2] = columns[col].z;
        out.m[4 * col + 3] = col == 3 ? 1.0f : 0.0f;
    }
    return out;
}

Matrix4& MakeLookAtFrame(Matrix4& out, const Vector3& a, const Vector3& b, const Vector3& up)
{
    const Vector3 z = Unit3(a - b);
    Vector3 u = Unit3(up);
    if (std::fabs(Dot(z, u)) > 0.99999f)
        u = Unit3({ 0.01f, 1.0f, 0.01f });
    const Vector3 y = Unit3(u - Dot(u, z) * z);
    const Vector3 x = Unit3(Cross(y, z));
    out = MatrixFromColumns(x, y, z, a);
    return out;
}

Matrix4& MakeAlignTransform(Matrix4& out, const Vector3& p1, const Vector3& d1, const Vector3& p2, const Vector3& d2,
                            float s)
{
    const Vector3 d = Unit3(d1);
    const Vector3 n = Unit3(d2);

    Vector3 y1 = Vector3 { 0, 1, 0 } - d.y * d;
    if (Length(y1) < 1e-5f)
        y1 = Vector3 { 0, 0, 1 } - d.z * d;
    Normalize3(y1);
    const Vector3 x1 = Cross(d, y1);

    Matrix4 k; // rows x1, d, y1: turns d onto +y
    const Vector3 rows[3] = { x1, d, y1 };
    for (int row = 0; row < 3; ++row) {
        k(row, 0) = rows[row].x;
        k(row, 1) = rows[row].y;
        k(row, 2) = rows[row].z;
    }

    Vector3 v = Vector3 { 0, 1, 0 } - n.y * n;
    if (Length(v) < 1e-5f)
        v = x1 - Dot(n, x1) * n;
    Normalize3(v);
    Matrix4 l; // columns n x v, n, v: turns +y onto n
    const Vector3 columns[3] = { Cross(n, v), n, v };
    for (int col = 0; col < 3; ++col) {
        l(0, col) = columns[col].x;
        l(1, col) = columns[col].y;
        l(2, col) = columns[col].z;
    }

    Matrix4 toOrigin;
    toOrigin.m[12] = -p1.x;
    toOrigin.m[13] = -p1.y;
    toOrigin.m[14] = -p1.z;
    const Vector3 target = p2 + s * d2;
    Matrix4 toTarget;
    toTarget.m[12] = target.x;
    toTarget.m[13] = target.y;
    toTarget.m[14] = target.z;

    Matrix4 r;
    MultiplyMatrix4(k, toOrigin, r);
    MultiplyMatrix4(l, r, r);
    MultiplyMatrix4(toTarget, r, out);
    return out;
}

void MinorMatrixN(const MatrixN& m, MatrixN& out, int r, int c)
{
    const int n = static_cast<int>(m.size());
    int outRow = 0;
    for (int i = 0; i < n; ++i) {
        if (i == r)
            continue;
        int outCol = 0;
        for (int j = 0; j < n; ++j) {
            if (j == c)
                continue;
            out[outRow][outCol++] = m[i][j];
        }
        ++outRow;
    }
}

double DeterminantN(const MatrixN& m)
{
    const int n = static_cast<int>(m.size());
    if (n == 0)
        return 1.0;
    if (n == 1)
        return m[0][0];
    MatrixN minor(n - 1, std::vector<double>(n - 1));
    double determinant = 0.0;
    for (int i = 0; i < n; ++i) {
        MinorMatrixN(m, minor, 0, i);
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        determinant += sign * m[0][i] * DeterminantN(minor);
    }
    return determinant;
}

void InvertMatrixN(const MatrixN& m, MatrixN& out)
{
    const int n = static_cast<int>(m.size());
    if (n == 0)
        return;
    out.assign(n, std::vector<double>(n, 0.0));
    if (n == 1) {
        out[0][0] = 1.0 / m[0][0];
        return;
    }
    const double determinant = DeterminantN(m);
    MatrixN minor(n - 1, std::vector<double>(n - 1));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            MinorMatrixN(m, minor, i, j);
            const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
            out[j][i] = sign * DeterminantN(minor) / determinant;
        }
}

Vector2& ClosestPointOnSegment2D(Vector2& out, const Vector2& a, const Vector2& b, const Vector2& p, float& t)
{
    Vector2 u = b - a;
    const float length = Normalize2(u);
    const float h = Dot(p - a, u);
    if (h < 0.0f) {
        out = a;
        t = 0.0f;
    } else if (h > length) {
        out = b;
        t = 1.0f;
    } else {
        out = a + h * u;
        t = h / length;
    }
    return out;
}

float SegmentDistance2D(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1)
{
    Vector2 closest;
    float t = 0.0f;
    float best = Length(b0 - ClosestPointOnSegment2D(closest, a0, a1, b0, t));
    best = std::min(best, Length(b1 - ClosestPointOnSegment2D(closest, a0, a1, b1, t)));
    best = std::min(best, Length(a0 - ClosestPointOnSegment2D(closest, b0, b1, a0, t)));
    best = std::min(best, Length(a1 - ClosestPointOnSegment2D(closest, b0, b1, a1, t)));
    return best;
}

bool IntersectSegments2D(const Vector2& p0, const Vector2& p1, const Vector2& q0, const Vector2& q1, float& t, float& s)
{
    const Vector2 d1 = p1 - p0;
    const Vector2 d2 = q1 - q0;
    if (std::fabs(Cross(Unit2(d1), Unit2(d2))) < 1e-5f)
        return false;
    const float c = Cross(d1, d2);
    if (std::fabs(c) < 1e-5f)
        return false;
    const Vector2 e = q0 - p0;
    t = Cross(e, d2) / c;
    s = Cross(e, d1) / c;
    return true;
}

bool SegmentIntersectionPoint2D(const Vector2& p0, const Vector2& p1, const Vector2& q0, const Vector2& q1,
                                Vector2& out)
{
    float t = 0.0f;
    float s = 0.0f;
    if (!IntersectSegments2D(p0, p1, q0, q1, t, s))
        return false;
    if (t < -1e-5f || t > 1.00001f || s < -1e-5f || s > 1.00001f)
        return false;
    out = p0 + t * (p1 - p0);
    return true;
}

bool BarycentricInTriangle2D(const Vector2& t0, const Vector2& t1, const Vector2& t2, const Vector2& p,
                             float weights[3])
{
    weights[0] = 1.0f;
    weights[1] = 0.0f;
    weights[2] = 0.0f;
    const auto flat = [](const Vector2& v) {
        return Vector3 { v.x, v.y, 0.0f };
    };
    float s = 0.0f;
    float t = 0.0f;
    if (!TriangleWeights3D(flat(t0), flat(t1), flat(t2), flat(p), s, t))
        return false;
    weights[1] = s;
    weights[2] = t;
    weights[0] = 1.0f - weights[1] - weights[2];
    return true;
}

bool CrossesRayLeft2D(const Vector2& a, const Vector2& b, const Vector2& q, bool& onLine)
{
    const float d0 = a.y - q.y;
    const float d1 = b.y - q.y;
    if (d0 == 0.0f || d1 == 0.0f)
        onLine = true;
    if (d0 == d1 || (d0 <= 0.0f && d1 <= 0.0f) || (d0 > 0.0f && d1 > 0.0f))
        return false;
    const float x = a.x - d0 / (d1 - d0) * (b.x - a.x);
    return q.x > x;
}

bool CrossesRayDown2D(const Vector2& a, const Vector2& b, const Vector2& q, bool& onLine)
{
    return CrossesRayLeft2D({ a.y, a.x }, { b.y, b.x }, { q.y, q.x }, onLine);
}

bool PointInPolygon2D(std::span<const Vector2> polygon, const Vector2& q)
{
    const size_t n = polygon.size();
    if (n == 0)
        return false;
    bool onLine = false;
    int crossings = 0;
    for (size_t i = 0; i < n; ++i)
        crossings += CrossesRayLeft2D(polygon[i], polygon[(i + 1) % n], q, onLine) ? 1 : 0;
    if (!onLine)
        return crossings % 2 == 1;
    crossings = 0;
    for (size_t i = 0; i < n; ++i)
        crossings += CrossesRayDown2D(polygon[i], polygon[(i + 1) % n], q, onLine) ? 1 : 0;
    return crossings % 2 == 1;
}

bool IsConvexPolygon(std::span<const Vector2> polygon)
{
    const size_t n = polygon.size();
    if (n < 2)
        return false;
    auto turn = [&](size_t i) {
        const Vector2& p = polygon[i];
        return Cross(polygon[(i + 1) % n] - p, polygon[(i + 2) % n] - p);
    };
    size_t first = 0;
    // A NaN turn counts as a turn.
    while (first < n && turn(first) == 0.0f)
        ++first;
    if (first == n)
        return false;
    if (n == 3)
        return true;
    const float reference = turn(first);
    for (size_t i = 0; i < n; ++i)
        if (turn(i) * reference < 0.0f)
            return false;
    return true;
}

bool IsPointInConvexPolygon(std::span<const Vector2> polygon, const Vector2& q)
{
    if (!IsConvexPolygon(polygon))
        return false;
    const size_t n = polygon.size();
    constexpr float kOnEdge = 0.001f;
    for (size_t i = 0; i < n; ++i) {
        Vector2 closest;
        float t = 0.0f;
        if (Length(q - ClosestPointOnSegment2D(closest, polygon[i], polygon[(i + 1) % n], q, t)) <= kOnEdge)
            return true;
    }
    auto side = [&](size_t i) {
        return Cross(polygon[(i + 1) % n] - polygon[i], q - polygon[i]);
    };
    size_t first = 0;
    while (first < n && side(first) == 0.0f)
        ++first;
    if (first == n)
        return false;
    const float reference = side(first);
    for (size_t i = 0; i < n; ++i)
        if (side(i) * reference < 0.0f)
            return false;
    return true;
}

Vector2& RightAngleCornerPoint2D(Vector2& out, const Vector2& p0, const Vector2& p1, const Vector2& p2)
{
    const Vector2 e1 = Unit2(p1 - p0);
    const Vector2 e2 = Unit2(p2 - p0);
    const float rightAngle = std::cos(kPi / 2.0f);
    if (Dot(e1, e2) > rightAngle) {
        const Vector2 middle = (p1 + p2) * 0.5f;
        const float half = Length(p1 - p2) * 0.5f;
        const Vector2 normal = Unit2(Perpendicular(p1 - p2));
        const Vector2 first = middle + half * normal;
        const Vector2 second = middle - half * normal;
        out = Length(first - p0) < Length(second - p0) ? first : second;
    } else {
        out = p0;
    }
    return out;
}

float SignedCurvature2D(const Vector2& p0, const Vector2& p1, const Vector2& p2)
{
    if (Length(p1 - p0) < 1e-5f || Length(p2 - p1) < 1e-5f)
        return 0.0f;
    const Vector2 m1 = (p0 + p1) * 0.5f;
    const Vector2 m2 = (p1 + p2) * 0.5f;
    const Vector2 n1 = Perpendicular(p1 - p0);
    const Vector2 n2 = Perpendicular(p2 - p1);
    float t = 0.0f;
    float s = 0.0f;
    if (!IntersectSegments2D(m1, m1 + n1, m2, m2 + n2, t, s))
        return 0.0f;
    const Vector2 centre = m1 + t * n1;
    const float curvature = 1.0f / Length(p0 - centre);
    return Cross(p1 - p0, p2 - p1) < 0.0f ? -curvature : curvature;
}

Vector2& BoundingBoxCenter2D(Vector2& out, std::span<const Vector2> points)
{
    if (points.empty()) {
        out = {};
        return out;
    }
    Vector2 lo { kNoResult, kNoResult };
    Vector2 hi { -kNoResult, -kNoResult };
    for (const Vector2& p : points) {
        lo = { std::min(lo.x, p.x), std::min(lo.y, p.y) };
        hi = { std::max(hi.x, p.x), std::max(hi.y, p.y) };
    }
    out = { (lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f };
    return out;
}

Vector3& ClosestPointOnSegment3D(Vector3& out, const Vector3& a, const Vector3& b, const Vector3& p, float& t)
{
    Vector3 d = b - a;
    const float length = Normalize3(d);
    t = Dot(p - a, d) / length;
    if (t < 0.0f) {
        out = a;
        t = 0.0f;
    } else if (t > 1.0f) {
        out = b;
        t = 1.0f;
    } else {
        out = a + t * (b - a);
    }
    return out;
}

float DistancePointToLine3D(const Vector3& q, const Vector3& p, const Vector3& d, float& t)
{
    t = Dot(q - p, d);
    return Length(q - p - t * d);
}

void ClosestParametersOfLines3D(const Vector3& p0, const Vector3& d0, const Vector3& p1, const Vector3& d1, float& t0,
                                float& t1)
{
    const float c = Dot(d0, d1);
    if (std::fabs(c) > 0.99999f) {
        t0 = kNoResult;
        t1 = kNoResult;
        return;
    }
    const Vector3 e = p1 - p0;
    const float denominator = 1.0f - c * c;
    t0 = (Dot(d0, e) - c * Dot(d1, e)) / denominator;
    t1 = (c * Dot(d0, e) - Dot(d1, e)) / denominator;
}

float DistanceRayToSegment3D(const Vector3& p, const Vector3& d, const Vector3& q0, const Vector3& q1, float& lineT,
                             float& segmentT)
{
    Vector3 u = q1 - q0;
    const float length = Normalize3(u);
    if (length >= 1e-5f) {
        float t = 0.0f;
        float b = 0.0f;
        ClosestParametersOfLines3D(p, d, q0, u, t, b);
        if (b >= 0.0f) {
            if (b > length) {
                segmentT = 1.0f;
                return DistancePointToLine3D(q1, p, d, lineT);
            }
            segmentT = b / length;
            lineT = t;
            return Length((p + t * d) - (q0 + segmentT * (q1 - q0)));
        }
    }
    segmentT = 0.0f;
    return DistancePointToLine3D(q0, p, d, lineT);
}

Vector3& PointFromTriangleFrame(Vector3& out, const Vector3& t0, const Vector3& t1, const Vector3& t2, float u, float v,
                                float w)
{
    const Vector3 e1 = t1 - t0;
    const Vector3 e2 = t2 - t0;
    const Vector3 normal = Unit3(Cross(e1, e2));
    out = t0 + u * e1 + v * e2 + w * normal;
    return out;
}

bool ProjectPointToTriangle3D(const Vector3& t0, const Vector3& t1, const Vector3& t2, const Vector3& p, float& s,
                              float& t)
{
    float a = 0.0f;
    float b = 0.0f;
    if (!TriangleWeights3D(t0, t1, t2, p, a, b))
        return false;
    if (a < 0.0f || b < 0.0f || a + b > 1.0f)
        return false;
    s = a;
    t = b;
    return true;
}

Vector3& MapTrianglePointTo3D(Vector3& out, const Vector3& t0, const Vector3& t1, const Vector3& t2, const Vector2& q,
                              const Vector2& a, const Vector2& b, const Vector2& c, float w0, float w1, float w2)
{
    const Vector3 p = w0 * t0 + w1 * t1 + w2 * t2;
    const Vector3 corners[3] = { t0, t1, t2 };
    const Vector2 flat[3] = { a, b, c };
    Vector3 sum;
    for (int i = 0; i < 3; ++i)
        sum += corners[i] + Length(q - flat[i]) * Unit3(p - corners[i]);
    out = 0.33333334f * sum;
    return out;
}

bool IntersectRayTriangle(const Vector3& t0, const Vector3& t1, const Vector3& t2, const Vector3& o, const Vector3& d,
                          Vector3& hit)
{
    Vector3 n = Cross(t1 - t0, t2 - t0);
    if (Length(n) < 0.01f)
        return false;
    Normalize3(n);
    const float h = Dot(n, d);
    if (std::fabs(h) <= 1e-5f)
        return false;
    const float t = Dot(t0 - o, n) / h;
    hit.z = t;
    if (t < 0.0f)
        return false;
    float u = 0.0f;
    float v = 0.0f;
    if (!TriangleWeights3D(t0, t1, t2, o + t * d, u, v))
        return false;
    if (u < -0.01f || v < -0.01f || u + v > 1.01f)
        return false;
    hit.x = u;
    hit.y = v;
    return true;
}

bool IntersectSegmentPlane(const Vector3& n, float k, const Vector3& p0, const Vector3& p1, Vector3& out, float& t)
{
    t = -(Dot(n, p0) + k) / Dot(n, p1 - p0);
    out = (1.0f - t) * p0 + t * p1;
    if (t >= 0.0f && t <= 1.0f)
        return true;
    if (t < 0.0f && t > -0.1f) {
        t = 0.0f;
        return true;
    }
    if (t > 1.0f && t < 1.1f) {
        t = 1.0f;
        return true;
    }
    return false;
}

} // namespace Tessaly
