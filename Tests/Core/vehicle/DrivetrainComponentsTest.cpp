// The parts of the drivetrain simulation on their own: lookups and the clutch solver, the tyre, the
// gearbox's shift rules, the engine curve, and what a definition builds. Vehicles are read through
// the real file manager from a temporary folder into a real physics world.

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletVehicleSim.h"
#include "Core/vehicle/DrivetrainLookup.h"
#include "Support/GameFolders.h"
#include "Support/JavaVm.h"
#include "VehicleTestHelpers.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace Tovk;
using testsupport::JavaVm;
using testsupport::LocalRef;
using vehicletest::at;

TEST(DrivetrainLookup, TablesHoldTheirEndsAndInterpolateBetween)
{
    const _LookupTorqueTableEntry points[] = {{1000.0f, 100.0f}, {3000.0f, 300.0f}, {5000.0f, 200.0f}};
    std::vector<_LookupTorqueTableEntry*> list;
    std::vector<_LookupEntry> lock;
    for (const _LookupTorqueTableEntry& p : points)
    {
        list.push_back(new _LookupTorqueTableEntry(p));
        lock.push_back({p.rpm, p.torque});
    }
    const struct
    {
        float x;
        float expected;
    } cases[] = {{0.0f, 100.0f},    {1000.0f, 100.0f}, {2000.0f, 200.0f}, {2500.0f, 250.0f},
                 {4000.0f, 250.0f}, {5000.0f, 200.0f}, {9000.0f, 200.0f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(lookupTorqueTable(c.x, points, 3), c.expected) << c.x;
        EXPECT_FLOAT_EQ(lookupTorqueTable(c.x, list), c.expected) << c.x;
        EXPECT_FLOAT_EQ(lookupTable(c.x, lock), c.expected) << c.x;
    }
    EXPECT_EQ(lookupTorqueTable(2000.0f, points, 0), 0.0f);
    EXPECT_EQ(lookupTorqueTable(2000.0f, std::vector<_LookupTorqueTableEntry*>()), 0.0f);
    for (_LookupTorqueTableEntry* entry : list)
        delete entry;

    const float coefficients[] = {1.0f, 2.0f, 3.0f};
    EXPECT_FLOAT_EQ(calcHorner(2.0f, coefficients, 3), 17.0f); // 1 + 2·2 + 3·4
    EXPECT_FLOAT_EQ(clampf(-7.0f, 5.0f), -5.0f);
    EXPECT_FLOAT_EQ(clampf(3.0f, 5.0f), 3.0f);
}

/// Runs the clutch search on error(f) = mismatch − f / 4 from a first guess.
float solveClutch(float mismatch, float limit, float guess, int& iterations)
{
    float force = guess;
    float low = 0.0f;
    float high = 0.0f;
    float lowError = mismatch;
    float highError = mismatch;
    for (iterations = 1; iterations <= 20; ++iterations)
    {
        float error = mismatch - force / 4.0f;
        if (std::fabs(error) <= 0.0001f)
            break;
        if (calcClutchForce(limit, force, low, high, mismatch, lowError, highError, error))
            break;
    }
    return force;
}

TEST(DrivetrainLookup, ClutchSearchFindsTheTorqueWithinTheClutchCapacity)
{
    int iterations = 0;
    // The root is 4 × mismatch, reached from a poor first guess in a few secant steps.
    EXPECT_NEAR(solveClutch(10.0f, 1000.0f, 5.0f, iterations), 40.0f, 0.01f);
    EXPECT_LE(iterations, 8);
    EXPECT_NEAR(solveClutch(-10.0f, 1000.0f, -5.0f, iterations), -40.0f, 0.01f);
    // A clutch that cannot carry the root gives all it can, with the mismatch's sign.
    EXPECT_NEAR(solveClutch(10.0f, 25.0f, 5.0f, iterations), 25.0f, 0.01f);
    EXPECT_NEAR(solveClutch(-10.0f, 25.0f, -5.0f, iterations), -25.0f, 0.01f);
}

TEST(DrivetrainTyre, MagicFormulaAndParameterBounds)
{
    cPacejka tyre;
    // D = 1.3 at rest, x = 23.35 / (1.3 · 1.3) × 0.1 = 1.38166, F = 1.3 × 2000 × sin(1.3 atan x).
    EXPECT_NEAR(tyre.pacejkaForce(0.1f, 2000.0f, 0.0f, 0.0f, 0.0f, 23.35f), 2448.36f, 0.05f);
    EXPECT_EQ(tyre.pacejkaForce(-0.5f, 2000.0f, 0.0f, 0.0f, 0.0f, 23.35f), 0.0f); // never negative
    // atan(π/2) / (π/2) × 6650 fully saturated; plain clipping without the blend.
    EXPECT_NEAR(cPacejka::calculateEffectiveLoad(6650.0f, 6650.0f, 1.0f), 4249.97f, 0.05f);
    EXPECT_FLOAT_EQ(cPacejka::calculateEffectiveLoad(8000.0f, 6650.0f, 0.0f), 6650.0f);

    EXPECT_FLOAT_EQ(tyre.getParam(11), 6650.0f);
    tyre.setParam(37, 0.0f); // the shape multiplier is settable but not readable
    EXPECT_EQ(tyre.getParam(37), 0.0f);
    EXPECT_EQ(tyre.pacejkaForce(0.1f, 2000.0f, 0.0f, 0.0f, 0.0f, 23.35f), 0.0f);
    tyre.setParam(37, 1.0f);
    tyre.setParam(38, 0.0f); // ignored: the peak multiplier belongs to setMultipliers
    tyre.setParam(-1, 0.0f);
    tyre.setParam(99, 0.0f);
    EXPECT_NEAR(tyre.pacejkaForce(0.1f, 2000.0f, 0.0f, 0.0f, 0.0f, 23.35f), 2448.36f, 0.05f);
    tyre.setMultipliers(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(tyre.pacejkaForce(0.1f, 2000.0f, 0.0f, 0.0f, 0.0f, 23.35f), 0.0f);
    EXPECT_EQ(tyre.getParam(-3), 0.0f);
}

TEST(DrivetrainTyre, ForcesOpposeTheSlip)
{
    WheelSimConstructionInfo info;
    info.wheelRadius = 0.35f;
    BulletWheelSim wheel(info, nullptr, nullptr);
    const btMatrix3x3 basis = btMatrix3x3::getIdentity(); // right x, up y, forward z
    const btVector3 up(0.0f, 1.0f, 0.0f);
    cPacejka tyre;

    // Sliding to the right while rolling forward freely: pushed to the left, no torque on the wheel.
    wheel.mSlipAngle = 0.2f;
    wheel.mSlipRatio = 0.0f;
    wheel.mLongitudinalSpeed = 10.0f;
    tyre.calculate(2000.0f, &wheel, basis, up);
    const btVector3 sideways = wheel.mGroundBasis * wheel.mTyreForce;
    EXPECT_LT(sideways.x(), -100.0f);
    EXPECT_EQ(wheel.mTyreTorque, 0.0f);
    EXPECT_FLOAT_EQ(wheel.mFreeRollingSpin, -10.0f / 0.35f);

    // A wheel spinning ahead of the road drives the car forward and is held back by the road.
    wheel.mTyreTorque = 0.0f;
    wheel.mSlipAngle = 0.0f;
    wheel.mSlipRatio = -0.1f;
    tyre.calculate(2000.0f, &wheel, basis, up);
    EXPECT_GT((wheel.mGroundBasis * wheel.mTyreForce).z(), 100.0f);
    EXPECT_GT(wheel.mTyreTorque, 0.0f);

    // A locked wheel brakes: the force points backwards and the road spins the wheel up.
    wheel.mTyreTorque = 0.0f;
    wheel.mSlipRatio = 1.0f;
    tyre.calculate(2000.0f, &wheel, basis, up);
    EXPECT_LT((wheel.mGroundBasis * wheel.mTyreForce).z(), -100.0f);
    EXPECT_LT(wheel.mTyreTorque, 0.0f);
}

const char* const kCarXml = R"(<VEHICLESIM>
  <CHASSIS airdrag="0.4"><SHAPE type="box" mass="1000"><SIZE x="1.8" y="0.6" z="4"/></SHAPE>
    <SHAPE type="cone" mass="5"/></CHASSIS>
  <WHEELS>
    <WHEEL><CONNECTIONPOINT x="-0.8" y="-0.3" z="1.3"/><SUSPENSIONTRAVEL value="0.02"/><STEERED value="2"/>
      <DRIVERATIO value="0"/><BRAKEFORCE value="900"/>
      <PACEJKA extrafriction="1.2"><PARAM id="4" val="20"/><PARAM id="40" val="5"/></PACEJKA></WHEEL>
    <WHEEL><CONNECTIONPOINT x="0.8" y="-0.3" z="1.3"/><RADIUS value="0.4"/><STEERED value="1"/>
      <DRIVERATIO value="0"/></WHEEL>
    <WHEEL><CONNECTIONPOINT x="-0.8" y="-0.3" z="-1.3"/><STEERED value="0"/><BRAKEFORCE value="700"/></WHEEL>
    <WHEEL><CONNECTIONPOINT x="0.8" y="-0.3" z="-1.3"/><RADIUS value="0.45"/></WHEEL>
  </WHEELS>
  <ENGINE idlerpm="900" inertia="0.2" torquemul="1.5">
    <GEARBOX gears="12" reverseratio="-3.2" rearendratio="3.5">
      <RATIO id="1" value="3.3"/><RATIO id="2" value="2.1"/><RATIO id="3" value="1.5"/>
      <RATIO id="4" value="1.15"/><RATIO id="5" value="0.9"/><RATIO id="12" value="7"/><RATIO id="-1" value="7"/>
    </GEARBOX>
    <BRAKETORQUE a="900" b="900" c="900" d="900"/>
    <TORQUETABLE><ENTRY rpm="0" torque="150"/><ENTRY rpm="1000" torque="200"/>
      <ENTRY rpm="3000" torque="320"/><ENTRY rpm="7000" torque="200"/></TORQUETABLE>
    <DRIVETRAIN clutchforce="700">
      <DIFFERENTIAL><FRONT type="CLOSED"/><CENTER type="AVG" torquemin="-50" torquemax="60"/>
        <REAR type="LSD"><DRIVE><ENTRY input="0" output="0"/><ENTRY input="10" output="0.5"/></DRIVE></REAR>
      </DIFFERENTIAL>
    </DRIVETRAIN>
  </ENGINE>
</VEHICLESIM>)";

class DrivetrainDefinition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolders = std::make_unique<testsupport::GameFolders>("drivetrain-parts");
        mRoot = mFolders->root();
        mWorld.init(vec3(0.0f, -9.81f, 0.0f), 10, false, false);
        mWorld.createPlane();
        std::ofstream(mRoot / "data" / "car.xml", std::ios::binary) << kCarXml;
    }
    void TearDown() override { mFolders.reset(); }

    cLogger mLogger;
    std::unique_ptr<testsupport::GameFolders> mFolders;
    fs::path mRoot;
    PhysicsWorld mWorld;
};

