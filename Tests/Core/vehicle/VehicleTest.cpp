// The vehicle model over real physics, with definitions read through the real file manager: what a
// definition builds, the tyre friction and pedal rules, and a car that settles on its springs, pulls
// away through its gears, turns, brakes to a stop and reverses, and crosses bumpy ground.

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeCompound.h"
#include "Core/physics/BulletShapeHeightField.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/cCarEngine.h"
#include "Support/GameFolders.h"
#include "Support/JavaVm.h"
#include "VehicleTestHelpers.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace Tovk;
using testsupport::JavaVm;
using testsupport::LocalRef;
using vehicletest::finite;

// Both the world and the vehicle are advanced by this amount in step(), and expected impulses are
// worked out from it, such as 250 N × 0.01 s = 2.5 N s.
constexpr float kStep = 0.01f; // s, the game world's fixed step
// The bit 16 is part of both chassis masks checked further down, 0x201B for a normal car and 17
// for a ghost, so the two kinds both keep the ground in their filter.
constexpr short kGroundGroup = 16;
// All bits are set, so the ground itself refuses no collision group.
constexpr short kGroundMask = -1;

// The test car: 1200 kg, four wheels on springs of stiffness 25 (so each wheel of four carries a
// quarter of the weight at a compression of g / (4 × 25) = 0.0981 m), rear-wheel drive.
constexpr float kMass = 1200.0f;
// This value and the three after it repeat numbers from kCarXml. The expected ride height is
// computed from them, so a change in the definition has to be made here too.
constexpr float kRestLength = 0.35f;
constexpr float kRadius = 0.35f;
constexpr float kConnectionY = -0.3f;
constexpr float kStiffness = 25.0f;

// The order of the wheels matters, because tests pick them by index: 0 and 1 are the steered,
// undriven front pair at z = 1.3, and 2 and 3 are the driven rear pair. The first RATIO is the 0
// of neutral, which leaves five forward gears.
const char* const kCarXml = R"(<?xml version="1.0"?>
<VEHICLE>
  <CHASSIS>
    <SHAPE type="Box" mass="1200"><SIZE x="1.8" y="0.6" z="4.0"/></SHAPE>
  </CHASSIS>
  <WHEELS>
    <WHEEL><CONNECTIONPOINT x="-0.8" y="-0.3" z="1.3"/><SUSPENSION_RESTLENGTH value="0.35"/>
      <SUSPENSIONTRAVEL value="0.25"/><STIFFNESS value="25"/><DAMPINGCOMPRESSION value="3"/>
      <DAMPINGRELAXATION value="4"/><STEERED value="1"/><DRIVERATIO value="0"/><RADIUS value="0.35"/></WHEEL>
    <WHEEL><CONNECTIONPOINT x="0.8" y="-0.3" z="1.3"/><SUSPENSION_RESTLENGTH value="0.35"/>
      <SUSPENSIONTRAVEL value="0.25"/><STIFFNESS value="25"/><DAMPINGCOMPRESSION value="3"/>
      <DAMPINGRELAXATION value="4"/><STEERED value="1"/><DRIVERATIO value="0"/><RADIUS value="0.35"/></WHEEL>
    <WHEEL><CONNECTIONPOINT x="-0.8" y="-0.3" z="-1.3"/><SUSPENSION_RESTLENGTH value="0.35"/>
      <SUSPENSIONTRAVEL value="0.25"/><STIFFNESS value="25"/><DAMPINGCOMPRESSION value="3"/>
      <DAMPINGRELAXATION value="4"/><DRIVERATIO value="1"/><RADIUS value="0.35"/></WHEEL>
    <WHEEL><CONNECTIONPOINT x="0.8" y="-0.3" z="-1.3"/><SUSPENSION_RESTLENGTH value="0.35"/>
      <SUSPENSIONTRAVEL value="0.25"/><STIFFNESS value="25"/><DAMPINGCOMPRESSION value="3"/>
      <DAMPINGRELAXATION value="4"/><DRIVERATIO value="1"/><RADIUS value="0.35"/></WHEEL>
  </WHEELS>
  <FRICTION side="1.0" forward="1.0" air="0.5" rolling="0.01" brakeforce="3">
  </FRICTION>
  <ENGINE idleRpm="900" maxRpm="7000" friction="1" mass="0.2">
    <TORQUETABLE>
      <ELEM rpm="1000" torque="195"/><ELEM rpm="3000" torque="325"/><ELEM rpm="4500" torque="312"/>
      <ELEM rpm="6000" torque="156"/><ELEM rpm="7000" torque="52"/>
    </TORQUETABLE>
    <GEARBOX diffratio="3.6" revratio="-2.0" effectiveness="0.9">
      <RATIO value="0"/><RATIO value="3.0"/><RATIO value="2.4"/><RATIO value="1.9"/><RATIO value="1.5"/>
      <RATIO value="1.2"/>
    </GEARBOX>
  </ENGINE>
</VEHICLE>
)";

/// Data files in a temporary asset folder, read through the real file manager and Java VM, and a
/// physics world as the game world makes it.
class CarVehicle : public ::testing::Test
{
protected:
    // The folders come first, since mRoot is taken from them and the definition is written below
    // it. No vehicle or ground is made here, so a test can write its own definition and choose its
    // ground.
    void SetUp() override
    {
        mFolders = std::make_unique<testsupport::GameFolders>("vehicle-drive");
        mRoot = mFolders->root();
        fs::create_directories(mRoot / "data/vehicles");
        writeDefinition("car.xml", kCarXml);
        mWorld.init(vec3(0.0f, -9.81f, 0.0f), 10, false, false);
    }
    // Users go before what they use: the vehicle holds a pointer to mWorld, and the ground body
    // refers to mGroundShape. Both bodies must be gone before the world is destroyed, and the
    // folders stay until nothing is left to read from them.
    void TearDown() override
    {
        mVehicle.reset();
        mGround.reset();
        mGroundShape.reset();
        mWorld.destroy();
        mFolders.reset();
    }

