/*
 * Implements a 4×4 matrix stored column by column: element (r, c) is m[4 * c + r], and the
 * translation sits in m[12] to m[14]. Vectors are columns multiplied from the right, so in a * b
 * the transform b acts first. Rotations are built through setQuatRotation, and both decompose
 * methods take position and scale from decomposeScale before reading the rotation out of what is
 * left.
 */
#include "Core/math/matrix4.h"

#include "Core/math/simd4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovk
{

namespace
{

// Above this 1 + trace the quaternion's w is large enough to divide by.
constexpr float kTraceThreshold = 1e-7f;
// |sin| of the x angle this close to 1 is gimbal lock: y and z then turn about the same axis.
constexpr float kGimbalLow = 0.999f;
// An element divided by its column's length can pass 1 only through rounding, so the upper bound
// just leaves room for that.
constexpr float kGimbalHigh = 1.001f;

// The 2×2 minors of the first two columns (s) and of the last two (c); the determinant pairs them
// up (Laplace expansion along the column pairs) and the adjugate reuses them.
struct sMinors
{
    float s[6];
    float c[6];

    // The s minors read elements 0 to 7 and the c minors 8 to 15, so the index order here depends
    // on the column storage.
    explicit sMinors(const float* m)
    {
        s[0] = m[0] * m[5] - m[1] * m[4];
        s[1] = m[0] * m[6] - m[2] * m[4];
        s[2] = m[0] * m[7] - m[3] * m[4];
        s[3] = m[1] * m[6] - m[2] * m[5];
        s[4] = m[1] * m[7] - m[3] * m[5];
        s[5] = m[2] * m[7] - m[3] * m[6];
        c[5] = m[10] * m[15] - m[11] * m[14];
        c[4] = m[9] * m[15] - m[11] * m[13];
        c[3] = m[9] * m[14] - m[10] * m[13];
        c[2] = m[8] * m[15] - m[11] * m[12];
        c[1] = m[8] * m[14] - m[10] * m[12];
        c[0] = m[8] * m[13] - m[9] * m[12];
    }
    float determinant() const
    {
        // Each s[i] meets c[5 - i], the minor over the two rows it leaves out. For the identity
        // only s[0] and c[5] are non-zero, giving 1.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

simd4::f4 column(const matrix4& a, int c)
{
    return simd4::load(&a.m[4 * c]);
}

} // namespace

matrix4::matrix4(const quat& rotation)
{
    setQuatRotation(rotation);
}

// Builds translation · rotation · scale: scaling the columns applies the scale before the
// rotation, and the position is not scaled.
matrix4::matrix4(const quat& rotation, const vec3& pos, const vec3& scale)
{
    setQuatRotation(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            (*this)(r, c) *= s[c];
    m[12] = pos.x;
    m[13] = pos.y;
    m[14] = pos.z;
}

// The quaternion must have unit length, as nothing here normalises it. A quarter turn about z has
// z = w = 0.7071, which makes the first column (0, 1, 0): x turns into y.
void matrix4::setQuatRotation(const quat& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float values[16] = {1 - 2 * (yy + zz),
                              2 * (xy + wz),
                              2 * (xz - wy),
                              0, //
                              2 * (xy - wz),
                              1 - 2 * (xx + zz),
                              2 * (yz + wx),
                              0, //
                              2 * (xz + wy),
                              2 * (yz - wx),
                              1 - 2 * (xx + yy),
                              0, //
                              0,
                              0,
                              0,
                              1};
    setArray(values);
}

void matrix4::setArray(const float* values)
{
    // Sixteen floats are copied in storage order, columns first, so the caller's array must be
    // that long.
    std::memcpy(m, values, sizeof(m));
}

void matrix4::getArray(float* values) const
{
    std::memcpy(values, m, sizeof(m));
}

void matrix4::setIdentity()
{
    *this = matrix4();
}

void matrix4::setTranslation(float x, float y, float z)
{
    setIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

// The axis must have unit length and the angle is in radians. A quaternion holds half the angle,
// hence the two 0.5 factors.
void matrix4::setRotation(const vec3& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    setQuatRotation(quat(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)));
}

float matrix4::determinant() const
{
    return sMinors(m).determinant();
}

matrix4 matrix4::inverted() const
{
    const sMinors k(m);
    const float det = k.determinant();
    const float *s = k.s, *c = k.c;
    if (det == 0.0f)
        return matrix4(); // no inverse exists; the pick ray then simply stays untransformed

    // The adjugate: each element is the cofactor of its transposed position.
    const float a[16] = {
        m[5] * c[5] - m[6] * c[4] + m[7] * c[3],     -m[1] * c[5] + m[2] * c[4] - m[3] * c[3],
        m[13] * s[5] - m[14] * s[4] + m[15] * s[3],  -m[9] * s[5] + m[10] * s[4] - m[11] * s[3],
        -m[4] * c[5] + m[6] * c[2] - m[7] * c[1],    m[0] * c[5] - m[2] * c[2] + m[3] * c[1],
        -m[12] * s[5] + m[14] * s[2] - m[15] * s[1], m[8] * s[5] - m[10] * s[2] + m[11] * s[1],
        m[4] * c[4] - m[5] * c[2] + m[7] * c[0],     -m[0] * c[4] + m[1] * c[2] - m[3] * c[0],
        m[12] * s[4] - m[13] * s[2] + m[15] * s[0],  -m[8] * s[4] + m[9] * s[2] - m[11] * s[0],
        -m[4] * c[3] + m[5] * c[1] - m[6] * c[0],    m[0] * c[3] - m[1] * c[1] + m[2] * c[0],
        -m[12] * s[3] + m[13] * s[1] - m[14] * s[0], m[8] * s[3] - m[9] * s[1] + m[10] * s[0]};
    // For a matrix that scales x, y and z by 2, the determinant is 8 and a[0] is 4, so the first
    // element becomes 0.5.
    matrix4 result;
    for (int i = 0; i < 16; ++i)
        result.m[i] = a[i] / det;
    return result;
}

matrix4 matrix4::transposed() const
{
    matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t(r, c) = (*this)(c, r);
    return t;
}

matrix4 matrix4::operator*(const matrix4& other) const
{
    // Column c of the product is this matrix's columns weighted by column c of the other.
    const simd4::f4 c0 = column(*this, 0), c1 = column(*this, 1), c2 = column(*this, 2),
                    c3 = column(*this, 3);
    // The product is built in a separate matrix, so either operand may also be the one assigned
    // to.
    matrix4 result;
    for (int c = 0; c < 4; ++c)
    {
        const float* b = &other.m[4 * c];
        const simd4::f4 sum = c0 * simd4::splat(b[0]) + c1 * simd4::splat(b[1]) + c2 * simd4::splat(b[2]) +
                              c3 * simd4::splat(b[3]);
        simd4::store(&result.m[4 * c], sum);
    }
    return result;
}

vec4 matrix4::operator*(const vec4& v) const
{
    const simd4::f4 sum = column(*this, 0) * simd4::splat(v.x) + column(*this, 1) * simd4::splat(v.y) +
                          column(*this, 2) * simd4::splat(v.z) + column(*this, 3) * simd4::splat(v.w);
    vec4 result;
    // The store writes four floats from x onwards, which relies on vec4 keeping x, y, z and w
    // packed in that order.
    simd4::store(&result.x, sum);
    return result;
}

vec3 matrix4::operator*(const vec3& v) const
{
    // The vector is taken as a point, with w = 1, so the translation applies. Dividing by the
    // resulting w makes projection matrices work too; for an affine matrix it is 1.
    const vec4 h = *this * vec4(v, 1.0f);
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// Both outputs are written even when the result is false, which means that some axis has scale 0
// and no rotation can be recovered. Lengths are never negative, so a mirroring does not show in
// the scale.
bool matrix4::decomposeScale(vec3& pos, vec3& scale) const
{
    pos = vec3((*this)(0, 3), (*this)(1, 3), (*this)(2, 3));
    // Column c of R·S is R's unit column times scale c, so each scale is a column length.
    float s[3];
    for (int c = 0; c < 3; ++c)
        s[c] = std::sqrt((*this)(0, c) * (*this)(0, c) + (*this)(1, c) * (*this)(1, c) +
                         (*this)(2, c) * (*this)(2, c));
    scale = vec3(s[0], s[1], s[2]);
    return s[0] != 0.0f && s[1] != 0.0f && s[2] != 0.0f;
}

void matrix4::decompose(quat& rotation, vec3& pos, vec3& scale) const
{
    // On a zero scale the rotation keeps whatever the caller had in it.
    if (!decomposeScale(pos, scale))
        return;
    const float s[3] = {scale.x, scale.y, scale.z};
    float n[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            n[r][c] = (*this)(r, c) / s[c];

    // For a pure rotation this sum is 4w², so k below is 4w. A quarter turn about z gives t = 2, k
    // = 2.828 and z = w = 0.7071.
    const float t = 1.0f + n[0][0] + n[1][1] + n[2][2];
    if (t > kTraceThreshold)
    {
        const float k = 2.0f * std::sqrt(t);
        rotation = quat((n[2][1] - n[1][2]) / k, (n[0][2] - n[2][0]) / k, (n[1][0] - n[0][1]) / k, k / 4.0f);
    }
    else if (n[0][0] > n[1][1] && n[0][0] > n[2][2])
    {
        // Near a half turn w is almost 0 and can't be the divisor, so the largest diagonal element
        // picks x, y or z instead. A half turn about x has the diagonal (1, -1, -1), so k = 4 and
        // x = 1.
        const float k = 2.0f * std::sqrt(1.0f + n[0][0] - n[1][1] - n[2][2]);
        rotation = quat(k / 4.0f, (n[0][1] + n[1][0]) / k, (n[0][2] + n[2][0]) / k, (n[2][1] - n[1][2]) / k);
    }
    else if (n[1][1] > n[2][2])
    {
        const float k = 2.0f * std::sqrt(1.0f + n[1][1] - n[0][0] - n[2][2]);
        rotation = quat((n[0][1] + n[1][0]) / k, k / 4.0f, (n[1][2] + n[2][1]) / k, (n[0][2] - n[2][0]) / k);
    }
    else
    {
        const float k = 2.0f * std::sqrt(1.0f + n[2][2] - n[0][0] - n[1][1]);
        rotation = quat((n[0][2] + n[2][0]) / k, (n[1][2] + n[2][1]) / k, k / 4.0f, (n[1][0] - n[0][1]) / k);
    }
}

void matrix4::decompose(ypr& angles, vec3& pos, vec3& scale) const
{
    if (!decomposeScale(pos, scale))
        return;
    // A negative determinant means a mirroring, which no rotation can express. Giving it to x
    // leaves a proper rotation once the columns are divided by their scales.
    if (determinant() < 0.0f)
        scale.x = -scale.x;
    const float sx = scale.x, sy = scale.y, sz = scale.z;
    const matrix4& a = *this;

    // The angles, in radians, belong to the product Ry · Rx · Rz, where element (1, 2) is -sin x.
    // An element of -1 with a z scale of 2 gives sin x = 0.5, so about 0.524.
    const float sinX = -a(1, 2) / sz;
    angles.x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    const float magnitude = std::fabs(a(1, 2) / sz);
    if (magnitude > kGimbalLow && magnitude < kGimbalHigh)
    {
        // Here cos x is close to 0, and so are the elements read by the other branch. Only the
        // combined turn of y and z is known, so z takes all of it.
        angles.y = 0.0f;
        angles.z = std::atan2(-a(0, 1) / sy, a(0, 0) / sx);
    }
    else
    {
        // Both arguments of each atan2 carry the factor cos x, which is positive here because asin
        // stays within a quarter turn, so it cancels out.
        angles.y = std::atan2(a(0, 2) / sz, a(2, 2) / sz);
        angles.z = std::atan2(a(1, 0) / sx, a(1, 1) / sy);
    }
}

} // namespace Tovk