TEST_F(DrivetrainDefinition, WhatTheFileBuilds)
{
    BulletVehicleSim car;
    ASSERT_TRUE(car.create("car.xml", &mWorld, at(0.0f, 10.0f, 0.0f)));
    EXPECT_FLOAT_EQ(car.getChassis()->getMass(), 1000.0f); // the cone is not a kind this format knows
    EXPECT_FLOAT_EQ(car.getChassis()->getFriction(), 0.8f);
    EXPECT_EQ(car.getChassis()->getBody()->getBroadphaseHandle()->m_collisionFilterMask, 0x203B);
    EXPECT_FLOAT_EQ(car.mAirDrag, 0.4f);

    ASSERT_EQ(car.getWheelCount(), 4);
    // A first wheel without a radius takes 0.3; the others inherit the radius before them.
    const float radii[] = {0.3f, 0.4f, 0.4f, 0.45f};
    const bool steered[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(car.getWheel(i)->getRadius(), radii[i]) << i;
        EXPECT_EQ(car.getWheel(i)->mInfo.steered, steered[i]) << i;
    }
    EXPECT_FLOAT_EQ(car.getWheel(0)->mInfo.maxSuspensionTravelCm, 20.0f); // 0.02 × 1000
    EXPECT_FLOAT_EQ(car.getWheel(0)->mTyre.getParam(4), 20.0f);
    EXPECT_FLOAT_EQ(car.getWheel(0)->mInfo.brakeForce, 900.0f);
    EXPECT_FLOAT_EQ(car.getWheel(1)->mInfo.brakeForce, 0.0f);
    EXPECT_EQ(car.getWheel(7), nullptr);
    EXPECT_EQ(car.getWheelDrivePercent(7), 0.0f);
    car.setWheelDiffTorque(-1, 5.0f); // out of range: ignored

    EXPECT_FLOAT_EQ(car.getEngine().getIdleRpm(), 900.0f);
    EXPECT_FLOAT_EQ(car.getEngine().getIdleAngvel(), 900.0f / 9.549296f);
    EXPECT_FLOAT_EQ(car.getEngine().getInertia(), 0.2f);
    // The box holds eight forward gears; ratio ids outside the ten slots are ignored.
    const cGearBoxSim& box = car.getGearBox();
    EXPECT_EQ(box.getGearCount(), 8);
    EXPECT_FLOAT_EQ(box.getRatio(9), -3.2f);
    EXPECT_FLOAT_EQ(box.getRatio(2), 2.1f);
    EXPECT_FLOAT_EQ(box.getRearEndRatio(), 3.5f);
    EXPECT_FLOAT_EQ(car.getDriveTrain().getClutchForce(), 700.0f);

    // The file's engine-brake coefficients never reach the curve.
    const float* brake = car.getEngineBrake();
    EXPECT_FLOAT_EQ(brake[0], 33.0f);
    EXPECT_FLOAT_EQ(brake[1], 1.84f);
    EXPECT_FLOAT_EQ(brake[2], 0.136f);
    EXPECT_FLOAT_EQ(brake[3], 0.031f);

    const cDriveTrainSim& train = car.getDriveTrain();
    EXPECT_EQ(train.mFront.getLock(0.0f, 30.0f), 1.0f);
    EXPECT_EQ(train.mCenter.mType, Differential::Average);
    EXPECT_EQ(train.mCenter.getLock(0.0f, 30.0f), 0.0f);
    EXPECT_FLOAT_EQ(train.mCenter.mTorqueMax, 60.0f);
    EXPECT_FLOAT_EQ(train.mRear.getLock(2.0f, -3.0f), 0.25f);
}

