#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/math/Plane.h"
#include "r3d-bgfx/math/Vec3f.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace r3dBgfx;

namespace
{
constexpr float kHalfPi = 1.57079633f;
}

TEST(Vec3f, EqualityToleranceIsInclusive)
{
    EXPECT_TRUE(Vec3f(0, 0, 0) == Vec3f(0, 0, 0.000001f));
    EXPECT_FALSE(Vec3f(0, 0, 0) != Vec3f(0, 0, 0.000001f));
    EXPECT_FALSE(Vec3f(0, 0, 0) == Vec3f(0, 0, 0.000002f));
    EXPECT_TRUE(Vec3f(0, 0, 0) != Vec3f(0.000002f, 0, 0));
}

TEST(Vec3f, LengthDotCrossAndNormalize)
{
    const Vec3f v(3, 4, 12);
    EXPECT_FLOAT_EQ(v.length(), 13.0f);
    EXPECT_FLOAT_EQ(v.dot(Vec3f(1, 1, 1)), 19.0f);
    EXPECT_TRUE(Vec3f(1, 0, 0).cross(Vec3f(0, 1, 0)) == Vec3f(0, 0, 1));
    EXPECT_TRUE(Vec3f(0, 1, 0).cross(Vec3f(1, 0, 0)) == Vec3f(0, 0, -1));
    EXPECT_TRUE(v.normalized() == Vec3f(3.0f / 13, 4.0f / 13, 12.0f / 13));

    Vec3f zero;
    zero.normalize();
    EXPECT_TRUE(zero == Vec3f(0, 0, 0));

    Vec3f sum(1, 2, 3);
    sum += Vec3f(1, 1, 1);
    sum *= 2;
    EXPECT_TRUE(sum == Vec3f(4, 6, 8));
}

TEST(Plane, FromPointsAndFromCoefficients)
{
    // Counter-clockwise seen from +z: the normal points to +z.
    const Plane p(Vec3f(0, 0, 1), Vec3f(1, 0, 1), Vec3f(0, 1, 1));
    EXPECT_TRUE(p.normal == Vec3f(0, 0, 1));
    EXPECT_FLOAT_EQ(p.dist, -1.0f);
    EXPECT_FLOAT_EQ(p.distToPoint(Vec3f(5, 5, 3)), 2.0f);

    const Plane q(0, 0, 2, 4);
    EXPECT_TRUE(q.normal == Vec3f(0, 0, 1));
    EXPECT_FLOAT_EQ(q.dist, 2.0f);
    EXPECT_FLOAT_EQ(q.distToPoint(Vec3f(0, 0, -2)), 0.0f);
}

TEST(BoundingBox, TransformTakesTheBoxAroundTheTurnedBox)
{
    BoundingBox box(Vec3f(0, 0, 0), Vec3f(1, 2, 3));
    Matrix4f m = Matrix4f::RotMat(0, kHalfPi, 0);
    m.translate(10, 0, 0);
    box.transform(m);
    // Ry(90) maps (x, y, z) to (z, y, -x).
    EXPECT_NEAR(box.min.x, 10, 1e-5f);
    EXPECT_NEAR(box.max.x, 13, 1e-5f);
    EXPECT_NEAR(box.min.y, 0, 1e-5f);
    EXPECT_NEAR(box.max.y, 2, 1e-5f);
    EXPECT_NEAR(box.min.z, -1, 1e-5f);
    EXPECT_NEAR(box.max.z, 0, 1e-5f);

    // A negative scale swaps the ends of the axis.
    BoundingBox mirrored(Vec3f(1, 1, 1), Vec3f(2, 3, 4));
    mirrored.transform(Matrix4f::ScaleMat(-1, 2, 1));
    EXPECT_TRUE(mirrored.min == Vec3f(-2, 2, 1));
    EXPECT_TRUE(mirrored.max == Vec3f(-1, 6, 4));
}

TEST(BoundingBox, TransformIsTheBoxAroundTheEightTransformedCorners)
{
    // Entries and corners that are small binary fractions keep every sum exact, so the box must
    // equal the corners' box exactly: each output axis mixes all three input axes and their signs.
    const float kMatrices[][16] = {
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, -2, 3, 1},              // translation
        {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 4, 0, 0, 1},                 // a quarter turn about y
        {2, -0.5f, 0.25f, 0, 1, 3, -1, 0, -0.5f, 0.5f, -2, 0, 1, 2, 3, 1}, // shear and mirror
        {-1, 0, 0, 0, 0, -0.25f, 0, 0, 0, 0, 8, 0, 0, 0, -1, 1},           // scales of both signs
    };
    const BoundingBox kBoxes[] = {
        BoundingBox(Vec3f(0, 0, 0), Vec3f(1, 2, 3)),
        BoundingBox(Vec3f(-1.5f, 0.25f, -4), Vec3f(2, 0.75f, -0.5f)),
        BoundingBox(Vec3f(-2, 1, 1), Vec3f(-2, 3, 5)), // flat in x
    };
    for (const float* values : kMatrices)
    {
        const Matrix4f m(values);
        for (const BoundingBox& box : kBoxes)
        {
            BoundingBox expected;
            for (unsigned corner = 0; corner < 8; ++corner)
            {
                const Vec3f p = m * box.getCorner(corner);
                for (unsigned axis = 0; axis < 3; ++axis)
                {
                    expected.min[axis] = corner == 0 ? p[axis] : std::min(expected.min[axis], p[axis]);
                    expected.max[axis] = corner == 0 ? p[axis] : std::max(expected.max[axis], p[axis]);
                }
            }
            BoundingBox transformed = box;
            transformed.transform(m);
            for (unsigned axis = 0; axis < 3; ++axis)
            {
                EXPECT_EQ(transformed.min[axis], expected.min[axis]) << "axis " << axis;
                EXPECT_EQ(transformed.max[axis], expected.max[axis]) << "axis " << axis;
            }
        }
    }
}

TEST(BoundingBox, UnionOfEmptyAndFilledBoxes)
{
    const BoundingBox unit(Vec3f(0, 0, 0), Vec3f(1, 1, 1));

    BoundingBox empty;
    EXPECT_TRUE(empty.makeUnion(unit));
    EXPECT_TRUE(empty.min == unit.min);
    EXPECT_TRUE(empty.max == unit.max);

    BoundingBox filled = unit;
    EXPECT_FALSE(filled.makeUnion(BoundingBox()));
    EXPECT_TRUE(filled.max == unit.max);

    // An empty box away from the origin is still empty: it does not drag the union towards it.
    EXPECT_FALSE(filled.makeUnion(BoundingBox(Vec3f(5, 5, 5), Vec3f(5, 5, 5))));

    EXPECT_FALSE(filled.makeUnion(BoundingBox(Vec3f(0.2f, 0.2f, 0.2f), Vec3f(0.5f, 0.5f, 0.5f))));
    EXPECT_TRUE(filled.makeUnion(BoundingBox(Vec3f(-1, 0.5f, 0.5f), Vec3f(0.5f, 0.5f, 2))));
    EXPECT_TRUE(filled.min == Vec3f(-1, 0, 0));
    EXPECT_TRUE(filled.max == Vec3f(1, 1, 2));
}
