/*
 * Builds, multiplies, inverts and takes apart 4 x 4 matrices stored column by column, with the
 * translation in x[12] to x[14]. Vectors are columns on the right, so in a product the right-hand
 * matrix acts first. The general product handles projections too, while fastMult43 and the Vec3f
 * product take the bottom row as 0, 0, 0, 1. determinant and inverted share one cofactor routine,
 * and decompose uses the determinant to detect mirroring.
 */
#include "r3d-bgfx/math/Matrix4f.h"

#include "r3d-bgfx/math/Lane4.h"

#include <cmath>
#include <cstring>

namespace r3dBgfx
{

Matrix4f::Matrix4f(const float* values)
{
    // values must hold 16 floats, already in column order.
    std::memcpy(x, values, sizeof(x));
}

// Writes only the upper 3 x 3 part, with at(column, row). q must have unit length, or the result
// also distorts. A quarter turn about z has z = w = 0.7071, so zz and wz are 1 and the first
// column becomes (0, 1, 0): x turns to y.
Matrix4f::Matrix4f(const Quaternion& q)
{
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx = q.x * x2, xy = q.x * y2, xz = q.x * z2;
    const float yy = q.y * y2, yz = q.y * z2, zz = q.z * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    at(0, 0) = 1.0f - (yy + zz);
    at(0, 1) = xy + wz;
    at(0, 2) = xz - wy;
    at(1, 0) = xy - wz;
    at(1, 1) = 1.0f - (xx + zz);
    at(1, 2) = yz + wx;
    at(2, 0) = xz + wy;
    at(2, 1) = yz - wx;
    at(2, 2) = 1.0f - (xx + yy);
}

Matrix4f Matrix4f::RotMat(float rx, float ry, float rz)
{
    return Matrix4f(Quaternion(rx, ry, rz));
}

Matrix4f Matrix4f::TransMat(float tx, float ty, float tz)
{
    // Only the elements that differ from identity are written here and in ScaleMat, so both depend
    // on a default-constructed matrix being the identity.
    Matrix4f m;
    m.x[12] = tx;
    m.x[13] = ty;
    m.x[14] = tz;
    return m;
}

Matrix4f Matrix4f::ScaleMat(float sx, float sy, float sz)
{
    Matrix4f m;
    m.x[0] = sx;
    m.x[5] = sy;
    m.x[10] = sz;
    return m;
}

Matrix4f Matrix4f::PerspectiveMat(float l, float r, float b, float t, float n, float f, bool homogeneousDepth)
{
    Matrix4f m;
    m.x[0] = 2.0f * n / (r - l);
    m.x[5] = 2.0f * n / (t - b);
    m.x[8] = (r + l) / (r - l);
    m.x[9] = (t + b) / (t - b);
    // Makes the output w equal to -z, the distance ahead of the camera, by which the later divide
    // shrinks far things.
    m.x[11] = -1.0f;
    m.x[15] = 0.0f;
    // kMaxFloat stands for no far plane. The terms are the limits for growing f; the ordinary
    // formula would overflow in 2 * f.
    if (f == kMaxFloat)
    {
        m.x[10] = -1.0f;
        m.x[14] = homogeneousDepth ? -2.0f * n : -n;
    }
    else if (homogeneousDepth)
    {
        // Maps near to -1 and far to 1 after the divide. For n = 1 and f = 3 the terms are -2 and
        // -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
        m.x[10] = -(f + n) / (f - n);
        m.x[14] = -2.0f * f * n / (f - n);
    }
    else
    {
        // Maps near to 0 and far to 1. For n = 1 and f = 3 both terms are -1.5, so z = -1 gives 0
        // and z = -3 gives 3 / 3.
        m.x[10] = -f / (f - n);
        m.x[14] = -f * n / (f - n);
    }
    return m;
}

Matrix4f Matrix4f::OrthoMat(float l, float r, float b, float t, float n, float f)
{
    Matrix4f m;
    m.x[0] = 2.0f / (r - l);
    m.x[5] = 2.0f / (t - b);
    // Depth runs from -1 at n to 1 at f; unlike PerspectiveMat there is no variant starting at 0.
    m.x[10] = -2.0f / (f - n);
    m.x[12] = -(r + l) / (r - l);
    m.x[13] = -(t + b) / (t - b);
    m.x[14] = -(f + n) / (f - n);
    return m;
}

// Product of two affine matrices. The bottom rows of a and b are never used and that of the result
// is forced to 0, 0, 0, 1, so a projection must go through operator* instead.
void Matrix4f::fastMult43(Matrix4f& result, const Matrix4f& a, const Matrix4f& b)
{
    // A column at a time: each element is the same sum, in the same order, as its row of a times the
    // column of b, so the four lanes of a column are computed together with the same results. The
    // bottom row is set through masks, as a store into one lane would stall the column's next load.
    const Lane4 a0 = loadLane4(a.x), a1 = loadLane4(a.x + 4), a2 = loadLane4(a.x + 8),
                a3 = loadLane4(a.x + 12);
    const auto column = [&](unsigned c)
    { return a0 * b.x[c * 4] + a1 * b.x[c * 4 + 1] + a2 * b.x[c * 4 + 2]; };
    // An all-ones lane keeps its value and a zero lane clears it, which leaves the bottom lane
    // free for the 1 to be merged in by OR.
    const Bits4 kUpperRows = {-1, -1, -1, 0};
    const Bits4 kOneInBottomRow = {0, 0, 0, 0x3f800000};
    const Lane4 r0 = Lane4(Bits4(column(0)) & kUpperRows);
    const Lane4 r1 = Lane4(Bits4(column(1)) & kUpperRows);
    const Lane4 r2 = Lane4(Bits4(column(2)) & kUpperRows);
    // b's translation has an implied w of 1, so a's translation is added whole.
    const Lane4 r3 = Lane4((Bits4(column(3) + a3) & kUpperRows) | kOneInBottomRow);
    // result may alias a or b, so it is written only now.
    storeLane4(result.x, r0);
    storeLane4(result.x + 4, r1);
    storeLane4(result.x + 8, r2);
    storeLane4(result.x + 12, r3);
}

// Multiplies from the left, as translate and scale do, so the turn comes after what the matrix
// already does and also swings its translation round the origin.
void Matrix4f::rotate(float rx, float ry, float rz)
{
    *this = RotMat(rx, ry, rz) * *this;
}

void Matrix4f::translate(float tx, float ty, float tz)
{
    *this = TransMat(tx, ty, tz) * *this;
}

// The existing translation is scaled too: a matrix that moves by (1, 0, 0) moves by (2, 0, 0)
// after scale(2, 2, 2).
void Matrix4f::scale(float sx, float sy, float sz)
{
    *this = ScaleMat(sx, sy, sz) * *this;
}

Matrix4f Matrix4f::operator*(const Matrix4f& m) const
{
    // As in fastMult43, a column of four lanes at a time, each summed in the order of a row times a column.
    const Lane4 x0 = loadLane4(x), x1 = loadLane4(x + 4), x2 = loadLane4(x + 8), x3 = loadLane4(x + 12);
    const auto column = [&](unsigned c)
    { return x0 * m.x[c * 4] + x1 * m.x[c * 4 + 1] + x2 * m.x[c * 4 + 2] + x3 * m.x[c * 4 + 3]; };
    const Lane4 r0 = column(0), r1 = column(1), r2 = column(2), r3 = column(3);
    Matrix4f product;
    storeLane4(product.x, r0);
    storeLane4(product.x + 4, r1);
    storeLane4(product.x + 8, r2);
    storeLane4(product.x + 12, r3);
    return product;
}

// Treats v as a point with w = 1 and does not compute the resulting w, so a perspective matrix
// needs the Vec4f product and a divide.
Vec3f Matrix4f::operator*(const Vec3f& v) const
{
    return Vec3f(v.x * x[0] + v.y * x[4] + v.z * x[8] + x[12], v.x * x[1] + v.y * x[5] + v.z * x[9] + x[13],
                 v.x * x[2] + v.y * x[6] + v.z * x[10] + x[14]);
}

Vec4f Matrix4f::operator*(const Vec4f& v) const
{
    return Vec4f(v.x * x[0] + v.y * x[4] + v.z * x[8] + v.w * x[12],
                 v.x * x[1] + v.y * x[5] + v.z * x[9] + v.w * x[13],
                 v.x * x[2] + v.y * x[6] + v.z * x[10] + v.w * x[14],
                 v.x * x[3] + v.y * x[7] + v.z * x[11] + v.w * x[15]);
}

// Leaves the translation out, as suits directions and offsets.
Vec3f Matrix4f::mult33Vec(const Vec3f& v) const
{
    return Vec3f(v.x * x[0] + v.y * x[4] + v.z * x[8], v.x * x[1] + v.y * x[5] + v.z * x[9],
                 v.x * x[2] + v.y * x[6] + v.z * x[10]);
}

namespace
{

// The cofactor matrix through the 2 x 2 sub-determinants of the lower and upper row pairs.
struct Cofactors
{
    // The cofactors already transposed and in column order, so dividing by det gives the inverse
    // directly.
    float c[16];
    float det;
};

Cofactors cofactors(const float* m)
{
    // m is column-major: a(r, c) = m[c * 4 + r].
    auto a = [m](int r, int c) { return m[c * 4 + r]; };

    // s0 to s5 come from rows 0 and 1, c0 to c5 from rows 2 and 3, both over the column pairs 01,
    // 02, 03, 12, 13, 23. An index and 5 minus it therefore cover all four columns, which is how
    // the determinant pairs them.
    const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);

