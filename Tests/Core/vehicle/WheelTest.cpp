// One ray-cast wheel under a chassis body in a real physics world: suspension, ground rays, spin
// and the transforms to draw it with.

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletWheel.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace Tovk;

constexpr float kDt = 0.01f;
constexpr short kGroundGroup = 16;

/// A 100 kg chassis box (never stepped, so it stays where it is put) above ground bodies of group
/// 16, and wheels of rest length 0.5 and radius 0.3 under it: the ray reaches 0.8 m below the hard
/// point.
class RaycastWheel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWorld.init(vec3(0.0f, -9.81f, 0.0f), 10, false, false);
        auto shape = std::make_unique<BulletShapeBox>();
        float size[3] = {1.0f, 0.2f, 1.0f};
        shape->init(btTransform::getIdentity(), size, 100.0f);
        mChassis.reset(mWorld.createRigidBody(shape.get(), at(0.0f, 0.7f, 0.0f), 2, 0x201B));
        mShapes.push_back(std::move(shape));
        mInfo.suspensionRestLength = 0.5f;
        mInfo.maxSuspensionTravelCm = 30.0f;
        mInfo.wheelRadius = 0.3f;
    }
    void TearDown() override
    {
        mWheels.clear();
        mBodies.clear();
        mChassis.reset();
        mWorld.destroy();
    }

    static btTransform at(float x, float y, float z, const btQuaternion& turn = btQuaternion::getIdentity())
    {
        return btTransform(turn, btVector3(x, y, z));
    }

    BulletWheel& addWheel()
    {
        mWheels.emplace_back(new BulletWheel(mInfo, &mWorld, mChassis.get()));
        return *mWheels.back();
    }

    /// A ground box whose top face passes through `top` with the given turn, group 16.
    BulletRigidBody* addGround(const btVector3& top, const btQuaternion& turn = btQuaternion::getIdentity(),
                               float mass = 0.0f, float halfSize = 5.0f)
    {
        auto shape = std::make_unique<BulletShapeBox>();
        float size[3] = {2.0f * halfSize, 2.0f, 2.0f * halfSize};
        shape->init(btTransform::getIdentity(), size, mass);
        const btVector3 up = btMatrix3x3(turn) * btVector3(0.0f, 1.0f, 0.0f);
        btTransform place(turn, top - up);
        mBodies.emplace_back(mWorld.createRigidBody(shape.get(), place, kGroundGroup, -1));
        mShapes.push_back(std::move(shape));
        return mBodies.back().get();
    }

    void addPlane()
    {
        auto shape = std::make_unique<BulletShapePlane>();
        float plane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
        shape->init(btTransform::getIdentity(), plane, 0.0f);
        mBodies.emplace_back(
            mWorld.createRigidBody(shape.get(), btTransform::getIdentity(), kGroundGroup, -1));
        mShapes.push_back(std::move(shape));
    }

    PhysicsWorld mWorld;
    WheelConstructionInfo mInfo;
    std::vector<std::unique_ptr<BulletShape>> mShapes;
    std::unique_ptr<BulletRigidBody> mChassis;
    std::vector<std::unique_ptr<BulletRigidBody>> mBodies;
    std::vector<std::unique_ptr<BulletWheel>> mWheels;
};

