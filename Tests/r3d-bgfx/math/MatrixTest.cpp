#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace r3dBgfx;

namespace
{
constexpr float kHalfPi = 1.57079633f;
constexpr float kTol = 1e-5f;

void expectVec(const Vec3f& v, float x, float y, float z, float tol = kTol)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}
} // namespace

TEST(Matrix4f, DefaultIsIdentityWithTranslationInTwelveToFourteen)
{
    Matrix4f m;
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(m.x[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    m.translate(1, 2, 3);
    EXPECT_EQ(m.x[12], 1.0f);
    EXPECT_EQ(m.x[13], 2.0f);
    EXPECT_EQ(m.x[14], 3.0f);
    expectVec(m * Vec3f(1, 1, 1), 2, 3, 4);
    // A direction takes no translation.
    expectVec(m.mult33Vec(Vec3f(1, 1, 1)), 1, 1, 1);
}

TEST(Matrix4f, EulerRotationTurnsAboutZThenXThenY)
{
    // Rx(90) takes +y to +z, then Ry(90) takes +z to +x. Turning about y first would leave +y alone.
    expectVec(Matrix4f::RotMat(kHalfPi, kHalfPi, 0) * Vec3f(0, 1, 0), 1, 0, 0);
    // Rz(90) takes +x to +y, which Ry(90) keeps; y first would give -z.
    expectVec(Matrix4f::RotMat(0, kHalfPi, kHalfPi) * Vec3f(1, 0, 0), 0, 1, 0);

    // Ry(90) in column-major: column 2 is (sin, 0, cos), column 0 is (cos, 0, -sin).
    const Matrix4f ry = Matrix4f::RotMat(0, kHalfPi, 0);
    EXPECT_NEAR(ry.x[8], 1.0f, kTol);
    EXPECT_NEAR(ry.x[2], -1.0f, kTol);
    EXPECT_NEAR(ry.x[0], 0.0f, kTol);

    // The quaternion is the Hamilton product Qy * Qx * Qz of the half-angle quaternions.
    const float s = std::sin(kHalfPi / 2), c = std::cos(kHalfPi / 2);
    const Quaternion q(kHalfPi, kHalfPi, 0);
    // (0, s, 0, c) * (s, 0, 0, c) = (s c, s c, -s s, c c)
    EXPECT_NEAR(q.x, s * c, kTol);
    EXPECT_NEAR(q.y, s * c, kTol);
    EXPECT_NEAR(q.z, -s * s, kTol);
    EXPECT_NEAR(q.w, c * c, kTol);
}

TEST(Matrix4f, RotateTranslateAndScaleApplyAfterWhatIsThere)
{
    Matrix4f scaledThenMoved;
    scaledThenMoved.scale(2, 2, 2);
    scaledThenMoved.translate(1, 0, 0);
    expectVec(scaledThenMoved * Vec3f(1, 0, 0), 3, 0, 0);

    Matrix4f movedThenScaled;
    movedThenScaled.translate(1, 0, 0);
    movedThenScaled.scale(2, 2, 2);
    expectVec(movedThenScaled * Vec3f(1, 0, 0), 4, 0, 0);

    Matrix4f movedThenTurned;
    movedThenTurned.translate(1, 0, 0);
    movedThenTurned.rotate(0, kHalfPi, 0);
    expectVec(movedThenTurned * Vec3f(0, 0, 0), 0, 0, -1);
}

TEST(Matrix4f, ProductsInverseAndDeterminant)
{
    const Matrix4f t = Matrix4f::TransMat(1, 2, 3);
    const Matrix4f s = Matrix4f::ScaleMat(2, 4, 8);
    const Matrix4f ts = t * s;
    EXPECT_NEAR(ts.determinant(), 64.0f, 1e-4f);

    // (T S)^-1 = S^-1 T^-1: scale 1/2, 1/4, 1/8 and translation -(1/2, 2/4, 3/8).
    const Matrix4f inv = ts.inverted();
    const float expected[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1};
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_NEAR(inv.x[i], expected[i], kTol) << i;

    // A general matrix, every element used: its inverse times it is the identity.
    const float values[16] = {2, 1, 0, 1, 0, 3, 1, 0, 1, 0, 4, 2, 0, 1, 0, 5};
    const Matrix4f g(values);
    const Matrix4f shouldBeIdentity = g.inverted() * g;
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_NEAR(shouldBeIdentity.x[i], (i % 5 == 0) ? 1.0f : 0.0f, kTol) << i;
    // Expanded by hand along the first row (2, 0, 1, 0): 2 * 62 + 1 * 4.
    EXPECT_NEAR(g.determinant(), 128.0f, 1e-3f);

    // Vec4 takes the full product; w = 0 drops the translation.
    const Vec4f v = ts * Vec4f(1, 1, 1, 0);
    EXPECT_NEAR(v.x, 2, kTol);
    EXPECT_NEAR(v.y, 4, kTol);
    EXPECT_NEAR(v.z, 8, kTol);
    EXPECT_NEAR(v.w, 0, kTol);
}

TEST(Matrix4f, FastAffineProductMatchesHandWorkedTransform)
{
    Matrix4f result;
    const Matrix4f a = Matrix4f::TransMat(1, 2, 3);
    const Matrix4f b = Matrix4f::RotMat(0, kHalfPi, 0);
    Matrix4f::fastMult43(result, a, b);
    // Ry(90) takes +x to -z; then the translation.
    expectVec(result * Vec3f(1, 0, 0), 1, 2, 2);
    EXPECT_EQ(result.x[15], 1.0f);

    // The result may be one of the operands.
    Matrix4f inPlace = a;
    Matrix4f::fastMult43(inPlace, inPlace, b);
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_NEAR(inPlace.x[i], result.x[i], kTol) << i;
}

TEST(Matrix4f, ProductsRoundLikeARowTimesAColumnSummedLeftToRight)
{
    // Every element of both products is the row of the left matrix times the column of the right one,
    // summed from the first term to the last: the same bits whatever order the lanes are computed in.
    // Values of many magnitudes and signs make each other order of the sum round differently somewhere.
    Matrix4f a, b;
    for (unsigned i = 0; i < 16; ++i)
    {
        a.x[i] = (i % 3 == 0 ? -1.0f : 1.0f) * std::pow(3.1f, float(i % 7) - 3.0f) + 0.1f * float(i);
        b.x[i] = (i % 2 == 0 ? 1.0f : -1.0f) * std::pow(1.7f, float((i * 5) % 11) - 5.0f) - 0.3f * float(i);
    }
    const auto rowTimesColumn = [&](unsigned column, unsigned row, unsigned terms)
    {
        float sum = a.x[row] * b.x[column * 4];
        for (unsigned k = 1; k < terms; ++k)
            sum = sum + a.x[k * 4 + row] * b.x[column * 4 + k];
        return sum;
    };

    const Matrix4f full = a * b;
    Matrix4f affine;
    Matrix4f::fastMult43(affine, a, b);
    for (unsigned c = 0; c < 4; ++c)
    {
        for (unsigned row = 0; row < 4; ++row)
        {
            EXPECT_EQ(full.x[c * 4 + row], rowTimesColumn(c, row, 4)) << "column " << c << " row " << row;
            float expected = row == 3 ? (c == 3 ? 1.0f : 0.0f) : rowTimesColumn(c, row, 3);
            if (c == 3 && row < 3)
                expected += a.x[12 + row];
            EXPECT_EQ(affine.x[c * 4 + row], expected) << "column " << c << " row " << row;
        }
    }
}

TEST(Matrix4f, ProjectionElements)
{
    struct Case
    {
        float n, f;
        bool homogeneous;
        float e10, e14;
    };
    const Case cases[] = {
        {1, 3, true, -2.0f, -3.0f},             // -(f + n) / (f - n), -2 f n / (f - n)
        {1, 3, false, -1.5f, -1.5f},            // -f / (f - n), -f n / (f - n)
        {0.5f, kMaxFloat, true, -1.0f, -1.0f},  // infinite: -1, -2n
        {0.5f, kMaxFloat, false, -1.0f, -0.5f}, // infinite: -1, -n
        {0.1f, kMaxFloat, true, -1.0f, -0.2f},
    };
    for (const Case& c : cases)
    {
        const Matrix4f p = Matrix4f::PerspectiveMat(-1, 3, -2, 2, c.n, c.f, c.homogeneous);
        EXPECT_NEAR(p.x[0], 2 * c.n / 4, kTol);
        EXPECT_NEAR(p.x[5], 2 * c.n / 4, kTol);
        EXPECT_NEAR(p.x[8], 0.5f, kTol); // (r + l) / (r - l)
        EXPECT_NEAR(p.x[9], 0.0f, kTol);
        EXPECT_EQ(p.x[11], -1.0f);
        EXPECT_EQ(p.x[15], 0.0f);
        EXPECT_NEAR(p.x[10], c.e10, kTol) << c.n << " " << c.f;
        EXPECT_NEAR(p.x[14], c.e14, kTol) << c.n << " " << c.f;
    }

    const Matrix4f o = Matrix4f::OrthoMat(0, 4, 0, 2, 1, 5);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.5f, 0, -1, -1, -1.5f, 1};
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_NEAR(o.x[i], expected[i], kTol) << i;
}

TEST(Matrix4f, DecomposeRecoversTranslationAnglesAndScale)
{
    struct Case
    {
        float rx, ry, rz;
        float sx, sy, sz;
        float ex, ey, ez; // expected angles
    };
    constexpr float k30 = 0.52359878f;
    const Case cases[] = {
        {0, kHalfPi, 0, 2, 2, 2, 0, kHalfPi, 0},
        {0.3f, -0.4f, 0.5f, 1, 3, 0.5f, 0.3f, -0.4f, 0.5f},
        // A right angle about x: y and z turn about the same axis, and all of it is given to z.
        {kHalfPi, 0, k30, 1, 1, 1, kHalfPi, 0, k30},
        // A mirror shows as a negative x scale.
        {0, 0, 0.2f, -1, 1, 1, 0, 0, 0.2f},
    };
    for (const Case& c : cases)
    {
        Matrix4f m = Matrix4f::ScaleMat(c.sx, c.sy, c.sz);
        m.rotate(c.rx, c.ry, c.rz);
        m.translate(4, 5, 6);
        Vec3f t, r, s;
        m.decompose(t, r, s);
        expectVec(t, 4, 5, 6);
        expectVec(r, c.ex, c.ey, c.ez, 1e-3f);
        expectVec(s, c.sx, c.sy, c.sz, 1e-4f);
    }

    Vec3f t, r, s;
    Matrix4f::ScaleMat(0, 1, 1).decompose(t, r, s);
    expectVec(r, 0, 0, 0);
    expectVec(s, 0, 1, 1);
}