    void writeDefinition(const std::string& name, const std::string& xml)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before a load reads it. Writing an existing name replaces its
        // content.
        std::ofstream(mRoot / "data/vehicles" / name) << xml;
    }

    void addFlatGround()
    {
        auto box = std::make_unique<BulletShapePlane>();
        // The first three numbers are the plane's normal, here straight up, which puts the surface
        // at y = 0 through the origin.
        float size[4] = {0.0f, 1.0f, 0.0f, 0.0f};
        box->init(btTransform::getIdentity(), size, 0.0f);
        // The fixture keeps the shape because the body refers to it for as long as it lives.
        mGroundShape = std::move(box);
        btTransform at = btTransform::getIdentity();
        mGround.reset(mWorld.createRigidBody(mGroundShape.get(), at, kGroundGroup, kGroundMask));
    }

    // Nothing is asserted here, since some tests load definitions that must fail. The name is
    // relative to the data folder, so it carries the "vehicles/" that writeDefinition adds by
    // itself.
    void load(const char* name, const btVector3& at = btVector3(0.0f, 1.2f, 0.0f))
    {
        btTransform transform = btTransform::getIdentity();
        transform.setOrigin(at);
        // The assignment destroys an earlier vehicle before create() builds the new one, so tests
        // that load in a loop do not drop a car onto the previous one.
        mVehicle = std::make_unique<BulletVehicle>(&mWorld);
        mVehicle->create(name, transform);
    }

    // At the default height the hard points are 1.2 − 0.3 = 0.9 m up and the suspension ray is
    // 0.35 + 0.35 = 0.7 m long, so the car falls 0.2 m before its wheels touch flat ground. The
    // function has to return void, as the ASSERT macros leave it with a plain return.
    void makeCar(const btVector3& at = btVector3(0.0f, 1.2f, 0.0f))
    {
        load("vehicles/car.xml", at);
        ASSERT_NE(mVehicle->getChassis(), nullptr);
        ASSERT_EQ(mVehicle->mWheels.size(), 4u);
        ASSERT_NE(mVehicle->mEngine, nullptr);
    }

    /// One fixed step of the game world's physics task: the world, then the vehicle.
    void step()
    {
        // The order matters: update() leaves the tyre forces on the chassis body, and the next
        // world step integrates them. Bullet clears the forces at the end of a step, so they have
        // to be applied after one and before the next.
        mWorld.step(kStep, 1);
        mVehicle->update(kStep);
        mTime += kStep;
    }
    void run(float seconds)
    {
        // The end is relative to the time already run, so calls add up: run(2) then run(3) stops
        // near 5 s. Since mTime is a sum of floats, rounding can make the count differ by a step
        // from seconds / kStep.
        for (float end = mTime + seconds; mTime < end;)
            step();
    }

    btVector3 position() const { return mVehicle->getMatrixNow().getOrigin(); }
    // Column 2 of the basis is the chassis z axis in world space, the direction in which the front
    // wheels lie.
    btVector3 forward() const { return mVehicle->getMatrixNow().getBasis().getColumn(2); }

    // Declared first, the logger is constructed before the other members and destroyed after them.
    cLogger mLogger;
    std::unique_ptr<testsupport::GameFolders> mFolders;
    fs::path mRoot;
    PhysicsWorld mWorld;
    std::unique_ptr<BulletShape> mGroundShape;
    std::unique_ptr<BulletRigidBody> mGround;
    std::unique_ptr<BulletVehicle> mVehicle;
    // Simulated seconds since the test began. Loading another car does not set it back.
    float mTime = 0.0f;
};

// What is left out matters: the stiffness falls back to 25 and the drive ratio to 1, so the wheel
// is sprung and driven. There is no ENGINE element, and air drag is 0 so that it adds nothing to
// the measured tyre forces.
const char* const kOneWheelXml = R"(<VEHICLE>
  <CHASSIS><SHAPE type="box" mass="100"><SIZE x="1" y="0.2" z="1"/></SHAPE></CHASSIS>
  <WHEELS><WHEEL><CONNECTIONPOINT x="0" y="0" z="0"/><SUSPENSION_RESTLENGTH value="0.5"/>
    <SUSPENSIONTRAVEL value="0.3"/><RADIUS value="0.3"/></WHEEL></WHEELS>
  <FRICTION side="4" forward="4" air="0"/>
</VEHICLE>)";

/// Height of the bumpy test ground at a sample point (m).
float bumpHeight(float x, float z)
{
    // The two waves reach 0.12 + 0.08 = 0.20 m at most, up or down, and the height at the origin
    // is 0.
    return 0.12f * std::sin(0.9f * x) * std::sin(0.7f * z) + 0.08f * std::sin(2.3f * x + 1.1f * z);
}

TEST_F(CarVehicle, SettlesOnItsSprings)
{
    addFlatGround();
    makeCar();
    run(3.0f);
    EXPECT_EQ(mVehicle->getWheelsOnGround(), 4);
    // Each wheel carries a quarter of the weight: m g / 4 = m × stiffness × compression.
    const float compression = 9.81f / (4.0f * kStiffness);
    // In numbers: 0.35 + 0.35 − 0.0981 + 0.3 = 0.902 m. The connection point lies below the
    // chassis centre, so subtracting its negative y raises the centre.
    EXPECT_NEAR(position().y(), kRadius + kRestLength - compression - kConnectionY, 0.01f);
    const float settled = position().y();
    // A further second tells a car at rest from one that merely passes through the right height
    // while bouncing.
    run(1.0f);
    EXPECT_NEAR(position().y(), settled, 0.001f);
    // The chassis up axis may lean by less than about 0.8°, as the cosine of that angle is 0.9999.
    EXPECT_GT(mVehicle->getMatrixNow().getBasis().getColumn(1).y(), 0.9999f);
    EXPECT_LT(mVehicle->getVehicleSpeedXZ(), 0.01f);
    EXPECT_EQ(mVehicle->getCurrentGear(), cCarEngine::kNeutralGear);
}

TEST_F(CarVehicle, PullsAwayThroughItsGearsWithTheShiftsHeldApart)
{
    addFlatGround();
    makeCar();
    // The car settles first, so that the drop does not disturb the start.
    run(2.0f);
    mVehicle->setThrottle(1.0f);
    std::vector<float> upShifts;
    int gear = mVehicle->getCurrentGear();
    float slowest = 0.0f;
    // Two seconds have passed already, which leaves 30 s of full throttle.
    while (mTime < 32.0f)
    {
        step();
        const int now = mVehicle->getCurrentGear();
        // The change from neutral into first is left out by gear >= 1. What gets timed are shifts
        // between forward gears, such as 1 to 2.
        if (now > gear && gear >= 1)
            upShifts.push_back(mTime);
        gear = now;
        const float rpm = mVehicle->mEngine->mRpm;
        // The limits are idleRpm and maxRpm of the definition. They are checked after each step,
        // so an overshoot during a shift is caught as well.
        ASSERT_GE(rpm, 900.0f);
        ASSERT_LE(rpm, 7000.0f);
        // Starting from 0, this keeps the most negative speed seen, which later shows that the car
        // did not roll backwards while pulling away.
        slowest = std::min(slowest, mVehicle->getSignedVehicleSpeed());
    }
    // Three shifts, from first up to fourth, give the loop below at least two intervals to
    // compare.
    ASSERT_GE(upShifts.size(), 3u) << "gear " << gear;
    // Shifts are noticed at whole steps and mTime carries rounding, so half a step is allowed
    // below the hold time.
    for (size_t i = 1; i < upShifts.size(); ++i)
        EXPECT_GE(upShifts[i] - upShifts[i - 1], cCarEngine::kShiftHold - kStep / 2) << "shift " << i;
    EXPECT_GE(gear, 4);
    EXPECT_GT(mVehicle->getSignedVehicleSpeed(), 25.0f);
    EXPECT_GT(slowest, -0.1f);
    EXPECT_GT(position().z(), 500.0f);
    EXPECT_LT(std::fabs(forward().x()), 0.02f); // straight ahead along z
    EXPECT_LT(std::fabs(position().x()), 0.02f * position().z());
}

