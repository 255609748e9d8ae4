#include "Core/math/geometry.h"

#include "MathTestHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Tovk;
using namespace mathtest;

namespace
{

/// Reference: sample the segment finely and measure each sample to the ray in closed form.
float sampledRaySegmentDistance(const vec3& o, const vec3& d, const vec3& a, const vec3& b)
{
    float best = std::numeric_limits<float>::max();
    const int kSamples = 20000;
    for (int i = 0; i <= kSamples; ++i)
    {
        const vec3 q = Lerp(a, b, float(i) / kSamples);
        const float s = std::max(0.0f, (q - o).dot(d));
        best = std::min(best, (q - (o + d * s)).length());
    }
    return best;
}

} // namespace

TEST(Geometry, RayPointDistance)
{
    const vec3 o(1, 1, 1), d(1, 0, 0);
    EXPECT_FLOAT_EQ(RayPointDist(o, d, vec3(5, 4, 1)), 3.0f);
    EXPECT_FLOAT_EQ(RayPointDist(o, d, vec3(-2, 5, 1)), 5.0f); // behind: to the origin, √(9 + 16)
}

TEST(Geometry, RaySegmentDistanceInEveryRegion)
{
    const struct
    {
        vec3 o, d, a, b;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {3, 2, -1}, {3, 2, 1}},        // crossing in front: interior, distance 2
        {{0, 0, 0}, {1, 0, 0}, {3, 2, 1}, {3, 2, 5}},         // segment end nearest
        {{0, 0, 0}, {1, 0, 0}, {3, 2, -5}, {3, 2, -1}},       // the other end
        {{0, 0, 0}, {1, 0, 0}, {-3, 1, -1}, {-3, 1, 1}},      // behind the ray: its origin is nearest
        {{0, 0, 0}, {1, 0, 0}, {-3, 1, 2}, {-3, 1, 4}},       // behind and off the end
        {{0, 0, 0}, {1, 0, 0}, {-3, 1, -4}, {-3, 1, -2}},     // behind, other end
        {{0, 0, 0}, {1, 0, 0}, {2, 3, 0}, {9, 3, 0}},         // parallel, alongside
        {{0, 0, 0}, {1, 0, 0}, {-9, 3, 0}, {-2, 3, 0}},       // parallel, behind
        {{0, 0, 0}, {1, 0, 0}, {9, 3, 0}, {2, 3, 0}},         // parallel, reversed
        {{1, 2, 3}, {0.6f, 0, 0.8f}, {-1, 4, 2}, {5, -1, 7}}, // skew
        {{1, 2, 3}, {0, -0.6f, 0.8f}, {4, 4, 4}, {-4, 0, 1}}, // skew
        {{0, 0, 0}, {0, 0, 1}, {1, 0, -2}, {-1, 0, -1}},      // diagonal behind the origin
        {{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}},        // touching: distance 0
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RayLineDist(c.o, c.d, c.a, c.b), sampledRaySegmentDistance(c.o, c.d, c.a, c.b), 2e-3f)
            << c.a.x << "," << c.a.y << "," << c.a.z;
    EXPECT_NEAR(RayLineDist(vec3(), vec3(1, 0, 0), vec3(3, 2, -1), vec3(3, 2, 1)), 2.0f, kTolerance);
}

TEST(Geometry, PointSegmentDistance2D)
{
    vec2 nearest;
    EXPECT_FLOAT_EQ(PointLineDist(vec2(2, 3), vec2(0, 0), vec2(4, 0), &nearest), 3.0f);
    EXPECT_EQ(nearest, vec2(2, 0));
    EXPECT_FLOAT_EQ(PointLineDist(vec2(7, 4), vec2(0, 0), vec2(4, 0), &nearest), 5.0f); // past b
    EXPECT_EQ(nearest, vec2(4, 0));
    EXPECT_FLOAT_EQ(PointLineDist(vec2(-3, -4), vec2(0, 0), vec2(4, 0)), 5.0f);         // before a, no output
    EXPECT_FLOAT_EQ(PointLineDist(vec2(4, 5), vec2(1, 1), vec2(1, 1), &nearest), 5.0f); // a = b
    EXPECT_EQ(nearest, vec2(1, 1));
}

TEST(Geometry, ClosestPointsOfTwoLines)
{
    float mua = -1, mub = -1;
    // x axis from 0 to 2, and a line along z through (1, 3, ·) from z = −1 to 3: closest at x = 1, z = 0.
    ASSERT_TRUE(LineLineIntersect(vec3(0, 0, 0), vec3(2, 0, 0), vec3(1, 3, -1), vec3(1, 3, 3), &mua, &mub));
    EXPECT_NEAR(mua, 0.5f, kTolerance);
    EXPECT_NEAR(mub, 0.25f, kTolerance);

    mua = mub = 42;
    EXPECT_FALSE(LineLineIntersect(vec3(0, 0, 0), vec3(1, 1, 0), vec3(0, 1, 0), vec3(2, 3, 0), &mua, &mub));
    EXPECT_FALSE(LineLineIntersect(vec3(1, 1, 1), vec3(1, 1, 1), vec3(0, 1, 0), vec3(2, 3, 0), &mua, &mub));
    EXPECT_EQ(mua, 42.0f);
    EXPECT_EQ(mub, 42.0f);
}

TEST(Geometry, SegmentAgainstBox)
{
    const vec3 lo(-1, -1, -1), hi(1, 1, 1);
    const struct
    {
        vec3 origin, dir;
        bool hits;
    } cases[] = {
        {{0, 0, 0}, {0.1f, 0, 0}, true},   // starts inside
        {{-5, 0, 0}, {10, 0, 0}, true},    // passes through
        {{-5, 0, 0}, {4, 0, 0}, true},     // ends exactly on the face
        {{-5, 0, 0}, {3.9f, 0, 0}, false}, // stops short
        {{5, 0, 0}, {10, 0, 0}, false},    // points away
        {{5, 0, 0}, {0, 0, 10}, false},    // beyond the maximum face, parallel to it
        {{-3, -3, 0}, {6, 6, 0}, true},    // diagonal through the middle
        {{-3, 0, 0}, {4, 4, 0}, false},    // diagonal past a corner
        {{0, 5, 5}, {0, -10, -10}, true},  // two faces to cross
    };
    for (const auto& c : cases)
        EXPECT_EQ(RayBoxTest(c.origin, c.dir, lo, hi), c.hits)
            << c.origin.x << "," << c.origin.y << " dir " << c.dir.x << "," << c.dir.y << "," << c.dir.z;
}
