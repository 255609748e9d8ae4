#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/math/vec4.h"
#include "Core/math/ypr.h"

namespace Tovk
{

/// A 4×4 matrix of 16 floats, column-major: element (row r, column c) at index 4·c + r, the
/// translation at indices 12 to 14. The default is the identity.
struct matrix4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr matrix4() = default;
    /// The pure rotation of a unit quaternion.
    explicit matrix4(const quat& rotation);
    /// T(pos) · R(rotation) · S(scale).
    matrix4(const quat& rotation, const vec3& pos, const vec3& scale);
    /// 16 floats in storage order.
    explicit matrix4(const float* values) { setArray(values); }

    float& operator()(int row, int column) { return m[4 * column + row]; }
    float operator()(int row, int column) const { return m[4 * column + row]; }

    void setArray(const float* values);
    void getArray(float* values) const;

    void setIdentity();
    /// The whole matrix becomes the identity with this translation.
    void setTranslation(float x, float y, float z);
    /// The whole matrix becomes the rotation of the quaternion (axis·sin(angle/2), cos(angle/2)); the
    /// axis is used as given, so only a unit axis gives a pure rotation.
    void setRotation(const vec3& axis, float angle);

    float determinant() const;
    /// The general inverse; a singular matrix gives the identity.
    matrix4 inverted() const;
    matrix4 transposed() const;

    /// The product this · other.
    matrix4 operator*(const matrix4& other) const;
    vec4 operator*(const vec4& v) const;
    /// M · (x, y, z, 1) divided by its w, so a projection maps points to device coordinates.
    vec3 operator*(const vec3& v) const;

    /// Splits an affine T · R · S into its parts. pos and scale are always written; with a zero
    /// scale component the rotation keeps its previous value. A mirrored matrix is not detected.
    void decompose(quat& rotation, vec3& pos, vec3& scale) const;
    /// The same with the rotation as angles; a mirrored matrix shows as a negative x scale.
    void decompose(ypr& angles, vec3& pos, vec3& scale) const;

private:
    /// Shared first steps of both decompositions: false when a scale component is zero.
    bool decomposeScale(vec3& pos, vec3& scale) const;
    void setQuatRotation(const quat& q);
};

static_assert(sizeof(matrix4) == 16 * sizeof(float), "matrix4 must stay sixteen packed floats");

} // namespace Tovk