TEST_F(CarVehicle, TurnsTowardsTheSteeredSide)
{
    addFlatGround();
    makeCar();
    run(2.0f);
    mVehicle->setThrottle(0.4f);
    run(3.0f);
    ASSERT_GT(mVehicle->getSignedVehicleSpeed(), 5.0f);
    mVehicle->setSteerAngle(0.25f);
    // With no factor in the definition other than STEERED 1, the angle reads back as it was set.
    EXPECT_FLOAT_EQ(mVehicle->getSteerAngle(), 0.25f);
    EXPECT_FLOAT_EQ(mVehicle->mWheels[2]->mSteerAngle, 0.0f); // the rear wheels do not steer
    run(3.0f);
    // Steering by a positive angle turns the front wheels towards +x, and the car follows them.
    EXPECT_GT(forward().x(), 0.5f);
    // A positive turn about y carries the z axis towards +x, so the yaw rate must agree in sign
    // with the heading checked above.
    EXPECT_GT(mVehicle->getChassis()->getAngularVelocity().y(), 0.1f);
    EXPECT_GT(position().x(), 3.0f);
    EXPECT_EQ(mVehicle->getWheelsOnGround(), 4);
    // An angle beyond the limit is cut to it and not refused.
    mVehicle->setSteerAngle(2.0f);
    EXPECT_FLOAT_EQ(mVehicle->getSteerAngle(), BulletWheel::kMaxSteerAngle);
}

TEST_F(CarVehicle, BrakesToAStopAndThenReverses)
{
    addFlatGround();
    makeCar();
    run(2.0f);
    mVehicle->setThrottle(1.0f);
    run(6.0f);
    ASSERT_GT(mVehicle->getSignedVehicleSpeed(), 10.0f);
    mVehicle->setThrottle(0.0f);
    mVehicle->setBrake(1.0f);
    const float braking = mTime;
    // The time limit ends the loop if the car does not stop, so a failure shows up in the
    // expectation below and not as a hang.
    while (mVehicle->getSignedVehicleSpeed() > 0.2f && mTime < braking + 10.0f)
        step();
    EXPECT_LT(mTime - braking, 6.0f);
    // The brake pedal stays down after the stop, and that is what makes the box go on into
    // reverse.
    run(5.0f);
    EXPECT_EQ(mVehicle->getCurrentGear(), cCarEngine::kReverseGear);
    // In reverse the brake pedal drives the car backwards.
    EXPECT_LT(mVehicle->getSignedVehicleSpeed(), -2.0f);
    EXPECT_LT(mVehicle->getDrivenWheelAngvel(), 0.0f);

    // ... and the throttle pedal brakes: the undriven front wheels get the full brake torque
    // (280 × brakeforce 3) against their backward spin, before the box returns to neutral.
    mVehicle->setBrake(0.0f);
    mVehicle->setThrottle(1.0f);
    // The sign of the expected torque depends on this: against a negative spin the brake acts with
    // +840.
    ASSERT_LT(mVehicle->mWheels[0]->mSpin, 0.0f);
    // One step is enough and more would spoil the check, because the torque read next is the one
    // set by this very update, which also takes the box out of reverse.
    step();
    EXPECT_FLOAT_EQ(mVehicle->mWheels[0]->mPendingDriveTorque, 840.0f);
    EXPECT_EQ(mVehicle->getCurrentGear(), cCarEngine::kNeutralGear);
}

TEST_F(CarVehicle, CrossesBumpyGroundForAMinute)
{
    constexpr int kSamples = 161; // 160 m square, one sample a metre, centred on the origin
    std::vector<float> heights(kSamples * kSamples);
    float low = 0.0f;
    float high = 0.0f;
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
        {
            const float h = bumpHeight(x - 80.0f, z - 80.0f);
            // Rows run along z and samples within a row along x. The origin is sample (80, 80), at
            // index 80 × 161 + 80 = 12960.
            heights[z * kSamples + x] = h;
            low = std::min(low, h);
            high = std::max(high, h);
        }
    auto field = std::make_unique<BulletShapeHeightField>();
    field->init(btTransform::getIdentity(), nullptr, 0.0f);
    field->setData(heights.data(), kSamples, kSamples, low, high, 1.0f);
    mGroundShape = std::move(field);
    btTransform at = btTransform::getIdentity();
    // Bullet centres a height field on the middle of its height range, so the body is moved by
    // that middle. With a range of −0.20 to 0.18, for example, it would go to y = −0.01.
    at.setOrigin(btVector3(0.0f, (low + high) / 2.0f, 0.0f)); // sample heights are world heights
    mGround.reset(mWorld.createRigidBody(mGroundShape.get(), at, kGroundGroup, kGroundMask));

    // At 1.4 m the wheels hang 1.4 − 0.3 − 0.7 = 0.4 m above height 0 and so clear the highest
    // possible bump of 0.2 m.
    makeCar(btVector3(0.0f, 1.4f, 0.0f));
    for (auto& wheel : mVehicle->mWheels)
        wheel->mSmallBumps = wheel->mLargeDips = true;
    mVehicle->setThrottle(0.35f);
    // A constant steering angle makes the car circle within the 160 m field. With 2.6 m between
    // the axles and no slip, the radius would be about 2.6 / tan 0.12 = 21.6 m.
    mVehicle->setSteerAngle(0.12f);
    int grounded = 0;
    int steps = 0;
    float travelled = 0.0f;
    btVector3 last = position();
    while (mTime < 60.0f)
    {
        step();
        ++steps;
        const btVector3 at = position();
        // A failure ends the test at the first bad step. A value that is not finite would spread
        // through the later steps and hide the time it first appeared.
        ASSERT_TRUE(finite(at)) << "t " << mTime;
        ASSERT_TRUE(finite(mVehicle->getLinearVelocity())) << "t " << mTime;
        ASSERT_TRUE(std::isfinite(mVehicle->mEngine->mRpm)) << "t " << mTime;
        // The field ends 80 m from the origin on each side, so this stops the test 2 m before the
        // car could drive off the edge.
        ASSERT_LT(std::max(std::fabs(at.x()), std::fabs(at.z())), 78.0f) << "left the ground at t " << mTime;
        // The chassis centre stays above the ground by more than half its height.
        ASSERT_GT(at.y(), bumpHeight(at.x(), at.z()) + 0.3f) << "t " << mTime;
        for (const auto& wheel : mVehicle->mWheels)
            ASSERT_TRUE(std::isfinite(wheel->mSpin) && finite(wheel->getMatrix().getOrigin()));
        if (mVehicle->getWheelsOnGround() >= 3)
            ++grounded;
        // The path is summed step by step, since a circling car may end close to where it began.
        travelled += (at - last).length();
        last = at;
    }
    // Wheels may leave the bumps now and then, but at least three must touch in more than eight
    // steps of ten. Multiplying before dividing keeps the integer arithmetic from rounding the
    // share to 0.
    EXPECT_GT(grounded, steps * 8 / 10);
    EXPECT_GT(travelled, 200.0f);
}

