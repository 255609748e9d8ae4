// The drivetrain simulation over real physics, with its definition read through the real file
// manager from a temporary folder: what a definition builds, and a car that settles on its springs,
// pulls away through its gears, turns and brakes.

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletVehicleSim.h"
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

// The test car: a 1000 kg chassis on the test wheels; rear-wheel drive.
std::string wheel(float x, float z, bool front)
{
    return wheelXml(x, z,
                    front ? "<STEERED value=\"1\"/><DRIVERATIO value=\"0\"/><BRAKEFORCE value=\"6000\"/>"
                          : "<DRIVERATIO value=\"1\"/><BRAKEFORCE value=\"4000\"/>");
}

const char* const kEngineXml = R"(
  <ENGINE idlerpm="800" inertia="0.2" torquemul="1">
    <GEARBOX gears="5" reverseratio="-3.2" rearendratio="3.5">
      <RATIO id="1" value="3.3"/><RATIO id="2" value="2.1"/><RATIO id="3" value="1.5"/>
      <RATIO id="4" value="1.15"/><RATIO id="5" value="0.9"/>
    </GEARBOX>
    <BRAKETORQUE a="900" b="900" c="900" d="900"/>
    <TORQUETABLE><ENTRY rpm="0" torque="150"/><ENTRY rpm="1000" torque="200"/>
      <ENTRY rpm="3000" torque="320"/><ENTRY rpm="5000" torque="300"/><ENTRY rpm="7000" torque="200"/>
    </TORQUETABLE>
    <DRIVETRAIN clutchforce="5000">
      <DIFFERENTIAL><FRONT type="OPEN"/>
        <REAR type="LSD" torquemin="-800" torquemax="800"><DRIVE><ENTRY input="0" output="0"/>
          <ENTRY input="10" output="0.5"/></DRIVE></REAR>
        <CENTER type="AVG"/></DIFFERENTIAL>
    </DRIVETRAIN>
  </ENGINE>)";

std::string carXml(const std::string& wheels)
{
    return "<VEHICLESIM><CHASSIS airdrag=\"0.3\"><SHAPE type=\"box\" mass=\"1000\"><SIZE x=\"1.8\" y=\"0.6\" "
           "z=\"4\"/></SHAPE></CHASSIS><WHEELS>" +
           wheels + "</WHEELS>" + kEngineXml + "</VEHICLESIM>";
}

const std::string kCarXml = carXml(wheel(-0.8f, 1.3f, true) + wheel(0.8f, 1.3f, true) +
                                   wheel(-0.8f, -1.3f, false) + wheel(0.8f, -1.3f, false));

class DrivetrainVehicle : public FlatGround
{
protected:
    DrivetrainVehicle() : FlatGround("drivetrain-vehicle") {}
    /// Runs the car for seconds; fails on the first NaN.
    void drive(BulletVehicleSim& car, float seconds, float step = kStep)
    {
        const int steps = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i)
        {
            car.update(step);
            mWorld.step(step, 1);
            ASSERT_TRUE(finite(car.getMatrixNow().getOrigin()) && finite(car.getLinearVelocity()))
                << "step " << i;
            ASSERT_TRUE(std::isfinite(car.getEngine().getAngvel())) << "step " << i;
            for (int w = 0; w < car.getWheelCount(); ++w)
                ASSERT_TRUE(std::isfinite(car.getWheelAngvel(w))) << "step " << i;
        }
    }
};

