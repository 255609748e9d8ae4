/*
 * Builds the car from its XML definition. create() loads and parses the file, then reads chassis,
 * wheels and engine in that order, and setDefaults() finishes with values derived from them. Most
 * readers pass a field's present value as the fallback, so a definition need only name what
 * differs. pugixml returns an empty node for a missing child, which is why chained lookups go
 * unchecked.
 */
#include "Core/vehicle/BulletVehicleSim.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/vehicle/VehicleChassis.h"
#include "Core/vehicle/cSimpleChassisReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>

namespace Tovk
{

namespace
{

constexpr float kChassisFriction = 0.8f;
/// The definition gives the travel in tenths of the unit the game's vehicle uses.
constexpr float kTravelToCentimetres = 1000.0f;
/// Taken by a first wheel that gives no radius, which would otherwise have none at all.
constexpr float kFallbackRadius = 0.3f;
// Coefficients for rpm in thousands. At 3000 rpm they give 33 + 1.84 × 3 + 0.136 × 9 + 0.031 × 27
// = 40.6 N·m of engine brake.
constexpr float kDefaultEngineBrake[BulletVehicleSim::kEngineBrakeTerms] = {33.0f, 1.84f, 0.136f, 0.031f};

using Reader = cSimpleChassisReader;

// Fills a wheel from its node over the struct's own defaults. Only the radius falls back to the
// wheel before: if the first gives 0.33 and the third 0.35, the second gets 0.33 and the fourth
// 0.35.
WheelSimConstructionInfo readWheel(const pugi::xml_node& node, float previousRadius)
{
    WheelSimConstructionInfo info;
    info.chassisConnectionPoint = Reader::readVector(node.child("CONNECTIONPOINT"), 0.0f);
    info.suspensionRestLength = Reader::readValue(node, "SUSPENSION_RESTLENGTH", info.suspensionRestLength);
    // The default is divided first so that the multiplication restores it unchanged; a file value
    // of 0.02 becomes 20.
    info.maxSuspensionTravelCm =
        Reader::readValue(node, "SUSPENSIONTRAVEL", info.maxSuspensionTravelCm / kTravelToCentimetres) *
        kTravelToCentimetres;
    info.suspensionStiffness = Reader::readValue(node, "STIFFNESS", info.suspensionStiffness);
    info.wheelsDampingCompression =
        Reader::readValue(node, "DAMPINGCOMPRESSION", info.wheelsDampingCompression);
    info.wheelsDampingRelaxation = Reader::readValue(node, "DAMPINGRELAXATION", info.wheelsDampingRelaxation);
    info.driveRatio = Reader::readValue(node, "DRIVERATIO", info.driveRatio);
    info.wheelRadius = Reader::readValue(node, "RADIUS", previousRadius);
    info.brakeForce = Reader::readValue(node, "BRAKEFORCE", info.brakeForce);
    if (const pugi::xml_node steered = node.child("STEERED"))
        info.steered = Reader::readInt(steered, "value", 0) != 0;
    return info;
}

void readTyre(const pugi::xml_node& node, cPacejka& tyre)
{
    if (!node)
        return;
    // Checked for presence because the fallback of 1 would otherwise replace the tyre's own extra
    // friction.
    if (node.attribute("extrafriction"))
        tyre.setExtraFriction(Reader::readFloat(node, "extrafriction", 1.0f));
    for (const pugi::xml_node& param : node.children("PARAM"))
        tyre.setParam(Reader::readInt(param, "id", -1), Reader::readFloat(param, "val", 0.0f));
}

} // namespace

// Returns true at once for a vehicle that already has a chassis, without loading anything; a
// missing world, file manager or file name gives false.
bool BulletVehicleSim::create(const char* fileName, PhysicsWorld* world, const btTransform& transform)
{
    if (world)
        mWorld = world;
    if (mChassis || !mWorld || !cFileManager::mSingleton || !fileName)
        return static_cast<bool>(mChassis);
    const shared_ptr<cFile> file = cFileManager::mSingleton->load(fileName);
    if (!file || !file->isLoaded() || file->getSize() == 0)
        return false;
    pugi::xml_document document;
    // Parsing in place writes into the file's buffer and leaves the nodes pointing into it. The
    // buffer must outlive the document, which holds because file is declared first and so
    // destroyed last.
    if (!document.load_buffer_inplace(file->getData(), file->getSize()))
        return false;
    const pugi::xml_node vehicle = document.child("VEHICLESIM");
    if (!vehicle)
        return false;

    // The chassis comes first because each wheel is constructed with a pointer to it.
    readChassis(vehicle.child("CHASSIS"), transform);
    if (!mChassis)
        return false;
    readWheels(vehicle.child("WHEELS"));
    readEngine(vehicle.child("ENGINE"));
    // Must come last: it reads the idle speed set by readEngine() and the steered flags and brake
    // forces set by readWheels().
    setDefaults();
    return true;
}

void BulletVehicleSim::readChassis(const pugi::xml_node& chassis, const btTransform& transform)
{
    mAirDrag = Reader::readFloat(chassis, "airdrag", mAirDrag);
    std::unique_ptr<BulletShape> shape = Reader::buildChassisShape(chassis);
    if (!shape)
        return;
    mChassis = VehicleChassis::makeBody(*mWorld, std::move(shape), transform, kChassisGroup, kChassisMask,
                                        kChassisFriction, mShapes);
    // Bullet puts bodies that rest for a while to sleep and stops moving them; the chassis is kept
    // out of that.
    if (mChassis)
        mChassis->disableDeactivation();
}

// File order matters: prepareDriveTrain() gives wheels 0 and 1 one share of the centre split and
// wheels 2 and 3 the other, so a four-wheel-drive file must list its axles in pairs.
void BulletVehicleSim::readWheels(const pugi::xml_node& wheels)
{
    float radius = 0.0f;
    for (const pugi::xml_node& node : wheels.children("WHEEL"))
    {
        if (mWheels.empty() && !node.child("RADIUS"))
        {
            cLogger::logInternal(eLogSeverity::AssetWarning, "",
                                 "VehicleSim: first wheel has no RADIUS; %.2f used", kFallbackRadius);
            radius = kFallbackRadius;
        }
        const WheelSimConstructionInfo info = readWheel(node, radius);
        radius = info.wheelRadius;
        auto* wheel = new BulletWheelSim(info, mWorld, mChassis.get());
        readTyre(node.child("PACEJKA"), wheel->mTyre);
        mWheels.push_back(wheel);
    }
}

void BulletVehicleSim::readEngine(const pugi::xml_node& engine)
{
    if (!engine)
        return;
    if (engine.attribute("idlerpm"))
        mEngine.setIdleRpm(Reader::readFloat(engine, "idlerpm", mEngine.getIdleRpm()));
    mEngine.setInertia(Reader::readFloat(engine, "inertia", mEngine.getInertia()));
    mEngine.setTorqueMul(Reader::readFloat(engine, "torquemul", mEngine.getTorqueMul()));

    const pugi::xml_node gearbox = engine.child("GEARBOX");
    const int gears = Reader::readInt(gearbox, "gears", 0);
    // Only a warning: the full count is still passed to init().
    if (gears > cGearBoxSim::kMaxForwardGears)
        cLogger::logInternal(eLogSeverity::AssetWarning, "", "VehicleSim: %d gears; the box holds %d", gears,
                             cGearBoxSim::kMaxForwardGears);
    mGearBox.init(this, gears, Reader::readFloat(gearbox, "reverseratio", 0.0f),
                  Reader::readFloat(gearbox, "rearendratio", 0.0f));
    for (const pugi::xml_node& ratio : gearbox.children("RATIO"))
        mGearBox.setRatio(Reader::readInt(ratio, "id", -1), Reader::readFloat(ratio, "value", 0.0f));

    // Read like the other parts, though setDefaults puts the tuned curve in its place.
    const pugi::xml_node brake = engine.child("BRAKETORQUE");
    const char* const terms[kEngineBrakeTerms] = {"a", "b", "c", "d"};
    for (int i = 0; i < kEngineBrakeTerms; ++i)
        mEngineBrake[i] = Reader::readFloat(brake, terms[i], mEngineBrake[i]);

    // Entries stay in file order, and lookupTorque() takes the last one's rpm as the top of the
    // table, so the file has to list them by rising rpm.
    for (const pugi::xml_node& entry : engine.child("TORQUETABLE").children("ENTRY"))
        mTorqueTable.push_back(new _LookupTorqueTableEntry{Reader::readFloat(entry, "rpm", 0.0f),
                                                           Reader::readFloat(entry, "torque", 0.0f)});

    const pugi::xml_node drivetrain = engine.child("DRIVETRAIN");
    mDriveTrain.setClutchForce(Reader::readFloat(drivetrain, "clutchforce", mDriveTrain.getClutchForce()));
    const pugi::xml_node differential = drivetrain.child("DIFFERENTIAL");
    mDriveTrain.mFront.read(differential.child("FRONT"), false);
    mDriveTrain.mRear.read(differential.child("REAR"), false);
    mDriveTrain.mCenter.read(differential.child("CENTER"), true);
}

void BulletVehicleSim::setDefaults()
{
    std::copy(std::begin(kDefaultEngineBrake), std::end(kDefaultEngineBrake), mEngineBrake);
    // A copy, not a live link: changing the engine's idle rpm later does not move the speed
    // holdEngine() keeps.
    mIdleAngvel = mEngine.getIdleAngvel();
    mDriveTrain.setVehicle(this);
    // The hand brake works on the wheels that do not steer, as hard as their foot brake.
    for (BulletWheelSim* wheel : mWheels)
        wheel->mHandBrakeShare = wheel->mInfo.steered ? 0.0f : wheel->mInfo.brakeForce;
}

} // namespace Tovk