TEST(RaycastWheelNoise, LatticeValuesAndBilinearSamples)
{
    // Values worked out with wrapping 32-bit arithmetic outside this code.
    const struct
    {
        int x;
        int y;
        double value;
    } lattice[] = {{0, 0, -0.2817909838631749}, {1, 0, -0.6364480191841722}, {0, 1, -0.5843862378969789},
                   {1, 1, -0.8365688575431705}, {-1, 0, 0.2758994987234473}, {3, -2, 0.8121135598048568}};
    for (const auto& c : lattice)
    {
        EXPECT_NEAR(BulletWheel::groundNoiseHash(c.x, c.y), c.value, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(BulletWheel::sampleGroundNoise(float(c.x), float(c.y)), c.value, 1e-6);
    }
    EXPECT_NEAR(BulletWheel::sampleGroundNoise(0.5f, 0.5f), -0.5847985246218741, 1e-6);
    EXPECT_NEAR(BulletWheel::sampleGroundNoise(0.5f, 0.25f), -0.5219590130727738, 1e-6);
    for (int i = -1000; i < 1000; i += 7)
    {
        const float v = BulletWheel::groundNoiseHash(i, i * 31 + 5);
        EXPECT_GT(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST_F(RaycastWheel, ConstructionSetsTravelLimitsAndSavesTheTunables)
{
    BulletWheel& wheel = addWheel();
    EXPECT_FLOAT_EQ(wheel.mMinSuspensionLength, 0.2f);
    EXPECT_FLOAT_EQ(wheel.mMaxSuspensionLength, 0.8f);
    EXPECT_FLOAT_EQ(wheel.mInertia, 1.2f);
    EXPECT_FLOAT_EQ(wheel.mRaycastInfo.suspensionRestLength, 0.5f);
    EXPECT_FLOAT_EQ(wheel.mLastSuspensionLength, 0.5f);
    wheel.tuneSetSuspensionLen(0.6f);
    EXPECT_FLOAT_EQ(wheel.mMinSuspensionLength, 0.3f);
    EXPECT_FLOAT_EQ(wheel.mMaxSuspensionLength, 0.9f);
    wheel.tuneSetSuspensionStiffness(40.0f);
    wheel.mWheelScale = 2.0f;
    wheel.tuneSetWheelRadius(0.5f);
    EXPECT_FLOAT_EQ(wheel.mInertia, 1.2f * 4.0f);
    wheel.mWheelScale = 1.0f;
    wheel.popData();
    EXPECT_FLOAT_EQ(wheel.tuneGetSuspensionLen(), 0.5f);
    EXPECT_FLOAT_EQ(wheel.tuneGetSuspensionStiffness(), 25.0f);
    EXPECT_FLOAT_EQ(wheel.tuneGetWheelRadius(), 0.3f);
    EXPECT_FLOAT_EQ(wheel.mInertia, 1.2f);
    EXPECT_FLOAT_EQ(wheel.mMaxSuspensionLength, 0.9f); // the limits keep their tuned values
}

TEST_F(RaycastWheel, InTheAirItHasNoForceFullLengthAndOpensItsCamber)
{
    mInfo.camberMax = 0.1f;
    BulletWheel& wheel = addWheel();
    for (int i = 1; i <= 3; ++i)
    {
        wheel.update(kDt);
        EXPECT_FALSE(wheel.mRaycastInfo.isInContact);
        EXPECT_EQ(wheel.mWheelsSuspensionForce, 0.0f);
        EXPECT_FLOAT_EQ(wheel.mRaycastInfo.suspensionLength, 0.5f);
        EXPECT_EQ(wheel.mRaycastInfo.contactNormalWS, wheel.mRaycastInfo.wheelDirectionWS);
        EXPECT_NEAR(wheel.mCamber, 0.03f * i, 1e-6f);
        EXPECT_FLOAT_EQ(wheel.mCompression, 0.0f);
    }
}

TEST_F(RaycastWheel, SpringForceDependsOnTheSlopeAndDampingOnTheDirection)
{
    // {ground turned about z (rad), chassis vertical speed, force}: the ground passes 0.7 m under
    // the hard point, so the suspension is 0.4 long, 0.1 short of rest: 100 kg × 25 × 0.1 = 250 N
    // times the inverse contact dot, times 0.3 on steep ground, minus damping.
    const struct
    {
        float slope;
        float speed;
        float force;
    } cases[] = {
        {0.0f, 0.0f, 250.0f},
        {0.0f, -1.0f, 100.0f * (2.5f + 1.0f * 1.0f)}, // compressing: damping 1
        {0.0f, 0.5f, 100.0f * (2.5f - 0.5f * 3.0f)},  // relaxing: damping 3
        {0.0f, 1.0f, 0.0f},                           // never pulls
        {SIMD_PI / 3.0f, 0.0f, 250.0f * 0.3f * 2.0f}, // |cos 60°| < 0.7, 1 / cos 60°
        {1.4835299f, -1.0f, 250.0f * 0.3f * 10.0f},   // 85°: grazing, inverse dot 10, no damping
    };
    for (const auto& c : cases)
    {
        mWheels.clear();
        mBodies.clear();
        addGround(btVector3(0.0f, 0.0f, 0.0f), btQuaternion(btVector3(0, 0, 1), c.slope));
        mChassis->setLinearVelocity(btVector3(0.0f, c.speed, 0.0f));
        BulletWheel& wheel = addWheel();
        wheel.update(kDt);
        ASSERT_TRUE(wheel.mRaycastInfo.isInContact) << c.slope;
        EXPECT_NEAR(wheel.mRaycastInfo.suspensionLength, 0.4f, 2e-3f) << c.slope;
        EXPECT_NEAR(wheel.mWheelsSuspensionForce, c.force, c.force * 0.02f + 1.0f)
            << c.slope << " " << c.speed;
        EXPECT_NEAR(wheel.mCompression, 0.2f, 5e-3f);
    }
}

TEST_F(RaycastWheel, ContactClampsToTheTravelAndClosesTheCamber)
{
    addPlane();
    mInfo.camberMin = -0.05f;
    mInfo.camberMax = 0.05f;
    BulletWheel& wheel = addWheel();
    wheel.mCamber = 0.05f;
    mChassis->setMatrix(at(0.0f, 0.35f, 0.0f)); // 0.05 m of suspension left: clamped to 0.2
    wheel.update(kDt);
    EXPECT_FLOAT_EQ(wheel.mRaycastInfo.suspensionLength, 0.2f);
    EXPECT_NEAR(wheel.mCamber, 0.02f, 1e-6f);
    wheel.update(kDt);
    wheel.update(kDt);
    EXPECT_NEAR(wheel.mCamber, -0.04f, 1e-6f);
    wheel.update(kDt);
    EXPECT_FLOAT_EQ(wheel.mCamber, -0.05f); // down by 0.03 a step, not below the minimum
}

TEST_F(RaycastWheel, GroundOwnerAndTheGroundsPointVelocity)
{
    // A platform turned a quarter about y, moving along x and spinning about y.
    BulletRigidBody* ground =
        addGround(btVector3(0.0f, 0.0f, 0.0f), btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), 50.0f);
    ground->setLinearVelocity(btVector3(1.0f, 0.0f, 0.0f));
    ground->setAngularVelocity(btVector3(0.0f, 2.0f, 0.0f));
    btTransform place = ground->getMatrixNow();
    place.setOrigin(btVector3(1.0f, -1.0f, 0.5f)); // its top still at y = 0, the wheel off its centre
    ground->setMatrix(place);
    BulletWheel& wheel = addWheel();
    wheel.update(kDt);
    ASSERT_TRUE(wheel.mRaycastInfo.isInContact);
    // The contact at (0, 0, 0) is (−1, 1, −0.5) from the centre: (1, 0, 0) + (0, 2, 0) × (−1, 1, −0.5).
    EXPECT_NEAR(wheel.mGroundPointVelocity.x(), 1.0f - 1.0f, 1e-3f);
    EXPECT_NEAR(wheel.mGroundPointVelocity.y(), 0.0f, 1e-3f);
    EXPECT_NEAR(wheel.mGroundPointVelocity.z(), 2.0f, 1e-3f);
    ASSERT_NE(wheel.mRaycastInfo.groundOwner.get(), nullptr); // the placeholder stands in
    EXPECT_EQ(wheel.mRaycastInfo.groundObject, ground->getBody());

    cWeakPtrBase owner;
    ground->setUserData(&owner);
    wheel.update(kDt);
    EXPECT_EQ(wheel.mRaycastInfo.groundOwner.get(), &owner);
}

TEST_F(RaycastWheel, OnlyGroundGroupBodiesWithContactResponseCarryIt)
{
    // A body outside group 16 right under the wheel is not seen; a trigger in group 16 gives no contact.
    mBodies.emplace_back(mWorld.createRigidBody(mShapes[0].get(), at(0.0f, 0.2f, 0.0f), 1, -1));
    BulletRigidBody* trigger = addGround(btVector3(0.0f, 0.0f, 0.0f));
    trigger->setTrigger();
    BulletWheel& wheel = addWheel();
    wheel.update(kDt);
    EXPECT_FALSE(wheel.mRaycastInfo.isInContact);
    trigger->clearTrigger();
    wheel.update(kDt);
    EXPECT_TRUE(wheel.mRaycastInfo.isInContact);
}

TEST_F(RaycastWheel, SideRaysKeepTheGroundWhenItFallsAwayUnderTheCentre)
{
    // Ground ends 0.1 m left of the wheel at x = -1 (a left wheel: its side rays look 0.3 m further
    // left). Standing on the ground first, then moved over the edge, it keeps the contact.
    addGround(btVector3(-6.2f, 0.0f, 0.0f)); // top face spans x from -11.2 to -1.2
    mInfo.chassisConnectionPoint = btVector3(-1.0f, 0.0f, 0.0f);
    BulletWheel& wheel = addWheel();
    mChassis->setMatrix(at(-1.0f, 0.7f, 0.0f));
    wheel.update(kDt);
    ASSERT_TRUE(wheel.mRaycastInfo.isInContact);
    mChassis->setMatrix(at(0.0f, 0.7f, 0.0f)); // the wheel's hard point at x = -1, over the gap
    wheel.update(kDt);
    ASSERT_TRUE(wheel.mRaycastInfo.isInContact);
    EXPECT_NEAR(wheel.mRaycastInfo.suspensionLength, 0.4f, 2e-3f);
    EXPECT_NEAR(wheel.mRaycastInfo.contactPointWS.x(), -1.0f, 1e-4f); // moved back under the wheel

    // A wheel that starts over the gap has no side rays to look with.
    mWheels.clear();
    BulletWheel& fresh = addWheel();
    fresh.update(kDt);
    EXPECT_FALSE(fresh.mRaycastInfo.isInContact);
    // A right wheel looks the other way, away from this ground.
    mInfo.chassisConnectionPoint = btVector3(1.0f, 0.0f, 0.0f);
    mChassis->setMatrix(at(-2.0f, 0.7f, 0.0f)); // hard point at x = -1 again
    BulletWheel& right = addWheel();
    right.update(kDt);
    mChassis->setMatrix(at(-1.6f, 0.7f, 0.0f)); // hard point at x = -0.6, 0.6 past the edge
    right.update(kDt);
    EXPECT_FALSE(right.mRaycastInfo.isInContact);
}

TEST_F(RaycastWheel, BumpsRoughenTheGroundOnlyUnderASpinningWheelWithSmallBumps)
{
    addPlane();
    mChassis->setMatrix(at(0.37f, 0.7f, 0.81f));
    BulletWheel& wheel = addWheel();
    wheel.update(kDt);
    const float flat = wheel.mRaycastInfo.suspensionLength;
    EXPECT_NEAR(flat, 0.4f, 1e-4f);

    wheel.mSpin = 10.0f;
    wheel.mLargeDips = true; // alone it does nothing
    wheel.update(kDt);
    EXPECT_FLOAT_EQ(wheel.mRaycastInfo.suspensionLength, flat);

    wheel.mLargeDips = false;
    wheel.mSmallBumps = true;
    wheel.mSpin = 4.0f; // too slow for bumps
    wheel.update(kDt);
    EXPECT_FLOAT_EQ(wheel.mRaycastInfo.suspensionLength, flat);

    wheel.mSpin = 10.0f;
    wheel.update(kDt);
    const float x = 0.37f;
    const float z = 0.81f;
    const float g1 = BulletWheel::sampleGroundNoise(x, z);
    const float g2 = BulletWheel::sampleGroundNoise(10.0f * x, 10.0f * z);
    const float bump = 0.05f * g1 * std::fabs(g1) + 0.02f * g2;
    // The bump comes off the hit fraction of the 0.8 m ray.
    EXPECT_NEAR(wheel.mRaycastInfo.suspensionLength, flat - 0.8f * bump, 1e-4f);

    wheel.mLargeDips = true;
    wheel.update(kDt);
    const float dips = std::min(0.0f, 0.35f * BulletWheel::sampleGroundNoise(x / 4.0f, z / 4.0f)) +
                       std::min(0.0f, 0.25f * BulletWheel::sampleGroundNoise(0.2f * x, 0.2f * z));
    EXPECT_NEAR(wheel.mRaycastInfo.suspensionLength, flat - 0.8f * (bump + dips), 1e-4f);
}

TEST_F(RaycastWheel, SpinNeverPassesTheGroundSpeedInOneStepAndStaysBounded)
{
    // {spin, free-rolling spin, wheel torque, drive torque, stopped, spin after}; inertia 1.2,
    // dt 0.01, no drivetrain inertia.
    const struct
    {
        float spin;
        float rolling;
        float wheelTorque;
        float driveTorque;
        bool stopped;
        float after;
    } cases[] = {
        {10.0f, 0.0f, 600.0f, 0.0f, false, 15.0f},    // away from the ground speed: free
        {10.0f, 12.0f, 600.0f, 0.0f, false, 12.0f},   // would pass 12: stops there
        {10.0f, 12.0f, 600.0f, 120.0f, false, 13.0f}, // ... and the drive adds after
        {10.0f, 8.0f, -600.0f, 0.0f, false, 8.0f},
        {10.0f, 5.0f, 0.0f, 0.0f, true, 5.0f}, // a stopped wheel drops to 0, caught at 5
        {10.0f, -5.0f, 0.0f, 0.0f, true, 0.0f},
        {199.0f, 0.0f, 0.0f, 1200.0f, false, 200.0f}, // bounded
        {-199.0f, 0.0f, 0.0f, -1200.0f, false, -200.0f},
    };
    BulletWheel& wheel = addWheel();
    for (const auto& c : cases)
    {
        wheel.mSpin = c.spin;
        wheel.mFreeRollingSpin = c.rolling;
        wheel.mPendingWheelTorque = c.wheelTorque;
        wheel.mPendingDriveTorque = c.driveTorque;
        wheel.applyTorques(kDt, c.stopped);
        EXPECT_NEAR(wheel.mSpin, c.after, 1e-4f) << c.spin << " " << c.rolling;
        EXPECT_EQ(wheel.mPendingWheelTorque, 0.0f);
        EXPECT_EQ(wheel.mPendingDriveTorque, 0.0f);
    }
    wheel.mEnabled = false;
    wheel.mSpin = 50.0f;
    wheel.mFreeRollingSpin = 60.0f;
    wheel.applyTorques(kDt, false);
    EXPECT_EQ(wheel.mSpin, 0.0f);

    wheel.mEnabled = true;
    wheel.mFreeRollingSpin = 0.0f;
    for (const float spin : {200.0f, -200.0f})
        for (int i = 0; i < 500; ++i)
        {
            wheel.mSpin = spin;
            wheel.applyTorques(kDt, false);
            ASSERT_GE(wheel.mSpinAngle, 0.0f);
            ASSERT_LT(wheel.mSpinAngle, 360.0f);
        }
    // A turn back by less than the float spacing at 360 (about 3e-5 degrees) must not land on 360.
    wheel.mSpinAngle = 0.0f;
    wheel.mSpin = wheel.mFreeRollingSpin = -1e-5f;
    wheel.applyTorques(kDt, false);
    EXPECT_GE(wheel.mSpinAngle, 0.0f);
    EXPECT_LT(wheel.mSpinAngle, 360.0f);
}

TEST_F(RaycastWheel, RenderTransformsSteerCamberAndRoll)
{
    mInfo.chassisConnectionPoint = btVector3(-0.8f, 0.0f, 1.0f);
    BulletWheel& wheel = addWheel();
    wheel.calcPositions();
    wheel.resetRayInfo(); // drawn at the rest length 0.5
    // Unturned, the wheel's x axis is the world axle (−1, 0, 0), its y forward, its z up.
    btTransform m = wheel.getMatrix();
    EXPECT_NEAR((m.getBasis().getColumn(0) - btVector3(-1, 0, 0)).length(), 0.0f, 1e-6f);
    EXPECT_NEAR((m.getBasis().getColumn(1) - btVector3(0, 0, 1)).length(), 0.0f, 1e-6f);
    EXPECT_NEAR((m.getOrigin() - btVector3(-0.8f, 0.2f, 1.0f)).length(), 0.0f, 1e-6f);

    wheel.setSteerAngle(0.3f);
    wheel.mSpinAngle = 90.0f;
    wheel.mRenderLengthOffset = 0.1f;
    m = wheel.getMatrix();
    // Steered about up, then rolled about the axle: the forward axis tilts, the axle only turns.
    const btVector3 steeredAxle(-std::cos(0.3f), 0.0f, std::sin(0.3f));
    EXPECT_NEAR((m.getBasis().getColumn(0) - steeredAxle).length(), 0.0f, 1e-5f);
    EXPECT_NEAR(m.getOrigin().y(), 0.1f, 1e-6f);
    const btTransform noRoll = wheel.getMatrixNoRoll();
    EXPECT_NEAR(noRoll.getBasis().getColumn(1).y(), 0.0f, 1e-6f);
    EXPECT_NEAR(noRoll.getOrigin().y(), 0.2f, 1e-6f);
    const btTransform noSteer = wheel.getMatrixNoSteer();
    EXPECT_NEAR((noSteer.getBasis().getColumn(0) - btVector3(-1, 0, 0)).length(), 0.0f, 1e-5f);

    wheel.setSteerAngle(0.0f);
    wheel.mSpinAngle = 0.0f;
    wheel.mCamber = 0.1f;
    // A left wheel turns by +camber about its forward axis (its top towards −x), a right one by −camber.
    const float leftUpX = wheel.getMatrix().getBasis().getColumn(2).x();
    EXPECT_NEAR(leftUpX, -std::sin(0.1f), 1e-5f);
    wheel.mChassisConnectionPointCS.setX(0.8f);
    EXPECT_NEAR(wheel.getMatrix().getBasis().getColumn(2).x(), std::sin(0.1f), 1e-5f);

    const btTransform bone = wheel.getBoneTransform(btVector3(0.7f, 9.0f, 1.1f));
    EXPECT_EQ(bone.getBasis(), btMatrix3x3::getIdentity());
    EXPECT_NEAR((bone.getOrigin() - btVector3(0.7f, -0.5f, 1.1f)).length(), 0.0f, 1e-6f);
    EXPECT_NEAR((wheel.getHubPosLocal() - btVector3(0.8f, -0.5f, 1.0f)).length(), 0.0f, 1e-6f);
    wheel.setSteerAngle(-3.0f);
    EXPECT_FLOAT_EQ(wheel.mSteerAngle, -0.75f);
}

TEST_F(RaycastWheel, DrawnLengthFollowsAtTwoMetresASecond)
{
    addPlane();
    BulletWheel& wheel = addWheel();
    wheel.resetRayInfo();
    wheel.update(kDt); // from the rest length 0.5 towards 0.4: 0.02 a step
    EXPECT_NEAR(wheel.mRaycastInfo.smoothedSuspensionLength, 0.48f, 1e-5f);
    for (int i = 0; i < 4; ++i)
        wheel.update(kDt);
    EXPECT_NEAR(wheel.mRaycastInfo.smoothedSuspensionLength, 0.4f, 1e-4f); // reached, not passed
    wheel.mHeightSmoothing = false;
    mChassis->setMatrix(at(0.0f, 0.6f, 0.0f));
    wheel.update(kDt);
    EXPECT_FLOAT_EQ(wheel.mRaycastInfo.smoothedSuspensionLength, wheel.mRaycastInfo.suspensionLength);
}

} // namespace