TEST_F(DrivetrainDefinition, MissingPartsBuildNothingAndStaySafe)
{
    std::ofstream(mRoot / "data" / "bare.xml") << R"(<VEHICLESIM><CHASSIS><SHAPE type="convex"/></CHASSIS>
        <WHEELS><WHEEL><RADIUS value="0.3"/></WHEEL></WHEELS><ENGINE idlerpm="1200"/></VEHICLESIM>)";
    for (const char* name : {"bare.xml", "nowhere.xml"})
    {
        BulletVehicleSim car(&mWorld);
        EXPECT_FALSE(car.create(name, nullptr, at(0.0f, 2.0f, 0.0f))) << name;
        EXPECT_EQ(car.getChassis(), nullptr);
        EXPECT_EQ(car.getWheelCount(), 0);
        EXPECT_FLOAT_EQ(car.getEngine().getIdleRpm(), 800.0f);
        car.setThrottle(1.0f);
        car.update(0.01f);
        car.reset();
        EXPECT_EQ(car.getSpeed(), 0.0f);
        EXPECT_EQ(car.getWheelsOnGround(), 0);
        EXPECT_EQ(car.getGearBox().getCurrentGear(), 0);
    }
}

TEST_F(DrivetrainDefinition, EngineCurveAndEngineBrake)
{
    BulletVehicleSim car;
    ASSERT_TRUE(car.create("car.xml", &mWorld, at(0.0f, 10.0f, 0.0f)));
    const float dt = 0.01f;
    // Full throttle reads the table, scaled by the torque multiplier 1.5.
    EXPECT_FLOAT_EQ(car.lookupTorque(2000.0f, 1.0f, dt), 260.0f * 1.5f);
    // At the table's end, or shut, only the engine brake acts: 33 + 1.84·8 + 0.136·64 + 0.031·512.
    EXPECT_NEAR(car.lookupTorque(8000.0f, 1.0f, dt), -72.296f * 1.5f, 0.01f);
    EXPECT_NEAR(car.lookupTorque(8000.0f, 0.0f, dt), -72.296f * 1.5f, 0.01f);
    // Near standstill the brake may only stop the engine: |10 / 9.549296| × 0.2 × 0.5 / 0.01.
    EXPECT_NEAR(car.lookupTorque(10.0f, 0.0f, dt), -10.47198f * 1.5f, 0.001f);
    EXPECT_NEAR(car.lookupTorque(-10.0f, 0.0f, dt), 10.47198f * 1.5f, 0.001f);
}

