/*
 * Builds and composes affine transforms by way of the column-major 4×4 layout. Construction lets
 * matrix4 do the work and keeps the top three rows, so both types agree on the T · R · S order.
 */
#include "Core/math/matrix4x3.h"

#include "Core/math/matrix4.h"

namespace Tovk
{

namespace
{
constexpr int kTranslation = 9; // first index of the translation column
} // namespace

matrix4x3::matrix4x3(const quat& rotation, const vec3& pos, const vec3& scale)
{
    float full[16];
    matrix4(rotation, pos, scale).getArray(full);
    setFromFloat16Array(full);
}

void matrix4x3::setIdentity()
{
    *this = matrix4x3();
}

matrix4x3 matrix4x3::operator*(const matrix4x3& other) const
{
    // Filled apart from both operands, so `a = a * b` reads unchanged inputs.
    matrix4x3 result;
    // Columns 0-2 multiply as 3×3 matrices; the translation column also picks up this translation.
    for (int c = 0; c < 4; ++c)
    {
        const float* b = &other.m[3 * c];
        for (int r = 0; r < 3; ++r)
        {
            float sum = m[r] * b[0] + m[3 + r] * b[1] + m[6 + r] * b[2];
            if (c == 3)
                sum += m[kTranslation + r];
            result.m[3 * c + r] = sum;
        }
    }
    return result;
}

void matrix4x3::setFromFloat16Array(const float* values)
{
    // The source steps by 4 and the target by 3 per column, so the translation moves from indices
    // 12-14 to 9-11.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            m[3 * c + r] = values[4 * c + r];
}

void matrix4x3::getFloat16Array(float* values) const
{
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
            values[4 * c + r] = m[3 * c + r];
        values[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

} // namespace Tovk
