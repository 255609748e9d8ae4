// The simple ray-cast vehicle over real physics, with definitions read through the real file manager
// from a temporary folder: what a definition builds, the slip effect, and a car that settles on its
// springs, pulls away under wheel torque, turns and brakes.

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletSimpleVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/cSimpleVehicleTemplate.h"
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

using namespace Tovk;
using namespace vehicletest;
using testsupport::JavaVm;
using testsupport::LocalRef;

// The test car: 2000 kg on the test wheels.
std::string wheel(float x, float z, bool steered)
{
    return wheelXml(x, z, steered ? "<STEERED value=\"1\"/>" : "");
}

const std::string kCarXml = "<VEHICLE><CHASSIS><SHAPE type=\"BOX\" mass=\"2000\"><SIZE x=\"1.8\" y=\"0.6\" "
                            "z=\"4\"/></SHAPE></CHASSIS><WHEELS>" +
                            wheel(-0.8f, 1.3f, true) + wheel(0.8f, 1.3f, true) + wheel(-0.8f, -1.3f, false) +
                            wheel(0.8f, -1.3f, false) +
                            "</WHEELS><FRICTION side=\"0.8\" forward=\"0.6\" rolling=\"0.01\"/></VEHICLE>";

class SimpleVehicle : public FlatGround
{
protected:
    SimpleVehicle() : FlatGround("simple-vehicle") {}
    /// Runs the car for seconds, each step through the given input; fails on the first NaN.
    template <typename Input> void drive(BulletSimpleVehicle& car, float seconds, Input input)
    {
        const int steps = static_cast<int>(std::lround(seconds / mStep));
        for (int i = 0; i < steps; ++i)
        {
            input(car);
            car.update(mStep);
            mWorld.step(mStep, 1);
            const btTransform place = car.getMatrixNow();
            ASSERT_TRUE(finite(place.getOrigin()) && finite(car.getLinearVelocity())) << "step " << i;
            for (const auto& w : car.mWheels)
                ASSERT_TRUE(std::isfinite(w->mSpin)) << "step " << i;
        }
    }

    float mStep = kStep;
};

TEST_F(SimpleVehicle, SettlesAcceleratesTurnsAndBrakes)
{
    write("car.xml", kCarXml);
    BulletSimpleVehicle car(&mWorld);
    btTransform start = at(0.0f, 1.3f, 0.0f);
    car.create("car.xml", start);
    ASSERT_NE(car.getChassis(), nullptr);
    ASSERT_EQ(car.mWheels.size(), 4u);

    drive(car, 3.0f, [](BulletSimpleVehicle&) {});
    EXPECT_EQ(car.getWheelsOnGround(), 4);
    EXPECT_LT(car.getVehicleSpeed(), 0.05f);
    // Hub one radius above the ground, spring compressed by g / (4 k) below its rest length.
    const float expectedHeight = kRadius + (kRestLength - kGravity / (4.0f * kStiffness)) - kConnectionY;
    EXPECT_NEAR(car.getMatrixNow().getOrigin().y(), expectedHeight, 0.01f);

    // Negative spin rolls the car backwards in this model, so forward drive is positive torque.
    drive(car, 3.0f, [](BulletSimpleVehicle& c) { c.addTorqueToWheels(300.0f); });
    const float speed = car.getSignedVehicleSpeed();
    EXPECT_GT(speed, 3.0f);
    const btVector3 heading = car.getMatrixNow().getBasis().getColumn(2);
    EXPECT_NEAR(heading.x(), 0.0f, 0.05f);

    // Steering turns the front wheels about the up axis towards +x, so the nose follows.
    drive(car, 1.5f,
          [](BulletSimpleVehicle& c)
          {
              c.setSteerAngle(0.3f);
              c.addTorqueToWheels(150.0f);
          });
    EXPECT_GT(car.getMatrixNow().getBasis().getColumn(2).x(), 0.2f);
    EXPECT_EQ(car.mWheels[0]->mSteerAngle, 0.3f);
    EXPECT_EQ(car.mWheels[2]->mSteerAngle, 0.0f);

    // The full brake stops any wheel it would turn backwards, so the wheels stand still and the
    // tyres wear the car's speed away; the last stretch decays slowly, hence the long run.
    const float before = car.getVehicleSpeed();
    car.setSteerAngle(0.0f);
    car.setBrake(1.0f);
    drive(car, 1.0f, [](BulletSimpleVehicle&) {});
    EXPECT_LT(car.getVehicleSpeed(), before - 1.0f);
    drive(car, 7.0f, [](BulletSimpleVehicle&) {});
    EXPECT_LT(car.getVehicleSpeed(), 0.1f);
    for (const auto& w : car.mWheels)
        EXPECT_EQ(w->mSpin, 0.0f);
    EXPECT_EQ(car.getWheelsOnGround(), 4);
}