    const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);

    Cofactors r;
    r.det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    // Adjugate entries inv(r, c), written column-major.
    float inv[4][4];
    inv[0][0] = a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3;
    inv[0][1] = -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3;
    inv[0][2] = a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3;
    inv[0][3] = -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3;

    inv[1][0] = -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1;
    inv[1][1] = a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1;
    inv[1][2] = -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1;
    inv[1][3] = a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1;

    inv[2][0] = a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0;
    inv[2][1] = -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0;
    inv[2][2] = a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0;
    inv[2][3] = -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0;

    inv[3][0] = -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0;
    inv[3][1] = a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0;
    inv[3][2] = -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0;
    inv[3][3] = a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0;

    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.c[col * 4 + row] = inv[row][col];
    return r;
}

} // namespace

// Computes the whole adjugate as well, so it costs nearly as much as inverted().
float Matrix4f::determinant() const
{
    return cofactors(x).det;
}

Matrix4f Matrix4f::inverted() const
{
    const Cofactors cf = cofactors(x);
    Matrix4f r;
    // A determinant of exactly 0 yields an all-zero matrix instead of infinities. For ScaleMat(2,
    // 2, 2) the determinant is 8 and the first cofactor 4, giving 0.5.
    const float invDet = cf.det != 0.0f ? 1.0f / cf.det : 0.0f;
    for (unsigned i = 0; i < 16; ++i)
        r.x[i] = cf.c[i] * invDet;
    return r;
}

