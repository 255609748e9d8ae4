// The automatic gearbox: direction changes at low speed, shifts by the wheel torque the
// neighbouring gears would give, and the 1.5 s hold after every shift.

#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/cCarEngine.h"

#include <gtest/gtest.h>

namespace
{

using namespace Tovk;

constexpr float kStep = 0.01f;

/// Two driven wheels of radius 0.3 and no chassis; the box reads their spin and the pedals.
/// Gear ratios 0, 2.3, 1.9, 1.6, 1.3, 1.0, 0.8 and final drive 3.6 (the engine's own table).
class CarGearbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i)
        {
            WheelConstructionInfo info;
            mVehicle.mWheels.emplace_back(new BulletWheel(info, nullptr, nullptr));
        }
        mEngine.setParams(&mVehicle, 800.0f, 7000.0f, 1.0f, 0.2f);
    }

    void wheelSpin(float spin)
    {
        for (auto& wheel : mVehicle.mWheels)
        {
            wheel->mSpin = spin;
            wheel->mRaycastInfo.isInContact = true;
        }
    }
    void pedals(float throttle, float brake)
    {
        mVehicle.setThrottle(throttle);
        mVehicle.setBrake(brake);
    }
    void update() { mEngine.update(kStep, mVehicle.getThrottle()); }

    /// Torque falling with the revs, so that a higher gear pays at high revs.
    void fallingTorque()
    {
        mEngine.addTorqueTableElem(1000.0f, 200.0f);
        mEngine.addTorqueTableElem(7000.0f, 20.0f);
    }
    /// Torque rising with the revs, so that a lower gear pays whenever its revs allow.
    void risingTorque()
    {
        mEngine.addTorqueTableElem(1000.0f, 50.0f);
        mEngine.addTorqueTableElem(9000.0f, 300.0f);
    }

    BulletVehicle mVehicle{nullptr};
    cCarEngine mEngine;
};

TEST_F(CarGearbox, AtAStandstillTheBrakeSelectsReverseAndTheThrottleForwardAgain)
{
    fallingTorque();
    wheelSpin(0.0f);
    pedals(0.0f, 1.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), cCarEngine::kReverseGear);
    pedals(1.0f, 0.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), cCarEngine::kNeutralGear);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 1);

    // Not while rolling forward at speed (3 m/s on the wheels), and never when reverse is barred.
    wheelSpin(10.0f);
    pedals(0.0f, 1.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 1);
    wheelSpin(0.0f);
    mEngine.mReverseAllowed = false;
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), cCarEngine::kNeutralGear); // braking in first at a crawl
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), cCarEngine::kNeutralGear);
}

TEST_F(CarGearbox, LightPedalsAndManualBoxLeaveTheGearAlone)
{
    fallingTorque();
    wheelSpin(0.0f);
    pedals(0.05f, 0.0f); // within the 0.1 dead band
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), cCarEngine::kNeutralGear);
    mEngine.setAutoTransmissionEnabled(false);
    pedals(1.0f, 0.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), cCarEngine::kNeutralGear);
}

TEST_F(CarGearbox, ShiftsUpWhenTheNextGearPullsHarder)
{
    fallingTorque();
    mEngine.setCurrentGear(1);
    pedals(1.0f, 0.0f);
    // Wheels at 20 rad/s: first at 1581 rpm gives 2.3 × 182.6 = 420, second at 1306 rpm only
    // 1.9 × 190.8 = 363. At 80 rad/s: first at 6326 rpm gives 2.3 × 40.2 = 92.5, second 1.9 × 72.8 = 138.
    wheelSpin(20.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 1);
    wheelSpin(80.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 2);
    EXPECT_FLOAT_EQ(mEngine.mUpShiftHold, cCarEngine::kShiftHold - kStep);
    EXPECT_FLOAT_EQ(mEngine.mDownShiftHold, cCarEngine::kShiftHold - kStep);

    // Without throttle there is no up-shift, however the torques compare.
    mEngine.setCurrentGear(1);
    mEngine.mUpShiftHold = 0.0f;
    pedals(0.0f, 0.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 1);
}

TEST_F(CarGearbox, AfterAShiftTheNextUpShiftWaitsOneAndAHalfSeconds)
{
    fallingTorque();
    mEngine.setCurrentGear(1);
    pedals(1.0f, 0.0f);
    wheelSpin(80.0f); // second and third both pull harder than the gear below at these revs
    int steps = 0;
    update();
    ASSERT_EQ(mEngine.getCurrentGear(), 2);
    while (mEngine.getCurrentGear() == 2 && steps < 1000)
    {
        update();
        ++steps;
    }
    EXPECT_EQ(mEngine.getCurrentGear(), 3);
    EXPECT_EQ(steps, 150); // 1.5 s of 0.01 s steps
}

TEST_F(CarGearbox, NeverShiftsPastTheLastGearOfTheCount)
{
    fallingTorque();
    mEngine.setCurrentGear(1);
    pedals(1.0f, 0.0f);
    // At 101 rad/s each gear up to fourth pulls harder than the one below (first is at its 7000 rpm
    // limit, the others under it); fourth is the last the count of 5 allows the box.
    wheelSpin(101.0f);
    for (int i = 0; i < 2000; ++i)
        update();
    EXPECT_EQ(mEngine.getCurrentGear(), mEngine.mGearCount - 1);
    mEngine.gearUp(); // by hand the count itself is allowed
    EXPECT_EQ(mEngine.getCurrentGear(), mEngine.mGearCount);
}

TEST_F(CarGearbox, DownShiftsOnlyWhereTheLowerGearsRevsStayUnder8000)
{
    risingTorque();
    mEngine.mGearCount = 3; // gear 2 is the top, so only down-shifts are in play
    pedals(1.0f, 0.0f);
    // {wheel spin, gear after one update in second}: first gear's revs are 79.07 × spin.
    const struct
    {
        float spin;
        int gear;
    } cases[] = {
        {100.0f, 1}, // 7907 rpm: 2.3 × 265.8 beats 1.9 × 222.9
        {102.0f, 2}, // 8065 rpm: counts as no torque
    };
    for (const auto& c : cases)
    {
        mEngine.setCurrentGear(2);
        mEngine.mDownShiftHold = 0.0f;
        wheelSpin(c.spin);
        update();
        EXPECT_EQ(mEngine.getCurrentGear(), c.gear) << c.spin;
    }
}

TEST_F(CarGearbox, WithinTheHoldOnlyBackwardSpinningWheelsShiftDown)
{
    risingTorque();
    mEngine.mGearCount = 4;
    pedals(1.0f, 0.0f);
    mEngine.setCurrentGear(3);
    mEngine.mDownShiftHold = 1.0f;
    mEngine.mUpShiftHold = 1.0f;
    wheelSpin(90.0f); // second would pull harder, but the hold runs
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 3);
    wheelSpin(-1.0f);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 2);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 1);
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 1); // never below first this way
}

TEST_F(CarGearbox, BrakingInFirstAtACrawlFallsToNeutral)
{
    fallingTorque();
    mEngine.mReverseAllowed = false;
    mEngine.setCurrentGear(1);
    pedals(0.2f, 0.5f);
    wheelSpin(10.0f); // 3 m/s
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), 1);
    wheelSpin(4.0f); // 1.2 m/s
    update();
    EXPECT_EQ(mEngine.getCurrentGear(), cCarEngine::kNeutralGear);
}

} // namespace
