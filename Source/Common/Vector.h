#pragma once
// The plain single-precision value types every model and tool subsystem shares: 2D and 3D points
// and directions. Copied by value; no function here normalises or checks lengths (see VectorMath.h).

#include <cmath>

namespace Tessaly {

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    Vector2& operator+=(const Vector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

inline Vector2 operator+(Vector2 a, const Vector2& b)
{
    return a += b;
}
inline Vector2 operator-(Vector2 a, const Vector2& b)
{
    return a -= b;
}
inline Vector2 operator-(const Vector2& a)
{
    return { -a.x, -a.y };
}
inline Vector2 operator*(Vector2 a, float s)
{
    return a *= s;
}
inline Vector2 operator*(float s, Vector2 a)
{
    return a *= s;
}
inline Vector2 operator/(Vector2 a, float s)
{
    return a /= s;
}
inline float Dot(const Vector2& a, const Vector2& b)
{
    return a.x * b.x + a.y * b.y;
}
// The z component of the 3D cross product; positive when b lies counter-clockwise of a.
inline float Cross(const Vector2& a, const Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}
inline float Length(const Vector2& a)
{
    return std::sqrt(Dot(a, a));
}

// x, y and z in the system's frame: y is up.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

inline Vector3 operator+(Vector3 a, const Vector3& b)
{
    return a += b;
}
inline Vector3 operator-(Vector3 a, const Vector3& b)
{
    return a -= b;
}
inline Vector3 operator-(const Vector3& a)
{
    return { -a.x, -a.y, -a.z };
}
inline Vector3 operator*(Vector3 a, float s)
{
    return a *= s;
}
inline Vector3 operator*(float s, Vector3 a)
{
    return a *= s;
}
inline Vector3 operator/(Vector3 a, float s)
{
    return a /= s;
}
inline float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
inline float Length(const Vector3& a)
{
    return std::sqrt(Dot(a, a));
}

} // namespace Tessaly
