/*
 * Checks plane helpers that test a point against a box or a triangle in x-z, and a circle against
 * a rectangle. Each test walks a table of cases, with many placed exactly on a border, because the
 * comparisons are strict: a point on an edge is outside, and a circle that merely touches does not
 * collide.
 */
#include "Game/Geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

using Tovk::vec2;
using Tovk::vec3;

TEST(PlaneGeometry, InAreaIsStrictInXAndZAndIgnoresY)
{
    const vec3 min(0.0f, 0.0f, 0.0f);
    // The box is 1 high in y, yet heights of 500 and -500 count as inside. The false rows put x or
    // z exactly on a bound or beyond it.
    const vec3 max(10.0f, 1.0f, 4.0f);
    struct Case
    {
        vec3 p;
        bool inside;
    } cases[] = {
        {{5.0f, 0.5f, 2.0f}, true},  {{5.0f, 500.0f, 2.0f}, true}, {{5.0f, -500.0f, 2.0f}, true},
        {{0.0f, 0.5f, 2.0f}, false}, {{10.0f, 0.5f, 2.0f}, false}, {{5.0f, 0.5f, 0.0f}, false},
        {{5.0f, 0.5f, 4.0f}, false}, {{-1.0f, 0.5f, 2.0f}, false}, {{5.0f, 0.5f, 4.5f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inArea(c.p, min, max), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(PlaneGeometry, PointInTriangleIsStrictAndWindingFree)
{
    // Right triangle (0,0) (4,0) (0,4) in x-z; the hypotenuse is x + z = 4.
    const vec3 a(0.0f, 0.0f, 0.0f);
    // The corners have different heights (0, 7 and -3), which must not affect the result.
    const vec3 b(4.0f, 7.0f, 0.0f);
    const vec3 c(0.0f, -3.0f, 4.0f);
    struct Case
    {
        vec3 p;
        bool inside;
    } cases[] = {
        {{1.0f, 0.0f, 1.0f}, true},   {{1.0f, 99.0f, 2.5f}, true},  {{3.9f, 0.0f, 0.05f}, true},
        {{2.0f, 0.0f, 2.0f}, false},  {{2.0f, 0.0f, 0.0f}, false},  {{0.0f, 0.0f, 2.0f}, false},
        {{0.0f, 0.0f, 0.0f}, false},  {{4.0f, 0.0f, 0.0f}, false},  {{3.0f, 0.0f, 3.0f}, false},
        {{-1.0f, 0.0f, 1.0f}, false}, {{1.0f, 0.0f, -0.5f}, false}, {{5.0f, 0.0f, -1.0f}, false},
    };
    // Each point is tried with three corner orders. Reversing them flips the sign of the edge
    // products, so a test that expects one winding would fail the second check.
    for (const Case& k : cases)
    {
        EXPECT_EQ(pointInTriangle(k.p, a, b, c), k.inside) << k.p.x << " " << k.p.z;
        EXPECT_EQ(pointInTriangle(k.p, a, c, b), k.inside) << "reversed " << k.p.x << " " << k.p.z;
        EXPECT_EQ(pointInTriangle(k.p, b, c, a), k.inside) << "rotated " << k.p.x << " " << k.p.z;
    }
}

TEST(PlaneGeometry, DegenerateTriangleHoldsNoPoint)
{
    // The corners lie on one line and the first two points lie on it as well, where a test that
    // accepts edges would report a hit.
    const vec3 a(0.0f, 0.0f, 0.0f), b(2.0f, 0.0f, 2.0f), c(4.0f, 0.0f, 4.0f);
    EXPECT_FALSE(pointInTriangle(vec3(1.0f, 0.0f, 1.0f), a, b, c));
    EXPECT_FALSE(pointInTriangle(vec3(3.0f, 0.0f, 3.0f), a, b, c));
    EXPECT_FALSE(pointInTriangle(vec3(1.0f, 0.0f, 0.0f), a, a, a));
}

TEST(PlaneGeometry, CircleAgainstRectangleMeasuresToTheNearestPoint)
{
    const sRect rect{1.0f, 5.0f, -2.0f, 2.0f};
    struct Case
    {
        vec2 centre;
        float radius;
        float distance;
        bool collides;
    } cases[] = {
        {{3.0f, 0.0f}, 0.001f, 0.0f, true}, // inside, any positive radius
        {{3.0f, 0.0f}, 0.0f, 0.0f, false},  // inside, but 0 < 0 fails
        {{8.0f, 0.0f}, 3.5f, 3.0f, true},   // beyond the upper x bound
        {{8.0f, 0.0f}, 3.0f, 3.0f, false},  // touching exactly
        {{-1.0f, 0.0f}, 2.5f, 2.0f, true},  // below the lower x bound
        {{3.0f, 6.0f}, 4.0f, 4.0f, false},  // above, touching
        {{3.0f, -3.0f}, 1.5f, 1.0f, true},  // below the lower y bound
        {{8.0f, 6.0f}, 5.5f, 5.0f, true},   // off the corner (5, 2): a 3-4-5 triangle
        {{8.0f, 6.0f}, 4.9f, 5.0f, false},
        {{-2.0f, -6.0f}, 5.0f, 5.0f, false}, // off the corner (1, -2), exactly
    };
    for (const Case& c : cases)
    {
        // Starts at -1, which no distance can be, so the check shows that the distance is written
        // even when there is no collision.
        float distance = -1.0f;
        EXPECT_EQ(circleSquareCollision(c.centre, c.radius, rect, distance), c.collides)
            << c.centre.x << " " << c.centre.y << " r " << c.radius;
        EXPECT_FLOAT_EQ(distance, c.distance) << c.centre.x << " " << c.centre.y;
    }
}
