#pragma once
// Single-precision matrices and quaternions. Points are column vectors multiplied from the right,
// so A·B applies B first. Storage is column-major: row r, column c of a 4x4 matrix is m[4c + r],
// the translation is m[12..14]; of a 3x3 matrix m[3c + r].

namespace Tessaly {

struct Matrix3
{
    float m[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };

    float& operator()(int row, int column) { return m[3 * column + row]; }
    float operator()(int row, int column) const { return m[3 * column + row]; }
    static Matrix3 Identity() { return {}; }
    friend bool operator==(const Matrix3&, const Matrix3&) = default;
};

struct Matrix4
{
    float m[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    float& operator()(int row, int column) { return m[4 * column + row]; }
    float operator()(int row, int column) const { return m[4 * column + row]; }
    static Matrix4 Identity() { return {}; }
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

// w is the scalar part.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

} // namespace Tessaly