TEST_F(SimpleVehicle, DrivesAtTheGameStep)
{
    write("car.xml", kCarXml);
    BulletSimpleVehicle car(&mWorld);
    btTransform start = at(0.0f, 1.3f, 0.0f);
    car.create("car.xml", start);
    ASSERT_NE(car.getChassis(), nullptr);
    mStep = kGameStep;
    drive(car, 2.0f, [](BulletSimpleVehicle&) {});
    EXPECT_EQ(car.getWheelsOnGround(), 4);
    drive(car, 3.0f, [](BulletSimpleVehicle& c) { c.addTorqueToWheels(300.0f); });
    EXPECT_GT(car.getSignedVehicleSpeed(), 2.0f);
    EXPECT_NEAR(car.getMatrixNow().getBasis().getColumn(2).x(), 0.0f, 0.05f);
}

TEST_F(SimpleVehicle, SlipEffectHoldsItsOwnValueAfterItEnds)
{
    write("car.xml", kCarXml);
    BulletSimpleVehicle car(&mWorld);
    btTransform start = at(0.0f, 1.3f, 0.0f);
    car.create("car.xml", start);
    ASSERT_NE(car.getChassis(), nullptr);
    EXPECT_FLOAT_EQ(car.mSideFriction, 0.8f);

    car.slipEffect(2.0f, 0.5f);
    drive(car, 1.9f, [](BulletSimpleVehicle&) {});
    EXPECT_TRUE(car.mSlipEffectActive);
    EXPECT_FLOAT_EQ(car.mSideFriction, 0.5f);
    drive(car, 0.2f, [](BulletSimpleVehicle&) {});
    EXPECT_FALSE(car.mSlipEffectActive);
    EXPECT_FLOAT_EQ(car.mSideFriction, 0.5f);

    // reset() ends a running effect at its restore value.
    car.slipEffect(5.0f, 2.5f);
    car.reset();
    EXPECT_FALSE(car.mSlipEffectActive);
    EXPECT_FLOAT_EQ(car.mSideFriction, 2.5f);
}

