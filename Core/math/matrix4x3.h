#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"

namespace Tovk
{

/// An affine transform in 12 floats: indices 0-2, 3-5 and 6-8 are the columns of the rotation-scale
/// part, 9-11 the translation. The default is the identity.
struct matrix4x3
{
    float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    constexpr matrix4x3() = default;
    /// T(pos) · R(rotation) · S(scale), as matrix4 builds it.
    matrix4x3(const quat& rotation, const vec3& pos, const vec3& scale);

    void setIdentity();
    /// The affine product this · other.
    matrix4x3 operator*(const matrix4x3& other) const;
    /// Takes the rotation-scale and translation of a column-major 4×4 array; its last row is dropped.
    void setFromFloat16Array(const float* values);
    /// Writes the column-major 4×4 form, with the last row (0, 0, 0, 1).
    void getFloat16Array(float* values) const;
};

static_assert(sizeof(matrix4x3) == 12 * sizeof(float), "matrix4x3 must stay twelve packed floats");

} // namespace Tovk
