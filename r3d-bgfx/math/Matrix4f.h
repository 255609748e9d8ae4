#pragma once

#include "r3d-bgfx/math/Quaternion.h"
#include "r3d-bgfx/math/Vec3f.h"
#include "r3d-bgfx/math/Vec4f.h"

namespace r3dBgfx
{

/// Largest float; as a far plane it stands for a plane at infinity.
constexpr float kMaxFloat = 3.4028235e38f;

/// 4 x 4 matrix, column-major: element 4 * column + row, the translation in elements 12 to 14.
struct Matrix4f
{
    float x[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Matrix4f() = default;
    explicit Matrix4f(const float* values);
    explicit Matrix4f(const Quaternion& q);

    /// Rotation matrix of the Euler angles (radians), in the order of Quaternion(x, y, z).
    static Matrix4f RotMat(float rx, float ry, float rz);
    static Matrix4f TransMat(float tx, float ty, float tz);
    static Matrix4f ScaleMat(float sx, float sy, float sz);
    /// Perspective projection; homogeneousDepth maps depth to -1..1, otherwise 0..1. A far plane
    /// of kMaxFloat makes an infinite projection.
    static Matrix4f PerspectiveMat(float l, float r, float b, float t, float n, float f,
                                   bool homogeneousDepth);
    static Matrix4f OrthoMat(float l, float r, float b, float t, float n, float f);

    /// Product of two affine matrices (bottom rows taken as 0, 0, 0, 1).
    static void fastMult43(Matrix4f& result, const Matrix4f& a, const Matrix4f& b);

    float& operator[](unsigned i) { return x[i]; }
    float operator[](unsigned i) const { return x[i]; }
    float& at(unsigned column, unsigned row) { return x[column * 4 + row]; }
    float at(unsigned column, unsigned row) const { return x[column * 4 + row]; }

    // Each multiplies the matrix from the left: the new transform is applied after the old one.
    void rotate(float rx, float ry, float rz);
    void translate(float tx, float ty, float tz);
    void scale(float sx, float sy, float sz);

    Matrix4f operator*(const Matrix4f& m) const;
    /// Transforms a point (w = 1, no division).
    Vec3f operator*(const Vec3f& v) const;
    Vec4f operator*(const Vec4f& v) const;
    /// Applies only the upper-left 3 x 3 part (a direction).
    Vec3f mult33Vec(const Vec3f& v) const;

    float determinant() const;
    /// Adjugate over determinant; a singular matrix gives the zero matrix.
    Matrix4f inverted() const;

    /// Splits the matrix into translation, Euler angles in radians (the order of RotMat) and scale;
    /// a negative determinant is carried by the x scale.
    void decompose(Vec3f& trans, Vec3f& rot, Vec3f& scale) const;
    Vec3f getTrans() const { return Vec3f(x[12], x[13], x[14]); }
};

} // namespace r3dBgfx