TEST_F(SimpleVehicle, DefinitionFormat)
{
    write("mixed.xml", R"(<VEHICLE><CHASSIS>
          <SHAPE type="convex" mass="50" file="hull.phy" vertFirst="0" vertCount="4"/>
          <SHAPE type="Sphere" mass="300"><SIZE x="0.5"/><POS x="0" y="0.2" z="0"/></SHAPE>
        </CHASSIS>
        <WHEELS><WHEEL><SUSPENSIONTRAVEL value="0.02"/><STEERED value="0"/></WHEEL></WHEELS>
        <FRICTION forward="2.5" air="0.9" brakeforce="2"/></VEHICLE>)");
    BulletSimpleVehicle car(&mWorld);
    btTransform start = at(0.0f, 5.0f, 0.0f);
    car.create("mixed.xml", start);
    ASSERT_NE(car.getChassis(), nullptr);
    // The convex element gives no shape, so the sphere alone is the chassis, not a compound.
    ASSERT_EQ(car.mShapes.size(), 1u);
    EXPECT_EQ(car.mShapes[0]->getKind(), eShapeKind::Sphere);
    EXPECT_FLOAT_EQ(car.getChassis()->getMass(), 300.0f);
    EXPECT_FLOAT_EQ(car.getChassis()->getFriction(), 1.8f);
    const btBroadphaseProxy* proxy = car.getChassis()->getBody()->getBroadphaseHandle();
    EXPECT_EQ(proxy->m_collisionFilterGroup, 2);
    EXPECT_EQ(proxy->m_collisionFilterMask, 0x19);

    ASSERT_EQ(car.mWheels.size(), 1u);
    const BulletWheel& only = *car.mWheels[0];
    EXPECT_FLOAT_EQ(only.mMaxSuspensionTravelCm, 20.0f); // 0.02 × 1000
    EXPECT_FLOAT_EQ(only.mMinSuspensionLength, 1.0f - 0.2f);
    EXPECT_FALSE(only.mSteered);
    EXPECT_FLOAT_EQ(only.mWheelsRadius, 0.3f);

    EXPECT_FLOAT_EQ(car.mSideFriction, 0.0f); // always read when FRICTION is there
    EXPECT_FLOAT_EQ(car.mForwardFriction, 2.5f);
    EXPECT_FLOAT_EQ(car.mAirDrag, 0.9f);
    EXPECT_FLOAT_EQ(car.mRollingDrag, 2.5f);
    EXPECT_FLOAT_EQ(car.mBrakeTorque, 560.0f);

    car.setGhostMode(true);
    EXPECT_EQ(proxy->m_collisionFilterGroup, 512);
    EXPECT_EQ(proxy->m_collisionFilterMask, 0);
    car.setGhostMode(false);
    EXPECT_EQ(proxy->m_collisionFilterGroup, 2);
    EXPECT_EQ(proxy->m_collisionFilterMask, 0x19);

    // Several shapes make a compound that sums their masses.
    write("two.xml", R"(<VEHICLE><CHASSIS><SHAPE type="box" mass="400"/><SHAPE type="capsule" mass="100">
          <SIZE x="0.3" y="1"/></SHAPE></CHASSIS></VEHICLE>)");
    BulletSimpleVehicle twin(&mWorld);
    btTransform aside = at(10.0f, 5.0f, 0.0f);
    twin.create("two.xml", aside);
    ASSERT_NE(twin.getChassis(), nullptr);
    EXPECT_EQ(twin.mShapes[0]->getKind(), eShapeKind::Compound);
    EXPECT_FLOAT_EQ(twin.getChassis()->getMass(), 500.0f);
}

TEST_F(SimpleVehicle, TemplateServesSeveralCarsAndMissingFilesBuildNothing)
{
    write("car.xml", kCarXml);
    cSimpleVehicleTemplate definition;
    ASSERT_TRUE(definition.load("car.xml"));
    EXPECT_EQ(definition.getName(), "car.xml");
    BulletSimpleVehicle one(&mWorld);
    BulletSimpleVehicle two(&mWorld);
    btTransform a = at(-5.0f, 1.3f, 0.0f);
    btTransform b = at(5.0f, 1.3f, 0.0f);
    one.create(&definition, a);
    two.create(&definition, b);
    ASSERT_NE(one.getChassis(), nullptr);
    ASSERT_NE(two.getChassis(), nullptr);
    EXPECT_EQ(two.mWheels.size(), 4u);
    EXPECT_NEAR(two.getSize().z(), 4.0f, 0.001f);

    cSimpleVehicleTemplate missing;
    EXPECT_FALSE(missing.load("nowhere.xml"));
    EXPECT_TRUE(missing.getName().empty());

    // A vehicle whose file is missing stays empty, and every operation on it is safe.
    BulletSimpleVehicle empty(&mWorld);
    btTransform start = at(0.0f, 1.0f, 0.0f);
    empty.create("nowhere.xml", start);
    empty.create(&missing, start);
    EXPECT_EQ(empty.getChassis(), nullptr);
    empty.update(kStep);
    empty.stepWheels(kStep);
    empty.simpleUpdateWheels();
    empty.addTorqueToWheels(10.0f);
    empty.setGhostMode(true);
    empty.reset();
    empty.setMatrix(start);
    EXPECT_EQ(empty.getSignedVehicleSpeed(), 0.0f);
    EXPECT_EQ(empty.getWheelRadius(3), 1.0f);
    EXPECT_EQ(empty.getSize(), btVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(empty.getWheelsOnGround(), 0);
}

} // namespace
