/*
 * Checks the steering limit, the walk amounts and the angle wrap against small tables of numbers.
 * Each test passes plain values straight to a function, so no world or rig is built.
 */
#include "Game/World/DriveInput.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SteeringLimit, FullStandingStillDownToTheFloorAtTheHelpSpeed)
{
    // The expected limit is 1 - speed / 20, never below 0.3: a speed of 10 gives 0.5, 14 gives 1 -
    // 0.7 = 0.3, and 20 and 60 stay there.
    const float help[3] = {1.0f, 20.0f, 0.3f};
    struct Case
    {
        float speed;
        float limit;
    } cases[] = {{0.0f, 1.0f}, {10.0f, 0.5f}, {14.0f, 0.3f}, {20.0f, 0.3f}, {60.0f, 0.3f}};
    for (const Case& c : cases)
        EXPECT_NEAR(steeringLimit(c.speed, help), c.limit, 1e-6f) << c.speed;
}

TEST(SteeringLimit, ARecordWithoutHelpSpeedGivesAFiniteLimit)
{
    // The help speed is zero, so dividing a standstill by it would give NaN. The limit has to be 1
    // at rest and the third number once moving.
    const float noHelp[3] = {0.0f, 0.0f, 0.25f};
    EXPECT_EQ(steeringLimit(0.0f, noHelp), 1.0f);
    EXPECT_EQ(steeringLimit(7.0f, noHelp), 0.25f);
    const float nothing[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(steeringLimit(0.0f, nothing), 1.0f);
    EXPECT_EQ(steeringLimit(7.0f, nothing), 0.0f);
}

TEST(WalkInput, TheStickCountsBeyondItsDeadZone)
{
    struct Case
    {
        float x, y;
        // The dead zone of 0.4 is taken off without rescaling the rest: 2.0 gives 1.6 and 0.5
        // gives 0.1.
        float forward, backward, left, right;
    } cases[] = {
        {2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.6f}, // 180 units out: axis 2.0.
        {-2.0f, 0.0f, 0.0f, 0.0f, 1.6f, 0.0f},
        {0.0f, 0.5f, 0.1f, 0.0f, 0.0f, 0.0f},
        {0.0f, -1.0f, 0.0f, 0.6f, 0.0f, 0.0f},
        {0.4f, -0.4f, 0.0f, 0.0f, 0.0f, 0.0f}, // On the edge of the dead zone.
        {0.39f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const sWalkInput input = walkInput(c.x, c.y);
        EXPECT_NEAR(input.mForward, c.forward, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(input.mBackward, c.backward, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(input.mLeft, c.left, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(input.mRight, c.right, 1e-6f) << c.x << "," << c.y;
    }
}

TEST(WrapAngle, JustAbovePiBecomesJustAboveMinusPi)
{
    const float pi = 3.14159265f;
    EXPECT_NEAR(wrapAngle(pi + 0.1f), -pi + 0.1f, 1e-5f);
    EXPECT_NEAR(wrapAngle(-pi - 0.1f), pi - 0.1f, 1e-5f);
    EXPECT_NEAR(wrapAngle(1.0f), 1.0f, 1e-6f);
}
