/*
 * Checks the engine's noise, rotations, matrices, rectangles and archive operators against values
 * worked out by hand or by a second method. The closed-form noise integral is compared with
 * Simpson's rule, and inverses are applied to a transformed point to get it back. Matrices act on
 * column vectors, so in a product the right-hand factor applies first.
 */
#include "particles/Engine/CMemoryFile.h"
#include "particles/Engine/Geometry/CAXYZ.h"
#include "particles/Engine/Geometry/CMatrix22.h"
#include "particles/Engine/Geometry/CMatrix23.h"
#include "particles/Engine/Geometry/CMatrix33.h"
#include "particles/Engine/Geometry/CMatrix34.h"
#include "particles/Engine/Geometry/CPoint.h"
#include "particles/Engine/Geometry/CQuat.h"
#include "particles/Engine/Geometry/CRectF.h"
#include "particles/Engine/Geometry/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Engine::Geometry;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

void ExpectVector(const CVector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

/// Simpson's rule over the noise value, as an independent check of the closed form.
double NumericIntegral(float a, float b)
{
    // Simpson's rule needs an even number of steps: the ends weigh 1, odd points 4 and even points
    // 2. The sum is kept in double so that rounding does not pile up over 20000 terms.
    const int steps = 20000;
    const double h = (static_cast<double>(b) - a) / steps;
    double sum = Noise::Noise11(a) + Noise::Noise11(b);
    for (int i = 1; i < steps; ++i)
        sum += (i % 2 ? 4.0 : 2.0) * Noise::Noise11(static_cast<float>(a + i * h));
    return sum * h / 3.0;
}
} // namespace

TEST(GeometryNoise, IntegralMatchesTheNoiseItIntegrates)
{
    // The ranges lie inside one cell, run across several with partial cells at both ends, cross
    // zero, and start on a cell boundary.
    const float ranges[][2] = {{0.2f, 0.7f}, {0.3f, 3.6f}, {-2.25f, 1.5f}, {5.0f, 17.75f}};
    for (const auto& range : ranges)
    {
        EXPECT_NEAR(Noise::Noise11Int(range[0], range[1]), NumericIntegral(range[0], range[1]), 1e-4)
            << range[0] << ".." << range[1];
        // Swapping the bounds gives the same value, not its negative as in ordinary calculus.
        EXPECT_FLOAT_EQ(Noise::Noise11Int(range[1], range[0]), Noise::Noise11Int(range[0], range[1]));
    }
    EXPECT_EQ(Noise::Noise11Int(1.3f, 1.3f), 0.0f);
}

TEST(GeometryNoise, WholeCellIntegratesToItsGradientDifference)
{
    for (int k = 10000; k < 10005; ++k)
    {
        // Gradient indices are offset by 10000, so the cell from 0 to 1 uses gradients 10000 and
        // 10001. The factor 0.15 is the integral of t(1 - 3t^2 + 2t^3) from 0 to 1, which is 1/2 -
        // 3/4 + 2/5: the weight of an end gradient under a cubic blend.
        const float start = static_cast<float>(k) - 10000.0f;
        EXPECT_NEAR(Noise::Noise11Int(start, start + 1.0f),
                    0.15f * (Noise::Gradient(k) - Noise::Gradient(k + 1)), 1e-5f);
        // The noise passes through zero at every cell boundary.
        EXPECT_NEAR(Noise::Noise11(start), 0.0f, 1e-6f);
    }
    for (int i = 0; i < 512; ++i)
    {
        const float g = Noise::Gradient(i);
        ASSERT_GE(g, -1.0f);
        ASSERT_LT(g, 1.0f);
        ASSERT_EQ(g * 512.0f, std::floor(g * 512.0f)) << "gradients step by 1/512";
    }
}