TEST_F(DrivetrainDefinition, GearboxShiftRules)
{
    cGearBoxSim loose;
    loose.mUpShiftBlock = 1.0f;
    loose.mNextGear = 3;
    loose.update(0.1f); // without a vehicle nothing happens
    EXPECT_EQ(loose.mUpShiftBlock, 1.0f);
    EXPECT_EQ(loose.getCurrentGear(), 0);
    loose.setRatio(10, 5.0f);
    loose.setRatio(-1, 5.0f);
    for (int i = 0; i < cGearBoxSim::kRatioSlots; ++i)
        EXPECT_EQ(loose.getRatio(i), 0.0f);

    BulletVehicleSim car;
    ASSERT_TRUE(car.create("car.xml", &mWorld, at(0.0f, 10.0f, 0.0f)));
    cGearBoxSim& box = car.getGearBox();
    // Nothing touches the ground yet: no driven wheel can spin, which blocks up-shifts.
    EXPECT_EQ(box.drivenWheelsSpinning(), 1000.0f);

    // Holding the brake near a standstill engages reverse after 0.3 s; the throttle pedal (the
    // brake while in reverse) brings first gear back.
    const float dt = 0.125f;
    box.setInputs(0.0f, 1.0f);
    box.update(dt);
    box.update(dt);
    EXPECT_EQ(box.getCurrentGear(), 0);
    box.update(dt);
    EXPECT_EQ(box.getCurrentGear(), cGearBoxSim::kReverse);
    EXPECT_EQ(box.getClutch(), 1.0f); // the brake above 0.555 opens the clutch
    box.update(dt);
    EXPECT_EQ(box.getCurrentGear(), 1);
    EXPECT_FALSE(box.mReverseRequest);

    // Above 6781.5 rpm without torque the box walks up while the next gear stays above idle:
    // 7000 / 3.3 × 2.1 = 4455 rpm in second, 4455 / 2.1 × 1.5 = 3182 rpm is not above the redline.
    box.autotransmissionUp(7000.0f, 0.0f, 0.0f, 1.0f, dt);
    EXPECT_EQ(box.getNextGear(), 2);
    EXPECT_FLOAT_EQ(box.mUpShiftBlock, 0.5f);
    EXPECT_FLOAT_EQ(box.mDownShiftBlock, 0.75f);
    box.autotransmissionUp(7000.0f, 0.0f, 0.0f, 1.0f, dt); // blocked
    box.mCurrentGear = box.mNextGear;
    EXPECT_EQ(box.getNextGear(), 2);

    // Down from third at 1000 rpm: second (1400 rpm, 224 N·m × 2.1 > 200 × 1.5) and first
    // (2200 rpm, 272 × 3.3 > 224 × 2.1) both pay, but the last test only counts when nothing
    // above it was taken, so the box goes to second.
    box.mCurrentGear = 3;
    box.mNextGear = 3;
    box.mDownShiftBlock = 0.0f;
    box.autotransmissionDown(1000.0f, 200.0f, 1.0f, dt);
    EXPECT_EQ(box.getNextGear(), 2);

    // The modes' own rules.
    box.mCurrentGear = 0;
    box.mNextGear = 0;
    box.changeGear(eGearChangeMode::Down, 1); // out of neutral, down goes to reverse
    EXPECT_EQ(box.getNextGear(), cGearBoxSim::kReverse);
    box.mCurrentGear = cGearBoxSim::kReverse;
    box.mUpShiftBlock = 0.0f;
    box.mDownShiftBlock = 0.0f;
    box.changeGear(eGearChangeMode::Down, 1); // in reverse it only starts the block timers
    EXPECT_EQ(box.getNextGear(), cGearBoxSim::kReverse);
    EXPECT_FLOAT_EQ(box.mUpShiftBlock, 0.5f);
    EXPECT_FLOAT_EQ(box.mDownShiftBlock, 0.75f);
    box.changeGear(eGearChangeMode::Up, 1); // out of reverse, up goes to neutral
    EXPECT_EQ(box.getNextGear(), 0);
    box.mCurrentGear = 8;
    box.changeGear(eGearChangeMode::Up, 9); // not above the top gear
    EXPECT_EQ(box.getNextGear(), 0);
    box.changeGear(eGearChangeMode::Immediate, 4);
    EXPECT_EQ(box.getNextGear(), 4);
    EXPECT_EQ(box.mUpShiftBlock, 0.0f);
    EXPECT_EQ(box.mPreviousGear, 8);
    // The top gear of eight can be left downwards without reading past the six-gear factor tables:
    // coasting at 500 rpm (below idle) in eighth, each lower gear stays below 4575 rpm and is taken
    // while the gear above it turns below idle: 500 / 0.6 × 1.15 = 958 rpm in fourth ends the walk.
    box.setRatio(6, 0.8f);
    box.setRatio(7, 0.7f);
    box.setRatio(8, 0.6f);
    box.mCurrentGear = 8;
    box.mNextGear = 8;
    box.mDownShiftBlock = 0.0f;
    box.mUpShiftBlock = 0.0f;
    box.autotransmissionUp(6900.0f, 0.0f, 0.0f, 1.0f, dt);
    EXPECT_EQ(box.getNextGear(), 8); // no gear above the top
    box.autotransmissionDown(500.0f, 0.0f, 0.0f, dt);
    EXPECT_EQ(box.getNextGear(), 4);
}