TEST_F(CarVehicle, RollingBackAgainstAForwardGearWithThrottleHeldIsBraked)
{
    // A 10° slope rising towards +z, and an engine without power: the car in first rolls back down.
    const float slope = 10.0f * SIMD_RADS_PER_DEG;
    auto plane = std::make_unique<BulletShapePlane>();
    // Tilting the normal towards −z makes the surface rise with z: the height is z × tan 10°, or
    // about 0.18 m for each metre.
    float normal[4] = {0.0f, std::cos(slope), -std::sin(slope), 0.0f};
    plane->init(btTransform::getIdentity(), normal, 0.0f);
    mGroundShape = std::move(plane);
    mGround.reset(
        mWorld.createRigidBody(mGroundShape.get(), btTransform::getIdentity(), kGroundGroup, kGroundMask));
    float rolledBack[2] = {};
    // One value lies on either side of half throttle, where the behaviour changes.
    const float throttles[2] = {0.4f, 0.6f};
    for (int i = 0; i < 2; ++i)
    {
        // Each pass starts with a new car at the same place on the slope, so the two distances can
        // be compared directly.
        makeCar(btVector3(0.0f, 1.3f, 0.0f));
        // Without engine torque, what the two throttle settings can change is the braking and not
        // the pull uphill.
        mVehicle->tuneSetTorqueMul(0.0f);
        EXPECT_FLOAT_EQ(mVehicle->tuneGetTorqueMul(), 0.0f);
        mVehicle->setThrottle(throttles[i]);
        run(4.0f);
        EXPECT_EQ(mVehicle->getCurrentGear(), 1);
        // Rolling back means moving towards −z, so the sign is turned to get a positive distance.
        rolledBack[i] = -position().z();
    }
    EXPECT_GT(rolledBack[0], 5.0f);
    // Above half throttle the brakes hold it: it creeps back a fraction of the way.
    EXPECT_LT(rolledBack[1], rolledBack[0] * 0.5f);
}

