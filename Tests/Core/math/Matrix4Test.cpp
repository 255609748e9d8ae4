#include "Core/math/matrix4.h"
#include "Core/math/matrix4x3.h"

#include "MathTestHelpers.h"

#include <cmath>

using namespace Tovk;
using namespace mathtest;

namespace
{

matrix4 sample(float seed)
{
    matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = std::sin(seed * float((i + 1) * (i + 1)) + float(i)) * 3.0f; // quadratic phase: full rank
    return m;
}

void expectNear(const matrix4& a, const matrix4& b, float tolerance = kTolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

} // namespace

TEST(Matrix4, StorageIsColumnMajor)
{
    matrix4 m;
    m.setTranslation(1, 2, 3);
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    expectNear(m * vec3(1, 1, 1), vec3(2, 3, 4));

    float out[16];
    sample(0.3f).getArray(out);
    EXPECT_EQ(matrix4(out).m[7], sample(0.3f).m[7]);
    expectNear(sample(0.4f).transposed(),
               []
               {
                   matrix4 t;
                   for (int r = 0; r < 4; ++r)
                       for (int c = 0; c < 4; ++c)
                           t.m[4 * c + r] = sample(0.4f).m[4 * r + c];
                   return t;
               }());
}

TEST(Matrix4, ProductsMatchTheRowByColumnRule)
{
    const matrix4 a = sample(0.7f), b = sample(1.9f);
    const matrix4 ab = a * b;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a(r, k)) * b(k, c);
            EXPECT_NEAR(ab(r, c), sum, 1e-4) << r << "," << c;
        }
    const vec4 v(0.5f, -2.0f, 1.5f, 3.0f);
    const vec4 av = a * v;
    const float* lanes = &av.x;
    for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(lanes[r], a(r, 0) * 0.5 - a(r, 1) * 2.0 + a(r, 2) * 1.5 + a(r, 3) * 3.0, 1e-4);
}

