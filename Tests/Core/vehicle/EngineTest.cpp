// The car engine on its own and against a vehicle's wheels: torque curves, revs, and the torque and
// inertia it hands the driven wheels.

#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/cCarEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace Tovk;

/// A vehicle of two driven wheels (drive ratios 1 and 0.5) and one free wheel, with no chassis: the
/// engine reads only the wheels and the pedals.
class CarEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order fixes the indices the tests use: wheel 0 takes the full share, wheel 1 half,
        // and wheel 2 is the undriven one.
        for (const float ratio : {1.0f, 0.5f, 0.0f})
        {
            WheelConstructionInfo info;
            info.driveRatio = ratio;
            mVehicle.mWheels.emplace_back(new BulletWheel(info, nullptr, nullptr));
        }
        // Idle 1000 rpm, maximum 7000 rpm, friction 20 and inertia 0.25; the expected values below
        // are worked from these numbers.
        mEngine.setParams(&mVehicle, 1000.0f, 7000.0f, 20.0f, 0.25f);
        // update() would otherwise be free to change gear, and the expected torques hold only for
        // the gear each test sets.
        mEngine.setAutoTransmissionEnabled(false);
    }

    // Sets the undriven wheel too. The contact flag decides whether engine torque reaches the
    // driven wheels or friction alone.
    void spinWheels(float spin, bool inContact)
    {
        for (auto& wheel : mVehicle.mWheels)
        {
            wheel->mSpin = spin;
            wheel->mRaycastInfo.isInContact = inContact;
        }
    }

    // Declared before the engine, which is given its address in SetUp, so it is destroyed after
    // the engine.
    BulletVehicle mVehicle{nullptr};
    cCarEngine mEngine;
};