TEST_F(DrivetrainVehicle, SettlesAcceleratesTurnsAndBrakes)
{
    write("car.xml", kCarXml);
    BulletVehicleSim car(&mWorld);
    ASSERT_TRUE(car.create("car.xml", nullptr, at(0.0f, 1.3f, 0.0f)));
    ASSERT_EQ(car.getWheelCount(), 4);

    drive(car, 3.0f);
    EXPECT_EQ(car.getWheelsOnGround(), 4);
    EXPECT_LT(car.getSpeed(), 0.05f);
    const float expectedHeight = kRadius + (kRestLength - kGravity / (4.0f * kStiffness)) - kConnectionY;
    EXPECT_NEAR(car.getMatrixNow().getOrigin().y(), expectedHeight, 0.01f);
    EXPECT_EQ(car.getGearBox().getCurrentGear(), 0);
    // The rays half a radius ahead and behind start higher by the sagitta of the tyre's round face,
    // s = 0.35 − √(0.35² − 0.175²) = 0.046891 m, so each reports where the hub would hang if the
    // ground met the tyre there: on flat ground s lower than the centre ray's, which stays the best.
    const float sagitta = kRadius - std::sqrt(kRadius * kRadius - 0.25f * kRadius * kRadius);
    for (int w = 0; w < car.getWheelCount(); ++w)
    {
        const BulletWheelSim& each = *car.getWheel(w);
        ASSERT_TRUE(each.mRays[0].hit && each.mRays[1].hit && each.mRays[2].hit) << w;
        EXPECT_EQ(each.getBestRay(), &each.mRays[BulletWheelSim::kCentreRay]) << w;
        for (const int side : {0, 2})
            EXPECT_NEAR(each.mRays[side].suspensionLength - each.mRays[1].suspensionLength, sagitta, 0.002f)
                << w;
    }

    // The wheels carry the inertia of everything that turns with them (804 kg·m² each), so the car
    // pulls away slowly in first gear with the clutch closed.
    car.setThrottle(1.0f);
    drive(car, 10.0f);
    const float early = car.getSignedVehicleSpeed();
    drive(car, 10.0f);
    EXPECT_GT(early, 1.5f);
    EXPECT_GT(car.getSignedVehicleSpeed(), early + 1.5f);
    const cGearBoxSim& box = car.getGearBox();
    EXPECT_EQ(box.getCurrentGear(), 1);
    EXPECT_EQ(box.getClutch(), 0.0f);
    // Closed clutch: the engine turns at the driven wheels' speed through gear and final ratio.
    const float coupled = 3.3f * 3.5f * car.getDrivenWheelAngvel() * 9.549296f;
    EXPECT_GT(car.getEngine().getRpm(), 800.0f);
    EXPECT_NEAR(car.getEngine().getRpm(), coupled, 0.02f * coupled);
    EXPECT_NEAR(car.getDrivenWheelAngvel(), -car.getWheelAngvel(2), 0.5f);
    EXPECT_NEAR(car.getMatrixNow().getBasis().getColumn(2).x(), 0.0f, 0.05f);

    // A positive axis turns towards the chassis's −x side.
    car.setThrottle(0.3f);
    car.setSteerAxis(1.0f);
    drive(car, 3.0f);
    EXPECT_LT(car.getMatrixNow().getBasis().getColumn(2).x(), -0.2f);

    // Below full pedal, so that the box does not go into reverse once the car stands.
    car.setSteerAxis(0.0f);
    car.setThrottle(0.0f);
    car.setBrake(0.8f);
    drive(car, 5.0f);
    EXPECT_LT(car.getSpeed(), 0.5f);
    EXPECT_EQ(car.getWheelsOnGround(), 4);
    EXPECT_GT(car.getMatrixNow().getBasis().getColumn(1).y(), 0.9f);
}

TEST_F(DrivetrainVehicle, DrivesAtTheGameStep)
{
    write("car.xml", kCarXml);
    BulletVehicleSim car(&mWorld);
    ASSERT_TRUE(car.create("car.xml", nullptr, at(0.0f, 1.3f, 0.0f)));
    drive(car, 2.0f, kGameStep);
    EXPECT_EQ(car.getWheelsOnGround(), 4);
    car.setThrottle(1.0f);
    drive(car, 10.0f, kGameStep);
    EXPECT_GT(car.getSignedVehicleSpeed(), 1.0f);
    EXPECT_EQ(car.getGearBox().getCurrentGear(), 1);
    EXPECT_GT(car.getEngine().getRpm(), 800.0f);
}

TEST_F(DrivetrainVehicle, FourWheelDriveWithAveragingCentreDifferential)
{
    std::string all;
    for (const float z : {1.3f, -1.3f})
        for (const float x : {-0.8f, 0.8f})
        {
            std::string w = wheel(x, z, false);
            w.replace(w.find("<DRIVERATIO value=\"1\"/>"), 0, z > 0.0f ? "<STEERED value=\"1\"/>" : "");
            all += w;
        }
    write("awd.xml", carXml(all));
    BulletVehicleSim car(&mWorld);
    ASSERT_TRUE(car.create("awd.xml", nullptr, at(0.0f, 1.3f, 0.0f)));
    drive(car, 2.0f);
    car.setThrottle(1.0f);
    car.setSteerAxis(-0.5f);
    drive(car, 10.0f);
    EXPECT_GT(car.getSignedVehicleSpeed(), 1.5f);
    EXPECT_GT(car.getMatrixNow().getBasis().getColumn(2).x(), 0.1f); // a negative axis turns to +x
    // The averaging centre differential leaves all four wheels at one spin after every step.
    for (int i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(car.getWheelAngvel(i), car.getWheelAngvel(0));
    EXPECT_LT(car.getWheelAngvel(0), 0.0f);
    EXPECT_EQ(car.getWheelsOnGround(), 4);
}

TEST_F(DrivetrainVehicle, MoreWheelsAndGearsThanTheTablesHoldStaySafe)
{
    // Nine wheels (an odd one without an axle partner) and twelve gears, of which the box keeps
    // eight; the unset ratios stay 0 and shifting never walks into them.
    std::string wheels;
    for (int i = 0; i < 9; ++i)
        wheels += wheel(i % 2 ? 0.8f : -0.8f, 1.6f - 0.4f * static_cast<float>(i), false);
    std::string xml = carXml(wheels);
    xml.replace(xml.find("gears=\"5\""), 9, "gears=\"12\"");
    write("long.xml", xml);
    BulletVehicleSim car(&mWorld);
    ASSERT_TRUE(car.create("long.xml", nullptr, at(0.0f, 1.3f, 0.0f)));
    ASSERT_EQ(car.getWheelCount(), 9);
    EXPECT_EQ(car.getGearBox().getGearCount(), 8);
    drive(car, 1.0f);
    car.setThrottle(1.0f);
    drive(car, 5.0f);
    EXPECT_GT(car.getSignedVehicleSpeed(), 0.3f);
    EXPECT_LE(car.getGearBox().getCurrentGear(), 5);
}

} // namespace