TEST(Matrix4, PointTransformDividesByW)
{
    // A perspective projection with near 1 and far 10: points on those planes land on z = −1 and 1.
    const float n = 1, f = 10;
    const float values[16] = {
        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    const matrix4 proj(values);
    expectNear(proj * vec3(0.5f, 0.25f, -1), vec3(0.5f, 0.25f, -1));
    expectNear(proj * vec3(5, -2.5f, -10), vec3(0.5f, -0.25f, 1));
}

TEST(Matrix4, RotationScaleTranslationOrder)
{
    const quat q(vec3(1, 2, -0.5f), 1.3f);
    const vec3 p(4, -5, 6), s(2, 0.5f, 3);
    const matrix4 m(q, p, s);
    const vec3 v(0.3f, -1.2f, 0.8f);
    expectNear(m * v, p + q * vec3(v.x * s.x, v.y * s.y, v.z * s.z), 1e-4f); // T · R · S
    expectNear(matrix4(q) * v, q * v);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(Matrix4, SetRotationUsesTheAxisAsGiven)
{
    matrix4 m;
    m.setTranslation(7, 7, 7);
    m.setRotation(vec3(0, 1, 0), kPi / 2);
    expectNear(m * vec3(1, 0, 0), vec3(0, 0, -1));
    EXPECT_EQ(m.m[12], 0.0f);

    // Axis (0, 0, 2), 90°: q = (0, 0, √2, √½) is no unit quaternion, so 1 − 2z² = −3 and 2wz = 2.
    m.setRotation(vec3(0, 0, 2), kPi / 2);
    EXPECT_NEAR(m(0, 0), -3.0f, kTolerance);
    EXPECT_NEAR(m(1, 0), 2.0f, kTolerance);
    EXPECT_NEAR(m(0, 1), -2.0f, kTolerance);
    EXPECT_NEAR(m(2, 2), 1.0f, kTolerance);
}

TEST(Matrix4, DeterminantAndInverse)
{
    matrix4 diag;
    diag.m[0] = 2, diag.m[5] = 3, diag.m[10] = 4;
    EXPECT_FLOAT_EQ(diag.determinant(), 24.0f);
    const float swapped[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const matrix4 swapXY(swapped); // one row swap flips the sign
    EXPECT_FLOAT_EQ(swapXY.determinant(), -1.0f);
    // det(A·B) = det A · det B
    const matrix4 a = sample(0.7f), b = sample(1.9f);
    ASSERT_GT(std::fabs(a.determinant()), 1.0f);
    ASSERT_GT(std::fabs(b.determinant()), 1.0f);
    EXPECT_NEAR((a * b).determinant(), a.determinant() * b.determinant(),
                1e-2f * std::fabs(a.determinant() * b.determinant()));

    for (const matrix4& m : {a, b, matrix4(quat(vec3(1, 1, 0), 0.4f), vec3(1, 2, 3), vec3(2, 2, 0.5f))})
    {
        expectNear(m * m.inverted(), matrix4(), 1e-4f);
        expectNear(m.inverted() * m, matrix4(), 1e-4f);
    }

    matrix4 singular = sample(0.5f);
    for (int r = 0; r < 4; ++r)
        singular(r, 2) = 0.0f; // a zero column: the determinant is exactly 0
    EXPECT_EQ(singular.determinant(), 0.0f);
    expectNear(singular.inverted(), matrix4(), 0.0f);
}

TEST(Matrix4, DecomposeGivesBackItsParts)
{
    const struct
    {
        quat q;
        vec3 p, s;
    } cases[] = {
        {quat(vec3(0.2f, 1, 0.3f), 0.9f), vec3(1, 2, 3), vec3(2, 2, 2)},
        {quat(vec3(1, 0, 0), kPi), vec3(0, 0, 0), vec3(1, 1, 1)},          // trace term 0: the x-largest case
        {quat(vec3(0, 1, 0), kPi), vec3(-1, 0, 4), vec3(3, 3, 3)},         // the y-largest case
        {quat(vec3(0, 0, 1), kPi), vec3(0, 9, 0), vec3(0.5f, 0.5f, 0.5f)}, // the z-largest case
        {quat(vec3(1, -2, 0.5f), 2.2f), vec3(5, -6, 7), vec3(1, 2, 3)},    // scale differs per axis
    };
    for (const auto& c : cases)
    {
        quat q(9, 9, 9, 9);
        vec3 p, s;
        matrix4(c.q, c.p, c.s).decompose(q, p, s);
        expectNear(p, c.p);
        expectNear(s, c.s, 1e-4f);
        expectSameRotation(q, c.q, 1e-4f);
    }
    quat flip;
    vec3 p, s;
    matrix4(quat(vec3(1, 0, 0), kPi)).decompose(flip, p, s);
    expectSameRotation(flip, quat(1, 0, 0, 0));
}

TEST(Matrix4, DecomposeKeepsTheRotationOnZeroScale)
{
    const quat before(0.1f, 0.2f, 0.3f, 0.9f);
    quat q = before;
    ypr angles(0.5f, 0.6f, 0.7f);
    vec3 p, s;
    const matrix4 flat(quat(vec3(0, 1, 0), 0.5f), vec3(1, 2, 3), vec3(1, 0, 1));
    flat.decompose(q, p, s);
    EXPECT_EQ(q, before);
    expectNear(p, vec3(1, 2, 3));
    expectNear(s, vec3(1, 0, 1));
    flat.decompose(angles, p, s);
    EXPECT_EQ(angles, ypr(0.5f, 0.6f, 0.7f));
}

TEST(Matrix4, DecomposeIntoAngles)
{
    const struct
    {
        float ax, ay, az;
    } cases[] = {
        {0.3f, 0.5f, -0.2f}, {-1.2f, 2.5f, 1.0f}, {0, -3.0f, 0.1f}, {kPi / 2, 0, 0.6f}, {-kPi / 2, 0, -1.1f}};
    for (const auto& c : cases)
    {
        ypr angles;
        vec3 p, s;
        matrix4(quat(c.ax, c.ay, c.az), vec3(1, 2, 3), vec3(2, 3, 4)).decompose(angles, p, s);
        expectNear(vec3(angles.x, angles.y, angles.z), vec3(c.ax, c.ay, c.az), 2e-3f);
        expectNear(s, vec3(2, 3, 4), 1e-4f);
    }
    // A mirror in x shows as a negative x scale, with the rotation intact.
    ypr angles;
    vec3 p, s;
    matrix4(quat(0.2f, 0.4f, 0.1f), vec3(), vec3(-2, 1, 1)).decompose(angles, p, s);
    expectNear(s, vec3(-2, 1, 1), 1e-4f);
    expectNear(vec3(angles.x, angles.y, angles.z), vec3(0.2f, 0.4f, 0.1f), 1e-4f);
}

TEST(Matrix4x3, MatchesTheFullMatrix)
{
    const quat qa(vec3(1, 2, 3), 0.7f), qb(vec3(-1, 0, 2), 1.9f);
    const matrix4 a(qa, vec3(1, -2, 3), vec3(2, 1, 0.5f)), b(qb, vec3(-4, 5, 0.5f), vec3(1, 3, 1));
    const matrix4x3 a3(qa, vec3(1, -2, 3), vec3(2, 1, 0.5f)), b3(qb, vec3(-4, 5, 0.5f), vec3(1, 3, 1));

    float out[16];
    (a3 * b3).getFloat16Array(out);
    expectNear(matrix4(out), a * b, 1e-4f);
    a3.getFloat16Array(out);
    expectNear(matrix4(out), a);

    matrix4x3 round;
    round.setFromFloat16Array(b.m);
    EXPECT_EQ(round.m[3], b.m[4]);
    EXPECT_EQ(round.m[11], b.m[14]);
    round.setIdentity();
    round.getFloat16Array(out);
    expectNear(matrix4(out), matrix4(), 0.0f);
}