TEST_F(CarVehicle, ResetStopsTheCarAndPutsTheEngineInNeutral)
{
    addFlatGround();
    makeCar();
    run(2.0f);
    mVehicle->setThrottle(1.0f);
    mVehicle->setSteerAngle(0.3f);
    run(3.0f);
    // The car has to be in a forward gear and moving, or the checks after the reset would prove
    // nothing.
    ASSERT_GT(mVehicle->getCurrentGear(), 0);
    mVehicle->reset();
    // These comparisons with zero are exact because a reset must leave zero itself, not a small
    // remainder.
    EXPECT_EQ(mVehicle->getVehicleSpeed(), 0.0f);
    EXPECT_EQ(mVehicle->getChassis()->getAngularVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(mVehicle->getCurrentGear(), cCarEngine::kNeutralGear);
    EXPECT_FLOAT_EQ(mVehicle->mEngine->mRpm, 900.0f);
    for (const auto& wheel : mVehicle->mWheels)
    {
        EXPECT_EQ(wheel->mSpin, 0.0f);
        EXPECT_EQ(wheel->mSteerAngle, 0.0f);
        EXPECT_EQ(wheel->mPendingDriveTorque, 0.0f);
        // The result of the last ray is dropped as well, and the suspension goes back to its rest
        // length until the next update casts a new one.
        EXPECT_FALSE(wheel->mRaycastInfo.isInContact);
        EXPECT_FLOAT_EQ(wheel->mRaycastInfo.suspensionLength, kRestLength);
    }
    // The grip is lowered by hand to show that resetExtraSlip() brings it back to full.
    mVehicle->mWheelGrip[3] = 0.2f;
    mVehicle->resetExtraSlip();
    EXPECT_EQ(mVehicle->mWheelGrip[3], 1.0f);
}

TEST_F(CarVehicle, WithoutSideFrictionTheCarSlidesSideways)
{
    addFlatGround();
    for (const float side : {0.0f, 1.0f})
    {
        makeCar();
        // This has to follow makeCar(), as loading the definition sets the side friction to 1.
        mVehicle->mSideFriction = side;
        run(2.0f);
        // The push comes after the car has settled, so all the sideways grip is at work from the
        // start. With friction 1 the 3 m/s must fall below 0.1 within a second, and with 0 almost
        // all of it stays.
        mVehicle->getChassis()->setLinearVelocity(btVector3(3.0f, 0.0f, 0.0f));
        run(1.0f);
        const float sideways = std::fabs(mVehicle->getLinearVelocity().x());
        if (side == 0.0f)
            EXPECT_GT(sideways, 2.9f); // only the air drag slows it
        else
            EXPECT_LT(sideways, 0.1f);
    }
}

TEST_F(CarVehicle, MissingFileIsLoggedAndLeavesAVehicleThatIsSafeToDrive)
{
    ::testing::internal::CaptureStderr();
    load("vehicles/none.xml");
    // This also ends the capture, so output from the calls further down goes to stderr as usual.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("BulletVehicle create error. File not found: vehicles/none.xml"), std::string::npos)
        << log;
    EXPECT_EQ(mVehicle->getChassis(), nullptr);
    EXPECT_TRUE(mVehicle->mWheels.empty());
    EXPECT_EQ(mVehicle->mEngine, nullptr);
    // With no chassis, wheels or engine, each of these calls must do without them, and the getters
    // below must answer zero or false.
    mVehicle->setThrottle(1.0f);
    mVehicle->update(kStep);
    mVehicle->reset();
    mVehicle->setGhostMode(true);
    EXPECT_EQ(mVehicle->getCurrentGear(), 0);
    EXPECT_FALSE(mVehicle->engineRunning());
    EXPECT_EQ(mVehicle->getVehicleSpeed(), 0.0f);
    EXPECT_EQ(mVehicle->getSize(), btVector3(0, 0, 0));
}

TEST_F(CarVehicle, DefinitionWithoutValuesTakesTheDefaults)
{
    // The type is spelt "BOX" here, "Box" in the car and "box" in the one-wheel definition, and
    // each of them must build a box.
    writeDefinition("bare.xml", R"(<VEHICLE><CHASSIS><SHAPE type="BOX" mass="100"/></CHASSIS>
      <WHEELS><WHEEL/></WHEELS><FRICTION forward="2"/>
      <ENGINE><GEARBOX><RATIO value="0"/><RATIO value="2.5"/><RATIO value="1.5"/></GEARBOX></ENGINE></VEHICLE>)");
    load("vehicles/bare.xml");
    ASSERT_NE(mVehicle->getChassis(), nullptr);
    btRigidBody* body = mVehicle->getChassis()->getBody();
    EXPECT_FLOAT_EQ(mVehicle->getChassis()->getMass(), 100.0f);
    EXPECT_FLOAT_EQ(body->getFriction(), 0.8f);
    // In this state Bullet does not put the body to sleep, so a parked car still answers to its
    // pedals.
    EXPECT_EQ(body->getActivationState(), DISABLE_DEACTIVATION);
    EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, 2);
    EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, 0x201B);
    EXPECT_NEAR(mVehicle->getSize().x(), 1.0f, 0.1f); // SIZE defaults to 1 × 1 × 1

    ASSERT_EQ(mVehicle->mWheels.size(), 1u);
    const BulletWheel& wheel = *mVehicle->mWheels[0];
    EXPECT_EQ(wheel.mChassisConnectionPointCS, btVector3(0, 0, 0));
    EXPECT_EQ(wheel.mWheelDirectionCS, btVector3(0, -1, 0));
    EXPECT_EQ(wheel.mWheelAxleCS, btVector3(-1, 0, 0));
    EXPECT_FLOAT_EQ(wheel.mSuspensionRestLength, 1.0f);
    EXPECT_FLOAT_EQ(wheel.mMaxSuspensionTravelCm, 500.0f);
    // The travel of 500 cm is 5 m either way from the rest length of 1 m: 1 − 5 = −4 and 1 + 5 =
    // 6.
    EXPECT_FLOAT_EQ(wheel.mMinSuspensionLength, -4.0f);
    EXPECT_FLOAT_EQ(wheel.mMaxSuspensionLength, 6.0f);
    EXPECT_FLOAT_EQ(wheel.mSuspensionStiffness, 25.0f);
    EXPECT_FLOAT_EQ(wheel.mWheelsDampingCompression, 1.0f);
    EXPECT_FLOAT_EQ(wheel.mWheelsDampingRelaxation, 3.0f);
    EXPECT_FLOAT_EQ(wheel.mMaxSuspensionForce, 25000.0f);
    EXPECT_FLOAT_EQ(wheel.mWheelsRadius, 0.3f);
    EXPECT_FLOAT_EQ(wheel.mDriveRatio, 1.0f);
    EXPECT_FALSE(wheel.mSteered);
    EXPECT_FLOAT_EQ(wheel.mInertia, 1.2f);

    // A FRICTION element always sets both sides: the missing one is 0.
    EXPECT_FLOAT_EQ(mVehicle->mSideFriction, 0.0f);
    EXPECT_FLOAT_EQ(mVehicle->mForwardFriction, 2.0f);
    // Without a brakeforce attribute the basic 280 stands. With one it is multiplied, as the 3 of
    // the test car gives 840.
    EXPECT_FLOAT_EQ(mVehicle->mBrakeTorque, 280.0f);
    EXPECT_FLOAT_EQ(mVehicle->mAirDrag, 0.5f);
    EXPECT_FLOAT_EQ(mVehicle->mRollingDrag, 2.5f);

    ASSERT_NE(mVehicle->mEngine, nullptr);
    const cCarEngine& engine = *mVehicle->mEngine;
    EXPECT_FLOAT_EQ(engine.mIdleRpm, 999.0f);
    EXPECT_FLOAT_EQ(engine.mMaxRpm, 7000.0f);
    EXPECT_FLOAT_EQ(engine.mFriction, 40.0f);
    EXPECT_FLOAT_EQ(engine.mInertia, 0.18f);
    EXPECT_FLOAT_EQ(engine.mFinalDrive, 3.0f);
    EXPECT_FLOAT_EQ(engine.mReverseRatio, -2.0f);
    // The count includes the entry for neutral: three RATIO elements make neutral and two forward
    // gears.
    EXPECT_EQ(engine.mGearCount, 3);
    EXPECT_FLOAT_EQ(engine.mGearRatios[1], 2.5f);
    EXPECT_FLOAT_EQ(engine.mGearRatios[3], 1.6f); // beyond the file's ratios the defaults stay
    EXPECT_EQ(engine.mVehicle, mVehicle.get());
}