TEST(GeometryRotation, QuaternionFromAxisAngle)
{
    // w is the cosine and z the sine of half the angle, 0 and 1 for a half turn. A half turn is
    // its own inverse, so it takes the quarter turn below to tell ToMatrix from ToInvMatrix.
    const CQuat half(CAXYZ(kPi, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(half.w, 0.0f, 1e-6f);
    EXPECT_NEAR(half.x, 0.0f, 1e-6f);
    EXPECT_NEAR(half.y, 0.0f, 1e-6f);
    EXPECT_NEAR(half.z, 1.0f, 1e-6f);
    ExpectVector(half.ToInvMatrix() * CVector3(1, 2, 3), -1, -2, 3);

    // A quarter turn about z takes x to y; the inverse takes y back to x.
    const CQuat quarter(CAXYZ(kPi / 2, 0.0f, 0.0f, 1.0f));
    ExpectVector(quarter.ToMatrix() * CVector3(1, 0, 0), 0, 1, 0);
    ExpectVector(quarter.ToInvMatrix() * CVector3(0, 1, 0), 1, 0, 0);

    const CAXYZ back(CQuat(CAXYZ(0.8f, 0.0f, 1.0f, 0.0f)));
    EXPECT_NEAR(back.angle, 0.8f, 1e-5f);
    EXPECT_NEAR(back.y, 1.0f, 1e-5f);
    // Without rotation the axis is undefined and the sine of half the angle is 0, so this case
    // cannot be solved by dividing by it.
    const CAXYZ none(CQuat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(none.angle, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST(GeometryMatrix, AffineProductTranslateAndScaleCols)
{
    CMatrix34 turn = CQuat(CAXYZ(kPi / 2, 0.0f, 0.0f, 1.0f)).ToMatrix();
    CMatrix34 move;
    move.Identity().Translate(CVector3(10, 0, 0));
    // Turning after moving: (1, 0, 0) -> (11, 0, 0) -> (0, 11, 0).
    ExpectVector((turn * move) * CVector3(1, 0, 0), 0, 11, 0);
    // Moving after turning: (1, 0, 0) -> (0, 1, 0) -> (10, 1, 0).
    ExpectVector((move * turn) * CVector3(1, 0, 0), 10, 1, 0);

    CMatrix34 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = static_cast<float>(i * 4 + j + 1);
    m.ScaleCols(CVector4(1, 2, 3, 4));
    EXPECT_EQ(m.m[0][0], 1.0f);
    // Column j is multiplied by component j: the entries run from 1 to 12, so m[1][1] is 6 * 2 and
    // m[2][3] is 12 * 4.
    EXPECT_EQ(m.m[1][1], 12.0f);
    EXPECT_EQ(m.m[2][3], 48.0f);
    EXPECT_EQ(CMatrix34().m[1][3], 0.0f);
}

TEST(GeometryMatrix, InversesUndoTheirMatrixAndSingularOnesStay)
{
    CMatrix34 m;
    m.Identity().Scale(2, 3, 4).RotateY(0.3f).Translate(1, -2, 5);
    const CVector3 p(0.5f, 1.5f, -2.0f);
    const CVector3 back = m.Inverse() * (m * p);
    ExpectVector(back, p.x, p.y, p.z);

    const CMatrix33 r = CMatrix33().RotationX(0.7f);
    const CVector3 q = r.Inverse() * (r * p);
    ExpectVector(q, p.x, p.y, p.z);

    // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists and the matrix comes back as it
    // was.
    const CMatrix22 flat(1, 2, 2, 4);
    const CMatrix22 same = flat.Inverse();
    EXPECT_EQ(same.m[0][1], 2.0f);

    CMatrix23 planar;
    planar.Identity().Rotate(0.4f).Translate(3, 4);
    const CVector2 v = planar.Inverse() * (planar * CVector2(1, 2));
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
}

TEST(GeometryShapes, RectanglesAndPoints)
{
    CRectF a;
    a.Set(CVector2(5, 5), 4, 2, true);
    EXPECT_EQ(a.left, 3.0f);
    EXPECT_EQ(a.bottom, 6.0f);
    CRectF overlap;
    EXPECT_TRUE(a.Intersect(CRectF(4, 0, 10, 5), overlap));
    EXPECT_EQ(overlap.left, 4.0f);
    EXPECT_EQ(overlap.top, 4.0f);
    EXPECT_EQ(overlap.right, 7.0f);
    EXPECT_EQ(overlap.bottom, 5.0f);
    EXPECT_FALSE(a.Intersect(CRectF(7, 0, 9, 9), overlap)) << "touching edges do not overlap";

    CRectF crossed(5, 5, 1, 1);
    EXPECT_FALSE(crossed.IsValid());
    crossed.Validate();
    EXPECT_TRUE(crossed.IsValid());
    EXPECT_EQ(crossed.left, 1.0f);

    CPoint p;
    // Halves round upwards, as floor(x + 0.5) does: 1.5 to 2 and -1.5 to -1, where rounding away
    // from zero would give -2.
    p.FromVector2(CVector2(1.5f, -1.5f));
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -1);

    CVector2 turn(1, 0);
    turn.Rotate(kPi / 2);
    EXPECT_NEAR(turn.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turn.y, 1.0f, 1e-6f);
}

TEST(GeometryShapes, MatricesTravelThroughTheArchive)
{
    Engine::CMemoryFile file;
    Engine::CArchive out(file);
    CMatrix34 m;
    m.Identity().RotateZ(1.0f).Translate(7, 8, 9);
    out << m << CRectF(1, 2, 3, 4);
    EXPECT_EQ(file.GetSize(), 12 * 4 + 4 * 4);
    // Writing leaves the position at the end, so reading has to start with a seek. The 64 bytes
    // are 16 bare floats with nothing to mark the types, so they must be read in the order
    // written.
    file.Seek(0, Engine::SEEK_ORIGIN_START);
    Engine::CArchive in(file);
    CMatrix34 back;
    CRectF rect;
    in >> back >> rect;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(back.m[i][j], m.m[i][j]);
    EXPECT_EQ(rect.bottom, 4.0f);
}