TEST(CarEngineTorque, TableIsLinearBetweenPointsAndFlatBeyondThem)
{
    cCarEngine engine;
    EXPECT_EQ(engine.lookupTorque(3000.0f), 0.0f); // no table, no torque
    engine.addTorqueTableElem(1000.0f, 100.0f);
    engine.addTorqueTableElem(3000.0f, 300.0f);
    engine.addTorqueTableElem(3000.0f, 200.0f); // two points at one rpm: a step
    engine.addTorqueTableElem(5000.0f, 100.0f);
    // Between points the torque is interpolated: 1500 rpm is a quarter of the way from 1000 to
    // 3000, so 100 + 0.25 × 200 = 150. 2999 rpm still heads for the first point at 3000, and 4000
    // rpm starts from the second: halfway from 200 to 100.
    const struct
    {
        float rpm;
        float torque;
    } cases[] = {{0.0f, 100.0f},    {1000.0f, 100.0f}, {1500.0f, 150.0f}, {2999.0f, 299.9f},
                 {4000.0f, 150.0f}, {5000.0f, 100.0f}, {9000.0f, 100.0f}, {-50.0f, 100.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(engine.lookupTorque(c.rpm), c.torque, 1e-3f) << c.rpm;
    // The segment between the two points at 3000 rpm has no width, so interpolating across it
    // would divide by zero. Which of the two torques comes back is left open.
    EXPECT_TRUE(std::isfinite(engine.lookupTorque(3000.0f)));
}

TEST(CarEngineTorque, AnalyticCurvePeaksAt4000AndFadesPastMaxRpm)
{
    cCarEngine engine;
    // Low enough that the fade begins at 5000 rpm, within the falling part of the curve: 5100 rpm
    // keeps 1 − 0.006 × 100 = 0.4 of its torque.
    engine.mMaxRpm = 5000.0f;
    const struct
    {
        float rpm;
        float torque;
    } cases[] = {
        {-1.0f, 0.0f},
        {0.0f, 0.0f},      // 664 × (1 − 1)
        {2000.0f, 498.0f}, // 664 × (1 − 0.25)
        {4000.0f, 664.0f},
        {4500.0f, 664.0f - 0.000058556703f * 250000.0f}, // 649.36
        {5100.0f, (664.0f - 0.000058556703f * 1210000.0f) * (1.0f - 0.006f * 100.0f)},
        {9000.0f, 0.0f}, // floored
    };
    // At 9000 rpm the curve (about −800) and the fade factor (−23) are both negative, so their
    // product would be a large positive torque. A floor on the product alone would not give the 0
    // expected here.
    for (const auto& c : cases)
    {
        // lookupTorque2() takes no argument and reads the engine's current revs.
        engine.mRpm = c.rpm;
        EXPECT_NEAR(engine.lookupTorque2(), c.torque, 0.01f) << c.rpm;
    }
    EXPECT_FLOAT_EQ(sqr(-3.0f), 9.0f);
}

TEST(CarEngineTorque, CurrentTorqueGoesThroughGearFinalDriveAndEfficiency)
{
    cCarEngine engine;
    // A single point makes the torque 100 at whatever revs the engine has.
    engine.addTorqueTableElem(0.0f, 100.0f);
    EXPECT_EQ(engine.getCurrentTorque(), 0.0f); // neutral
    engine.setCurrentGear(1);
    // 100 × 2.3 × 3.6 × 0.86 = 712.08; reverse below has the ratio −1.2, so its torque is
    // negative, −371.52.
    EXPECT_NEAR(engine.getCurrentTorque(), 100.0f * 2.3f * 3.6f * 0.86f, 1e-3f);
    engine.setCurrentGear(-1);
    EXPECT_NEAR(engine.getCurrentTorque(), 100.0f * -1.2f * 3.6f * 0.86f, 1e-3f);
    engine.tune_SetTorqueMul(2.0f);
    EXPECT_FLOAT_EQ(engine.tune_GetTorqueMul(), 2.0f);
    engine.setDefaults();
    EXPECT_FLOAT_EQ(engine.tune_GetTorqueMul(), 1.0f);
}

TEST(CarEngineGears, GearUpReachesTheGearCountAndGearDownStopsAtNeutral)
{
    cCarEngine engine;
    for (int i = 0; i < 10; ++i)
        engine.gearUp();
    EXPECT_EQ(engine.getCurrentGear(), 5);
    for (int i = 0; i < 10; ++i)
        engine.gearDown();
    EXPECT_EQ(engine.getCurrentGear(), 0);
    // Stepping down stops at neutral, so reverse has to be set directly; a further step down from
    // there changes nothing.
    engine.SetCurrentGear(-1);
    engine.gearDown();
    EXPECT_EQ(engine.getCurrentGear(), -1);
}

TEST(CarEngineGears, GearboxKeepsAtMostTheTableOfRatios)
{
    cCarEngine engine;
    // The list is indexed by gear, with neutral at 0. It ends at gear 2, so gear 3 keeps the
    // engine's default ratio of 1.6 although the count is 3.
    engine.setGearboxParams({0.0f, 4.0f, 3.0f}, 4.1f, -3.0f, 3);
    EXPECT_FLOAT_EQ(engine.mGearRatios[1], 4.0f);
    EXPECT_FLOAT_EQ(engine.mGearRatios[2], 3.0f);
    EXPECT_FLOAT_EQ(engine.mGearRatios[3], 1.6f);
    EXPECT_FLOAT_EQ(engine.mFinalDrive, 4.1f);
    EXPECT_FLOAT_EQ(engine.gearRatio(-1), -3.0f);
    EXPECT_EQ(engine.mGearCount, 3);

    // Every entry is 1, so a ratio of 0 for gear 7 below shows that it was not taken from this
    // list.
    std::vector<float> many(12, 1.0f);
    engine.setGearboxParams(many, 3.0f, -2.0f, 12);
    EXPECT_FLOAT_EQ(engine.mGearRatios[cCarEngine::kTopGear], 1.0f);
    for (int i = 0; i < 20; ++i)
        engine.gearUp();
    EXPECT_EQ(engine.getCurrentGear(), cCarEngine::kTopGear);
    EXPECT_EQ(engine.gearRatio(7), 0.0f);
    EXPECT_EQ(engine.gearRatio(-2), 0.0f);
}

TEST_F(CarEngine, StoppedEngineHasNoRevs)
{
    mEngine.mRpm = 3000.0f;
    mEngine.mSpin = 300.0f;
    mEngine.setRunning(false);
    EXPECT_FALSE(mEngine.isRunning());
    // Full throttle, to show that the pedal does not bring a stopped engine's revs back.
    mEngine.update(0.01f, 1.0f);
    EXPECT_EQ(mEngine.mRpm, 0.0f);
    EXPECT_EQ(mEngine.mSpin, 0.0f);
}

TEST_F(CarEngine, InNeutralTheEngineRevsFreely)
{
    mEngine.addTorqueTableElem(0.0f, 120.0f);
    mEngine.mSpin = 200.0f;
    mEngine.mRpm = 200.0f * cCarEngine::kRpmPerRadPerSecond;
    mEngine.update(0.01f, 0.5f);
    // (120 × 0.5 − 20) / 0.25 × 0.01 = 1.6 rad/s more.
    EXPECT_NEAR(mEngine.mSpin, 201.6f, 1e-3f);
    EXPECT_NEAR(mEngine.mRpm, 201.6f * 9.549579f, 0.05f);
    for (auto& wheel : mVehicle.mWheels)
        EXPECT_EQ(wheel->mPendingDriveTorque, 0.0f);
}

TEST_F(CarEngine, InGearDrivenWheelsGetTorqueAndInertiaByTheirShare)
{
    mEngine.addTorqueTableElem(0.0f, 200.0f);
    mEngine.mRpm = 3000.0f;
    mEngine.setCurrentGear(2); // ratio 1.9
    spinWheels(10.0f, true);
    mEngine.update(0.01f, 1.0f);
    const float g = 1.9f;
    const float net = 200.0f - 20.0f;
    for (const float share : {1.0f, 0.5f})
    {
        const BulletWheel& wheel = *mVehicle.mWheels[share == 1.0f ? 0 : 1];
        // The inertia grows with the square of the gear ratio: 1.9² × 0.25 = 0.9025 for the full
        // share.
        EXPECT_FLOAT_EQ(wheel.mDrivetrainInertia, g * g * 0.25f * share);
        // Friction counts twice, once inside net and once scaled by wheel spin: 1.9 × 180 − 20 ×
        // 1.9 × 10 = −38 for wheel 0 and −19 for wheel 1. The final drive enters the engine's spin
        // but not this torque.
        EXPECT_FLOAT_EQ(wheel.mPendingDriveTorque, share * (g * net - 20.0f * g * 10.0f));
    }
    EXPECT_EQ(mVehicle.mWheels[2]->mPendingDriveTorque, 0.0f); // not driven
    EXPECT_EQ(mVehicle.mWheels[2]->mDrivetrainInertia, 0.0f);
    // The engine turns with the driven wheels' mean spin through the gear and the final drive.
    EXPECT_FLOAT_EQ(mEngine.mSpin, g * 10.0f * 3.6f);

    // In the air only the engine's friction reaches the wheels.
    spinWheels(10.0f, false);
    mEngine.update(0.01f, 1.0f);
    // −190, with nothing left of the −19 from the first update: each update replaces the pending
    // torque instead of adding to it.
    EXPECT_FLOAT_EQ(mVehicle.mWheels[1]->mPendingDriveTorque, -20.0f * g * 0.5f * 10.0f);
}

TEST_F(CarEngine, WithoutATorqueTableRevsStillFollowTheWheels)
{
    mEngine.setCurrentGear(1);
    spinWheels(20.0f, true);
    mEngine.update(0.01f, 1.0f);
    EXPECT_FLOAT_EQ(mEngine.mSpin, 2.3f * 20.0f * 3.6f);
    // With no table the engine torque is 0, so net is just −20: −46 − 920 = −966.
    EXPECT_FLOAT_EQ(mVehicle.mWheels[0]->mPendingDriveTorque, 2.3f * -20.0f - 20.0f * 2.3f * 20.0f);
}

TEST_F(CarEngine, RevsStayBetweenIdleAndMaxWhateverTheWheels)
{
    mEngine.setCurrentGear(1);
    // Standing, backward, slow and too fast wheels, then a huge spin of about 3.4e28 that stays
    // finite when multiplied by the ratios.
    const float spins[] = {0.0f, -50.0f, 5.0f, 150.0f, 200.0f, std::numeric_limits<float>::max() / 1e10f};
    for (const float spin : spins)
    {
        spinWheels(spin, true);
        mEngine.update(0.01f, 1.0f);
        EXPECT_GE(mEngine.mRpm, 1000.0f) << spin;
        EXPECT_LE(mEngine.mRpm, 7000.0f) << spin;
    }
    spinWheels(10.0f, true); // 2.3 × 10 × 3.6 × 9.549579 = 790.7 rpm, under idle
    mEngine.update(0.01f, 1.0f);
    EXPECT_EQ(mEngine.mRpm, 1000.0f);
    spinWheels(100.0f, true); // 7907 rpm, over max
    mEngine.update(0.01f, 1.0f);
    EXPECT_EQ(mEngine.mRpm, 7000.0f);
    EXPECT_FLOAT_EQ(mEngine.mSpin, 2.3f * 100.0f * 3.6f); // the spin itself is not clamped
}

} // namespace