TEST_F(CarVehicle, DefinitionBuildsCompoundChassisSteeringAndEngine)
{
    writeDefinition("full.xml", R"(<VEHICLE>
      <CHASSIS>
        <SHAPE type="Box" mass="300"><SIZE x="2" y="0.5" z="4"/><POS x="0" y="0.25" z="0"/></SHAPE>
        <SHAPE type="Sphere" mass="50"><SIZE x="0.5"/><POS x="0" y="0" z="1.5"/>
          <ORI y="0.3" p="0" r="0"/><QUATORI x="0" y="0" z="0.7071068" w="0.7071068"/></SHAPE>
        <SHAPE type="wedge" mass="1000"/>
      </CHASSIS>
      <WHEELS>
        <WHEEL><STEERED value="0.5"/><DRIVERATIO value="0"/><SUSPENSIONTRAVEL value="0.2"/>
          <SUSPENSION_RESTLENGTH value="0.4"/><CAMBER min="-0.05" max="0.1"/><RADIUS value="0.4"/>
          <STIFFNESS value="30"/><DAMPINGCOMPRESSION value="2"/><DAMPINGRELAXATION value="5"/>
          <CONNECTIONPOINT x="-0.9" y="-0.2" z="1.2"/></WHEEL>
        <WHEEL><STEERED value="0"/></WHEEL>
      </WHEELS>
      <FRICTION side="3" forward="5" air="0.25" rolling="0.1" forceoffset="0.2" brakeforce="2">
        <SLIPCURVE><ELEM slip="0" force="1"/><ELEM slip="1" force="0.5"/></SLIPCURVE>
      </FRICTION>
      <ENGINE idleRpm="800" maxRpm="6000" friction="10" mass="0.3">
        <TORQUETABLE><ELEM rpm="1000" torque="100"/><ELEM rpm="5000" torque="300"/></TORQUETABLE>
      </ENGINE>
    </VEHICLE>)");
    load("vehicles/full.xml");
    ASSERT_NE(mVehicle->getChassis(), nullptr);
    // The vehicle keeps a single outer shape, and the parts are children of it.
    ASSERT_EQ(mVehicle->mShapes.size(), 1u);
    auto* compound = dynamic_cast<BulletShapeCompound*>(mVehicle->mShapes[0].get());
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->getNumChildren(), 2); // the unknown type makes no shape
    // The masses of the parts that were built add up, 300 + 50. The 1000 of the unknown part is
    // not counted.
    EXPECT_FLOAT_EQ(mVehicle->getChassis()->getMass(), 350.0f);
    // The quaternion wins over the Euler angles: a quarter turn about z.
    const btQuaternion turn = compound->getChildTransform(1).getRotation();
    // The sign is dropped because q and −q are the same rotation. For a quarter turn the z part is
    // sin 45° = 0.7071.
    EXPECT_NEAR(std::fabs(turn.z()), 0.7071068f, 1e-5f);
    EXPECT_NEAR(compound->getChildTransform(1).getOrigin().z(), 1.5f, 1e-6f);

    const BulletWheel& front = *mVehicle->mWheels[0];
    EXPECT_TRUE(front.mSteered);
    // The STEERED value is more than a switch: it is the share of the steering angle that the
    // wheel takes.
    EXPECT_FLOAT_EQ(front.mSteeringFactor, 0.5f);
    // The file gives metres and the field holds centimetres, so 0.2 becomes 20. The length limits
    // below are 0.4 − 0.2 and 0.4 + 0.2.
    EXPECT_FLOAT_EQ(front.mMaxSuspensionTravelCm, 20.0f);
    EXPECT_FLOAT_EQ(front.mMinSuspensionLength, 0.2f);
    EXPECT_FLOAT_EQ(front.mMaxSuspensionLength, 0.6f);
    EXPECT_FLOAT_EQ(front.mCamberMin, -0.05f);
    EXPECT_FLOAT_EQ(front.mCamberMax, 0.1f);
    EXPECT_FLOAT_EQ(front.mSuspensionStiffness, 30.0f);
    EXPECT_FLOAT_EQ(front.mWheelsDampingCompression, 2.0f);
    EXPECT_FLOAT_EQ(front.mWheelsDampingRelaxation, 5.0f);
    EXPECT_EQ(front.mChassisConnectionPointCS, btVector3(-0.9f, -0.2f, 1.2f));
    EXPECT_FALSE(mVehicle->mWheels[1]->mSteered); // STEERED with value 0
    // The first wheel has a ratio of 0. The second names none and takes the default of 1, so it is
    // the one that counts.
    EXPECT_EQ(mVehicle->getDrivenWheelCount(), 1);
    mVehicle->setSteerAngle(0.4f);
    // The angle read back already includes the wheel's factor: 0.4 × 0.5 = 0.2.
    EXPECT_FLOAT_EQ(mVehicle->getSteerAngle(), 0.2f);
    EXPECT_FLOAT_EQ(mVehicle->getWheelRadius(0), 0.4f);
    // There are two wheels, and an index past them answers 1 without touching the list.
    EXPECT_FLOAT_EQ(mVehicle->getWheelRadius(7), 1.0f);

    EXPECT_FLOAT_EQ(mVehicle->mSideFriction, 3.0f);
    EXPECT_FLOAT_EQ(mVehicle->mForwardFriction, 5.0f);
    EXPECT_FLOAT_EQ(mVehicle->mAirDrag, 0.25f);
    EXPECT_FLOAT_EQ(mVehicle->mRollingDrag, 0.1f);
    EXPECT_FLOAT_EQ(mVehicle->mForceOffset, 0.2f);
    EXPECT_FLOAT_EQ(mVehicle->mBrakeTorque, 560.0f);
    // Halfway between (0, 1) and (1, 0.5) the curve gives 0.75. Outside its ends it holds the end
    // value and does not extrapolate.
    EXPECT_FLOAT_EQ(mVehicle->lookupSlipCurve(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(mVehicle->lookupSlipCurve(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(mVehicle->lookupSlipCurve(3.0f), 0.5f);

    const cCarEngine& engine = *mVehicle->mEngine;
    EXPECT_FLOAT_EQ(engine.mIdleRpm, 800.0f);
    EXPECT_FLOAT_EQ(engine.mMaxRpm, 6000.0f);
    EXPECT_FLOAT_EQ(engine.mFriction, 10.0f);
    EXPECT_FLOAT_EQ(engine.mInertia, 0.3f);
    // 3000 rpm is halfway between the two entries, so the torque is 100 + 0.5 × 200.
    EXPECT_FLOAT_EQ(engine.lookupTorque(3000.0f), 200.0f);
    // Without a GEARBOX the engine's own gear table stays.
    EXPECT_EQ(engine.mGearCount, 5);
    EXPECT_FLOAT_EQ(engine.mFinalDrive, 3.6f);
    EXPECT_FLOAT_EQ(engine.mReverseRatio, -1.2f);

    mVehicle->setGhostMode(true);
    // The pointer is taken once and read after both switches, so the test counts on setGhostMode()
    // keeping the body's broadphase handle and changing the filter in place.
    const btBroadphaseProxy* proxy = mVehicle->getChassis()->getBody()->getBroadphaseHandle();
    EXPECT_EQ(proxy->m_collisionFilterGroup, 512);
    // 17 is 16 + 1, so a ghost keeps the ground's group 16 in its mask.
    EXPECT_EQ(proxy->m_collisionFilterMask, 17);
    mVehicle->setGhostMode(false);
    EXPECT_EQ(proxy->m_collisionFilterGroup, 2);
    // This is the 0x201B of a newly created chassis plus the bit 0x400, so the two expected masks
    // are not interchangeable.
    EXPECT_EQ(proxy->m_collisionFilterMask, 0x241B);
}

/// Writes a ".phy" file: 8 bytes nobody reads, the indices, then the vertices.
void writePhy(const fs::path& path, const std::vector<btVector3>& points)
{
    std::ofstream out(path, std::ios::binary);
    const char header[8] = {};
    out.write(header, sizeof(header));
    // With a count of 0 no indices follow, and the vertex count comes directly after it. Nine
    // points thus make a file of 8 + 4 + 4 + 9 × 12 = 124 bytes.
    const int32_t indexCount = 0;
    out.write(reinterpret_cast<const char*>(&indexCount), 4);
    const int32_t vertexCount = static_cast<int32_t>(points.size());
    out.write(reinterpret_cast<const char*>(&vertexCount), 4);
    for (const btVector3& p : points)
    {
        // btVector3 holds four scalars, so the three wanted ones are copied out. Writing the
        // object itself would shift each vertex after the first.
        const float xyz[3] = {p.x(), p.y(), p.z()};
        out.write(reinterpret_cast<const char*>(xyz), sizeof(xyz));
    }
}

TEST_F(CarVehicle, ConvexChassisTakesItsVertexRangeFromTheGeometryFile)
{
    std::vector<btVector3> points = {btVector3(9, 9, 9)}; // one point before the hull's range
    // The bits of i choose the signs, which gives the eight corners of a 2 × 1 × 4 box: i = 5 is
    // binary 101 and becomes (1, −0.5, 2).
    for (int i = 0; i < 8; ++i)
        points.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 0.5f : -0.5f, i & 4 ? 2.0f : -2.0f);
    writePhy(mRoot / "data/vehicles/hull.phy", points);
    const char* const xml = R"(<VEHICLE><CHASSIS><SHAPE type="convex" mass="500" file="vehicles/hull.phy"
        vertFirst="1" vertCount="%d" idxStart="0" idxCount="0"/></CHASSIS></VEHICLE>)";
    char text[512];
    std::snprintf(text, sizeof(text), xml, 8);
    writeDefinition("hull.xml", text);
    load("vehicles/hull.xml");
    ASSERT_NE(mVehicle->getChassis(), nullptr);
    EXPECT_FLOAT_EQ(mVehicle->getChassis()->getMass(), 500.0f);
    const btVector3 size = mVehicle->getSize();
    // Had the point (9, 9, 9) been taken in, the hull would reach from −1 to 9 and be 10 m wide,
    // far outside this tolerance.
    EXPECT_NEAR(size.x(), 2.0f, 0.2f); // the hull's margin widens it a little
    EXPECT_NEAR(size.z(), 4.0f, 0.2f);

    // A range past the file's vertices builds nothing, and so no chassis.
    std::snprintf(text, sizeof(text), xml, 9);
    // Starting at vertex 1, nine vertices would need ten in the file, which holds nine. The same
    // file name is written again, so the load must read the new text.
    writeDefinition("hull.xml", text);
    load("vehicles/hull.xml");
    EXPECT_EQ(mVehicle->getChassis(), nullptr);
}

TEST_F(CarVehicle, MoreRatiosAndWheelsThanTheTablesHoldStayWithinThem)
{
    std::string xml = R"(<VEHICLE><CHASSIS><SHAPE type="box" mass="800"><SIZE x="2" y="0.5" z="4"/></SHAPE>
      </CHASSIS><WHEELS>)";
    // The wheels alternate left and right and stand 0.35 m apart along z, from −1.6 to 1.55, so
    // the ones that are kept still support both sides.
    for (int i = 0; i < 10; ++i)
        xml += "<WHEEL><SUSPENSION_RESTLENGTH value=\"0.4\"/><RADIUS value=\"0.3\"/><SUSPENSIONTRAVEL "
               "value=\"0.2\"/><CONNECTIONPOINT x=\"" +
               std::to_string(i % 2 ? 0.8 : -0.8) + "\" y=\"-0.25\" z=\"" + std::to_string(-1.6 + 0.35 * i) +
               "\"/></WHEEL>";
    xml += R"(</WHEELS><FRICTION side="1" forward="1" rolling="0.01"/><ENGINE friction="2">
      <TORQUETABLE><ELEM rpm="1000" torque="300"/><ELEM rpm="7000" torque="10"/></TORQUETABLE><GEARBOX>)";
    // Entry 0 is neutral and the rest fall by 0.25 each, from 2.75 down to 0.75, so entry 6 is 3.0
    // − 1.5 = 1.5.
    for (int i = 0; i < 10; ++i)
        xml += "<RATIO value=\"" + std::to_string(i == 0 ? 0.0 : 3.0 - 0.25 * i) + "\"/>";
    xml += "</GEARBOX></ENGINE></VEHICLE>";
    writeDefinition("many.xml", xml);
    addFlatGround();
    load("vehicles/many.xml");
    ASSERT_NE(mVehicle->getChassis(), nullptr);
    EXPECT_EQ(mVehicle->mWheels.size(), static_cast<size_t>(BulletVehicle::kMaxWheels));
    cCarEngine& engine = *mVehicle->mEngine;
    EXPECT_EQ(engine.mGearCount, cCarEngine::kGearSlots);
    EXPECT_FLOAT_EQ(engine.mGearRatios[6], 1.5f);
    // Twelve requests are more than there are gears, so the last ones must leave the box in top
    // gear.
    for (int i = 0; i < 12; ++i)
        engine.gearUp();
    EXPECT_EQ(engine.getCurrentGear(), cCarEngine::kTopGear);
    // The file has 0.75 as its entry 9, so the 0 read back shows that it was not stored. With this
    // gear asked for, the engine gives no torque.
    engine.setCurrentGear(9);
    EXPECT_EQ(engine.gearRatio(9), 0.0f);
    EXPECT_EQ(engine.getCurrentTorque(), 0.0f);
    // The box goes back to neutral, so the drive below starts like that of any other car.
    engine.setCurrentGear(0);

    mVehicle->setThrottle(1.0f);
    // That is 30 s of full throttle, enough for the automatic box to climb while its gear is
    // checked against the top one after each step.
    for (int i = 0; i < 3000; ++i)
    {
        step();
        ASSERT_LE(mVehicle->getCurrentGear(), cCarEngine::kTopGear);
        ASSERT_TRUE(finite(position()));
    }
    EXPECT_GE(mVehicle->getCurrentGear(), 3);
}

