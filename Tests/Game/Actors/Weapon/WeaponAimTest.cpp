// The geometry of the vehicle weapon's aim: the targeting triangle, the turret's turning step and the
// damage falloff over a volley.

#include "Game/Actors/Weapon/WeaponAim.h"

#include <gtest/gtest.h>

#include <cmath>

using Tovk::vec3;

TEST(WeaponAim, ATriangleHoldsOnlyPointsStrictlyInside)
{
    // Apex behind, far corners ahead, as the weapon lays it out for a vehicle at the origin facing +z.
    const vec3 apex(0.0f, 0.0f, -15.0f);
    const vec3 left(-25.0f, 0.0f, 40.0f);
    const vec3 right(25.0f, 0.0f, 40.0f);
    struct
    {
        vec3 point;
        bool inside;
    } const cases[] = {
        {{0.0f, 0.0f, 10.0f}, true},    {{0.0f, 99.0f, 10.0f}, true}, // height does not count
        {{0.0f, 0.0f, -15.0f}, false},                                // the apex
        {{-25.0f, 0.0f, 40.0f}, false},                               // a corner
        {{0.0f, 0.0f, 40.0f}, false},                                 // on the far edge
        {{-12.5f, 0.0f, 12.5f}, false},                               // halfway along the left edge
        {{-12.0f, 0.0f, 12.5f}, true},                                // just inside it
        {{0.0f, 0.0f, -15.5f}, false},                                // behind the apex
        {{20.0f, 0.0f, 10.0f}, false},                                // beside the narrow part
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.z);
        EXPECT_EQ(WeaponAim::pointInTriangle(c.point, apex, left, right), c.inside);
        EXPECT_EQ(WeaponAim::pointInTriangle(c.point, apex, right, left), c.inside); // either winding
    }
}

TEST(WeaponAim, TheTurretTakesTheShorterWayWithoutOvershooting)
{
    const float twoPi = 6.2831853f;
    struct
    {
        float yaw, target, step;
        float expected;
    } const cases[] = {
        {0.1f, 6.2f, 0.05f, 0.1f - 0.05f},       // down toward 0, not up the long way
        {0.1f, 6.2f, 0.125f, 0.1f - 0.125f},     // through 0
        {0.1f, 6.2f, 4.0f, 6.2f - twoPi},        // stops on the target, below 0
        {6.2f, 0.1f, 0.125f, 6.2f + 0.125f},     // up through 2 pi
        {1.0f, 2.0f, 0.5f, 1.5f},                // plain
        {1.0f, 2.0f, 4.0f, 2.0f},                // no overshoot
        {-0.025f, 6.2f, 0.125f, 6.2f},           // a stored value below 0 is reduced first
        {1.0f, 1.0f + 4.0f * twoPi, 1.0f, 1.0f}, // targets reduce too
        {3.1415f, 3.1415f, 0.5f, 3.1415f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.yaw << " -> " << c.target);
        EXPECT_NEAR(WeaponAim::turnToward(c.yaw, c.target, c.step), c.expected, 1e-4f);
    }
}

TEST(WeaponAim, AVolleyFallsOffOncePerRoundOfTargets)
{
    struct
    {
        int shot, targets;
        float factor;
    } const cases[] = {
        {0, 1, 1.0f}, {1, 1, 0.85f}, {2, 1, 0.7225f}, {3, 1, 0.614125f}, {0, 2, 1.0f},
        {1, 2, 1.0f}, {2, 2, 0.85f}, {3, 2, 0.85f},   {0, 4, 1.0f},      {3, 4, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WeaponAim::volleyFactor(c.shot, c.targets), c.factor, 1e-6f)
            << c.shot << "/" << c.targets;
}
