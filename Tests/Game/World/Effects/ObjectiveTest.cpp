// The objective arrow's turning, on a view of the world given directly.

#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/Effects/sObjectiveView.h"

#include <gtest/gtest.h>

#include <cmath>

using Tovk::vec3;

TEST(ObjectiveArrow, TurnsTheShorterWayRound)
{
    // The table crosses the seam at pi in both directions: from 3 to -3 the plain difference is
    // -6, and adding 2 pi gives 0.283185. From 1 to -2 the difference of -3 is already under half
    // a turn and stays as it is.
    const struct
    {
        float from, to, delta;
    } cases[] = {
        {0.0f, 1.0f, 1.0f},
        {3.0f, -3.0f, 0.283185f},
        {-3.0f, 3.0f, -0.283185f},
        {1.0f, -2.0f, -3.0f},
    };
    for (const auto& c : cases)
    {
        float from = c.from;
        const float delta = cComponent3dArrow::shortestTurn(from, c.to);
        EXPECT_NEAR(delta, c.delta, 1e-5f) << c.from << " to " << c.to;
        // The end is the target direction, perhaps a full turn away from its value.
        EXPECT_NEAR(std::cos(from + delta), std::cos(c.to), 1e-5f);
        // Cosine alone would also accept the mirrored angle; sine and cosine together fix the
        // direction.
        EXPECT_NEAR(std::sin(from + delta), std::sin(c.to), 1e-5f);
    }
}

TEST(ObjectiveArrow, TheFirstObjectiveShowsAtOnceAndANewOneTurnsWithinAFifthOfASecond)
{
    sObjectiveView view;
    cComponent3dArrow arrow;
    arrow.setNextPos(vec3(0, 0, 10));
    arrow.update(view, 0.016f, false);
    EXPECT_FALSE(arrow.isTurning());
    EXPECT_FLOAT_EQ(arrow.getShownAngle(), 0.0f);

    arrow.setNextPos(vec3(10, 0, 0));
    arrow.update(view, 0.05f, false);
    EXPECT_TRUE(arrow.isTurning());
    EXPECT_FLOAT_EQ(arrow.getShownAngle(), 0.0f) << "the start of the turn stays put";
    // With the first step of 0.05 these three make 0.2 seconds, the whole length of the turn.
    for (int i = 0; i < 3; ++i)
        arrow.update(view, 0.05f, false);
    EXPECT_FALSE(arrow.isTurning());
    EXPECT_FLOAT_EQ(arrow.getShownAngle(), std::atan2(10.0f, 0.0f));
}

TEST(ObjectiveArrow, SnapsWhenImmediateAndHoldsStillOverAnObjectiveStraightAbove)
{
    sObjectiveView view;
    // The angle is atan2 of the x and z offsets from the vehicle, so the second objective, at
    // offset (-10, 0, 0), gives minus a quarter turn.
    view.vehiclePosition = vec3(5, 0, 5);
    cComponent3dArrow arrow;
    arrow.setNextPos(vec3(5, 0, 15));
    arrow.update(view, 0.016f, true);
    arrow.setNextPos(vec3(-5, 0, 5));
    arrow.update(view, 0.016f, true);
    EXPECT_FALSE(arrow.isTurning());
    EXPECT_FLOAT_EQ(arrow.getShownAngle(), std::atan2(-10.0f, 0.0f));

    // Both horizontal offsets are zero here, so there is no heading to turn to; taking atan2(0, 0)
    // would swing the arrow to 0.
    arrow.setNextPos(vec3(5, 30, 5));
    arrow.update(view, 0.016f, false);
    EXPECT_FALSE(arrow.isTurning());
    EXPECT_FLOAT_EQ(arrow.getShownAngle(), std::atan2(-10.0f, 0.0f));
}