/// One wheel right under the centre of a 100 kg chassis whose hard point is 0.7 m above the ground:
/// the ray of 0.3 + 0.5 m finds it 0.4 m down the suspension, 0.1 m short of the rest length, so the
/// spring pushes with 100 × 25 × 0.1 = 250 N.
class CarOneWheel : public CarVehicle
{
protected:
    // The base set-up has to run first, because it makes the folder that the definition is written
    // to.
    void SetUp() override
    {
        CarVehicle::SetUp();
        writeDefinition("one.xml", kOneWheelXml);
    }
    // The connection point is at the chassis centre, so the height given here is also that of the
    // hard point.
    void place(float height = 0.7f) { load("vehicles/one.xml", btVector3(0.0f, height, 0.0f)); }
};

TEST_F(CarOneWheel, LateralFrictionFallsOffWithTheSlipCurve)
{
    addFlatGround();
    // {sideways slip (m/s), friction factor of the falloff curve × ramp below the full-grip speed 0.5}
    const struct
    {
        float slip;
        float factor;
    } cases[] = {
        {0.1f, 1.0f * 0.2f},  // full friction, ramped by 0.1 / 0.5
        {0.3f, 0.85f * 0.6f}, // 1 − 0.3 × (0.3 − 0.2) / 0.2, ramped by 0.3 / 0.5
        {0.5f, 0.7f},         // the floor, at the full-grip speed
        {-0.3f, -0.85f * 0.6f},
    };
    for (const auto& c : cases)
    {
        // A new vehicle for each case is needed because forces add up on a body until a world step
        // clears them.
        place();
        mVehicle->getChassis()->setLinearVelocity(btVector3(c.slip, 0.0f, 0.0f));
        // The world is not stepped, so the chassis is still exactly where it was placed and the
        // force of this one update can be read from the body.
        mVehicle->update(kStep);
        ASSERT_TRUE(mVehicle->mWheels[0]->mRaycastInfo.isInContact);
        const btVector3 force = mVehicle->getChassis()->getBody()->getTotalForce();
        // The force points against the slip. For 0.3 m/s it is −4 × 0.85 × 0.6 × 7000 = −14280 N,
        // and for −0.3 the same with the opposite sign.
        EXPECT_NEAR(force.x(), -4.0f * c.factor * 7000.0f, 1.0f) << "slip " << c.slip;
        EXPECT_NEAR(force.z(), 0.0f, 1.0f) << "slip " << c.slip;
    }
}

