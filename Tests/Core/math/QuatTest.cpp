#include "Core/math/quat.h"
#include "Core/math/vec2.h"

#include "MathTestHelpers.h"

#include <cmath>

using namespace Tovk;
using namespace mathtest;

TEST(Vec3, NormalizeReturnsTheOldLength)
{
    vec3 v(3.0f, 4.0f, 12.0f);
    EXPECT_FLOAT_EQ(v.normalize(), 13.0f);
    expectNear(v, vec3(3.0f / 13, 4.0f / 13, 12.0f / 13));
    expectNear(vec3(0, 0, -5).normalized(), vec3(0, 0, -1));
    expectNear(Lerp(vec3(1, 2, 3), vec3(3, 6, -1), 0.25f), vec3(1.5f, 3.0f, 2.0f));

    vec2 flat(-6.0f, 8.0f);
    EXPECT_FLOAT_EQ(flat.normalize(), 10.0f);
    EXPECT_FLOAT_EQ(flat.x, -0.6f);
    EXPECT_FLOAT_EQ(flat.y, 0.8f);
}

TEST(Quat, AxisAngleRotatesByTheRightHandRule)
{
    // The axis is normalized first, so a long axis gives the same rotation.
    const quat q(vec3(0, 0, 5), kPi / 2);
    expectNear(q, quat(0, 0, std::sin(kPi / 4), std::cos(kPi / 4)));
    expectNear(q * vec3(1, 0, 0), vec3(0, 1, 0));
    expectNear(quat(vec3(1, 1, 1), 2 * kPi / 3) * vec3(1, 0, 0), vec3(0, 1, 0)); // cycles the axes
}

TEST(Quat, AnglesFollowTheYxzConvention)
{
    const struct
    {
        float ax, ay, az;
    } cases[] = {{0.3f, 0, 0}, {0, -1.1f, 0}, {0, 0, 2.0f}, {0.4f, 1.2f, -0.7f}, {-1.3f, 2.8f, 0.9f}};
    const vec3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0.3f, -0.5f, 2.0f}};
    for (const auto& c : cases)
        for (const vec3& v : probes)
            expectNear(quat(c.ax, c.ay, c.az) * v, rotateYXZ(v, c.ax, c.ay, c.az));
}

TEST(Quat, ProductComposesRotations)
{
    // i · j = k, j · i = −k: the Hamilton product.
    expectNear(quat(1, 0, 0, 0) * quat(0, 1, 0, 0), quat(0, 0, 1, 0));
    expectNear(quat(0, 1, 0, 0) * quat(1, 0, 0, 0), quat(0, 0, -1, 0));
    const quat a(vec3(0.2f, 1, -0.4f), 0.8f), b(vec3(-1, 0.5f, 0.1f), 2.1f);
    const vec3 v(0.7f, -1.5f, 2.5f);
    expectNear((a * b) * v, a * (b * v));
    expectNear(quat() * a, a);
}

TEST(Quat, NormalizeScalesAllFourComponents)
{
    quat q(1, 2, 2, 4); // length 5
    q.normalize();
    expectNear(q, quat(0.2f, 0.4f, 0.4f, 0.8f));
}

TEST(Quat, BlendsTakeTheShorterArc)
{
    const quat a(vec3(0, 1, 0), 0.0f), b(vec3(0, 1, 0), kPi / 2);
    const quat minusB(-b.x, -b.y, -b.z, -b.w);
    const quat halfway(vec3(0, 1, 0), kPi / 4);
    const quat quarter(vec3(0, 1, 0), kPi / 8);

    expectNear(Slerp(a, b, 0.0f), a);
    expectNear(Slerp(a, b, 1.0f), b);
    expectNear(Slerp(a, minusB, 1.0f), b); // the arc runs to −(−b)
    expectNear(Slerp(a, b, 0.5f), halfway);
    expectNear(Slerp(a, b, 0.25f), quarter); // constant angular speed, unlike Nlerp
    expectNear(Slerp(a, minusB, 0.25f), quarter);
    expectNear(Nlerp(a, b, 0.5f), halfway);
    expectNear(Nlerp(a, minusB, 0.5f), halfway);
    expectNear(Slerp(b, b, 0.7f), b); // equal rotations take the Nlerp road
}