TEST_F(DrivetrainDefinition, OpenClutchOrNeutralLetsTheEngineRunFree)
{
    BulletVehicleSim car;
    ASSERT_TRUE(car.create("car.xml", &mWorld, at(0.0f, 10.0f, 0.0f)));
    cEngineSim& engine = car.getEngine();
    cGearBoxSim& box = car.getGearBox();
    const struct
    {
        int gear;
        float clutch;
    } cases[] = {{0, 0.0f}, {1, 0.89f}, {2, 1.0f}};
    for (const auto& c : cases)
        for (const float wheelSpin : {0.0f, -40.0f, 25.0f})
        {
            box.mCurrentGear = c.gear;
            box.mClutch = c.clutch;
            engine.setAngvel(100.0f);
            engine.mEngineTorque = 50.0f;
            engine.mClutchTorque = 0.0f;
            for (int i = 0; i < car.getWheelCount(); ++i)
            {
                BulletWheelSim& w = *car.getWheel(i);
                w.mSpin = w.mNewSpin = wheelSpin;
                w.mDriveRatioActual = w.mInfo.driveRatio;
                w.mDrivenNow = w.mDrivenNextFrame = w.mInfo.driveRatio > 0.0001f;
                w.mDrivePercent = 0.5f;
            }
            car.getDriveTrain().calculateDriveTrain(0.01f);
            // 100 + 0.01 × 50 / 0.2, whatever the wheels do.
            EXPECT_FLOAT_EQ(engine.mNextAngvel, 102.5f) << c.gear << " " << wheelSpin;
            EXPECT_EQ(engine.mClutchTorque, 0.0f);
        }
}

} // namespace