TEST_F(CarOneWheel, GroundBodiesArePushedAsIfTheyWeighed500Kilograms)
{
    // One mass is above 500 kg and one below, so neither passing the true mass through nor
    // limiting it on one side would satisfy both cases.
    for (const float groundMass : {1000.0f, 250.0f})
    {
        auto box = std::make_unique<BulletShapeBox>();
        float size[3] = {4.0f, 1.0f, 4.0f};
        box->init(btTransform::getIdentity(), size, groundMass);
        btTransform at = btTransform::getIdentity();
        // The box is 1 m high, so lowering its centre by half of that puts the top at y = 0, the
        // same level as the flat ground.
        at.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
        // The vehicle and then the old body are removed before their shape is replaced, since the
        // body refers to that shape.
        mVehicle.reset();
        mGround.reset();
        mGroundShape = std::move(box);
        mGround.reset(mWorld.createRigidBody(mGroundShape.get(), at, kGroundGroup, kGroundMask));
        place();
        // Without a world step gravity does not act, and the velocities below come from the wheel
        // alone.
        mVehicle->update(kStep);
        ASSERT_TRUE(mVehicle->mWheels[0]->mRaycastInfo.isInContact) << groundMass;
        EXPECT_NEAR(mVehicle->mWheels[0]->mWheelsSuspensionForce, 250.0f, 5.0f) << groundMass;
        // 250 N for 0.01 s against 500 kg, whatever the body weighs.
        EXPECT_NEAR(mGround->getLinearVelocity().y(), -250.0f * kStep / 500.0f, 1e-4f) << groundMass;
        // The spring's push shows in the velocity at once, 250 × 0.01 / 100 = 0.025 m/s, so it
        // acts as an impulse within update(). The tyre force waits on the body for the next step.
        EXPECT_NEAR(mVehicle->getLinearVelocity().y(), 250.0f * kStep / 100.0f, 1e-3f) << groundMass;
    }
}

TEST_F(CarOneWheel, RollingDragTakesTheHubVelocityOfATurnedChassis)
{
    // Only rolling drag acts: a wheel 1 m out along the chassis x axis, the chassis turned a quarter
    // about y and spinning about y at 2 rad/s. Turned, the hub (1, −0.4, 0) lies at (0, −0.4, −1)
    // from the centre and its velocity is (0, 2, 0) × (0, −0.4, −1) = (−2, 0, 0), straight against
    // the wheel's forward direction, now world x. The drag torque is −r × (F · Vh) × load × rolling
    // = −0.3 × −2 × 250 × 1.
    writeDefinition("side.xml", R"(<VEHICLE>
      <CHASSIS><SHAPE type="box" mass="100"><SIZE x="1" y="0.2" z="1"/></SHAPE></CHASSIS>
      <WHEELS><WHEEL><CONNECTIONPOINT x="1" y="0" z="0"/><SUSPENSION_RESTLENGTH value="0.5"/>
        <SUSPENSIONTRAVEL value="0.3"/><RADIUS value="0.3"/></WHEEL></WHEELS>
      <FRICTION side="0" forward="0" air="0" rolling="1"/>
    </VEHICLE>)");
    addFlatGround();
    // The vehicle is created by hand here because load() takes a position but no rotation.
    btTransform transform(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), SIMD_HALF_PI),
                          btVector3(0.0f, 0.7f, 0.0f));
    mVehicle = std::make_unique<BulletVehicle>(&mWorld);
    mVehicle->create("vehicles/side.xml", transform);
    ASSERT_NE(mVehicle->getChassis(), nullptr);
    mVehicle->getChassis()->setAngularVelocity(btVector3(0.0f, 2.0f, 0.0f));
    mVehicle->update(kStep);
    const BulletWheel& wheel = *mVehicle->mWheels[0];
    ASSERT_TRUE(wheel.mRaycastInfo.isInContact);
    EXPECT_NEAR(wheel.mLoad, 250.0f, 1.0f);
    // The drag torque comes out as +150: the hub moves backwards, and the torque works against
    // that motion.
    EXPECT_NEAR(wheel.mPendingWheelTorque, 0.3f * 2.0f * 250.0f, 1.0f);
}

TEST_F(CarOneWheel, WheelInTheAirGetsNoEngineTorqueOnlyItsFriction)
{
    place(5.0f); // no ground at all
    // The one-wheel definition has no engine, so one is attached by hand. The 40 passed to
    // setParams() is the friction that appears in the expected torque.
    mVehicle->mEngine = std::make_unique<cCarEngine>();
    cCarEngine& engine = *mVehicle->mEngine;
    engine.setParams(mVehicle.get(), 500.0f, 7000.0f, 40.0f, 0.2f);
    engine.addTorqueTableElem(1000.0f, 300.0f);
    // The automatic box is switched off so that it cannot leave first gear during the update.
    engine.setAutoTransmissionEnabled(false);
    engine.setCurrentGear(1);
    mVehicle->setThrottle(1.0f);
    BulletWheel& wheel = *mVehicle->mWheels[0];
    // With full throttle and a wheel already turning, any engine drive reaching it would show up
    // in the torque checked below.
    wheel.mSpin = 10.0f;
    mVehicle->update(kStep);
    EXPECT_EQ(mVehicle->getWheelsOnGround(), 0);
    // −friction × |ratio| × spin, and the revs follow the wheel: 2.3 × 10 × 3.6 rad/s.
    EXPECT_FLOAT_EQ(wheel.mPendingDriveTorque, -40.0f * 2.3f * 10.0f);
    // That is 82.8 rad/s, with 2.3 and 3.6 taken from the engine's own gear table. Multiplied by
    // 60 / 2π it is about 791 rpm, which lies between the 500 and 7000 given above.
    EXPECT_FLOAT_EQ(engine.mSpin, 2.3f * 10.0f * 3.6f);
    EXPECT_FLOAT_EQ(engine.mRpm, 2.3f * 10.0f * 3.6f * 9.549579f);
}

} // namespace
