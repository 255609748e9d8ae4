#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/math/Plane.h"
#include "r3d-bgfx/math/Vec3f.h"

#include <gtest/gtest.h>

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