// Reads the matrix as scale first, then turns about z, x and y in that order, then translation.
// Angles are in radians.
void Matrix4f::decompose(Vec3f& trans, Vec3f& rot, Vec3f& scale) const
{
    trans = Vec3f(x[12], x[13], x[14]);
    scale.x = Vec3f(x[0], x[1], x[2]).length();
    scale.y = Vec3f(x[4], x[5], x[6]).length();
    scale.z = Vec3f(x[8], x[9], x[10]).length();

    // With a zero scale the divisions below are impossible, so the rotation stays zero while trans
    // and scale are still valid.
    rot = Vec3f();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
        return;

    // Lengths lose the sign of a mirroring, so it is put on x whichever axis had it, before the
    // divisions use scale.x. ScaleMat(1, -2, 1) comes back as scale (-1, 2, 1) with a half turn
    // about z.
    if (determinant() < 0.0f)
        scale.x = -scale.x;

    const float m9 = x[9] / scale.z;
    rot.x = std::asin(-m9);
    const float absM9 = std::fabs(m9);
    // Near a right angle about x the y and z turns are the same axis; all of it goes to z.
    if (absM9 > 0.999f && absM9 < 1.001f)
    {
        rot.y = 0.0f;
        // The elements used for z below shrink with the cosine of x, so the angle is read from the
        // top row instead. This applies from about 87.4 degrees.
        rot.z = std::atan2(-x[4] / scale.y, x[0] / scale.x);
    }
    else
    {
        // The cosine of x is a common positive factor in each pair, so it cancels in atan2.
        rot.y = std::atan2(x[8] / scale.z, x[10] / scale.z);
        rot.z = std::atan2(x[1] / scale.x, x[5] / scale.y);
    }
}

} // namespace r3dBgfx
