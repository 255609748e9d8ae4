/*
 * Builds a simple vehicle from its XML definition: the chassis first, then the wheels, then the
 * friction values. Both create() overloads end in build(), which stops if the chassis cannot be
 * made, leaving the vehicle without wheels and with its default friction.
 */
#include "Core/vehicle/BulletSimpleVehicle.h"

#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/VehicleChassis.h"
#include "Core/vehicle/cSimpleChassisReader.h"
#include "Core/vehicle/cSimpleVehicleTemplate.h"

#include <pugixml.hpp>

namespace Tovk
{

namespace
{

constexpr float kChassisFriction = 1.8f;
/// The simple definition gives the travel in tenths of the unit the full vehicle uses.
constexpr float kTravelToCentimetres = 1000.0f;

using Reader = cSimpleChassisReader;

} // namespace

void BulletSimpleVehicle::create(cSimpleVehicleTemplate* vehicleTemplate, btTransform& transform)
{
    if (vehicleTemplate)
        build(vehicleTemplate->getDoc(), transform);
}

void BulletSimpleVehicle::create(const char* fileName, btTransform& transform)
{
    // The parsed document lives only for this call, so the build must keep no XML node in the
    // vehicle.
    cSimpleVehicleTemplate definition;
    if (definition.load(fileName))
        build(definition.getDoc(), transform);
}

void BulletSimpleVehicle::build(const pugi::xml_document& document, btTransform& transform)
{
    const pugi::xml_node vehicle = document.child("VEHICLE");
    // An existing chassis ends the build, so a second create() changes nothing.
    if (!vehicle || mChassis)
        return;
    if (!readChassis(vehicle.child("CHASSIS"), transform))
        return;
    // Each wheel is given the raw chassis pointer, so the chassis must exist by now. A missing
    // WHEELS element yields an empty node and simply no wheels.
    readWheels(vehicle.child("WHEELS"));
    if (const pugi::xml_node friction = vehicle.child("FRICTION"))
        readFriction(friction);
}

bool BulletSimpleVehicle::readChassis(const pugi::xml_node& chassis, btTransform& transform)
{
    std::unique_ptr<BulletShape> shape = Reader::buildChassisShape(chassis);
    if (!shape || !mWorld)
        return false;
    mChassis = VehicleChassis::makeBody(*mWorld, std::move(shape), transform, kChassisGroup, kChassisMask,
                                        kChassisFriction, mShapes);
    return mChassis != nullptr;
}

void BulletSimpleVehicle::readWheels(const pugi::xml_node& wheels)
{
    for (const pugi::xml_node& node : wheels.children("WHEEL"))
    {
        WheelConstructionInfo info = Reader::readWheel(node, kTravelToCentimetres);
        mWheels.emplace_back(new BulletWheel(info, mWorld, mChassis.get()));
    }
}

void BulletSimpleVehicle::readFriction(const pugi::xml_node& friction)
{
    // Side and forward pass 0 as their fallback, not the member's current value as air and rolling
    // do. The member defaults of 4.0 therefore hold only when the whole FRICTION element is
    // absent.
    mSideFriction = Reader::readFloat(friction, "side", 0.0f);
    mForwardFriction = Reader::readFloat(friction, "forward", 0.0f);
    mAirDrag = Reader::readFloat(friction, "air", mAirDrag);
    mRollingDrag = Reader::readFloat(friction, "rolling", mRollingDrag);
    // The value is a factor on the default torque, not a torque: 1.5 turns 280 into 420 N·m.
    mBrakeTorque *= Reader::readFloat(friction, "brakeforce", 1.0f);
}

} // namespace Tovk
