/*
 * Builds a vehicle from its XML definition: the file is loaded and parsed, then the chassis,
 * wheels, friction and engine are read in that order. The chassis must come first, because each
 * wheel is handed a pointer to it, and without one the rest is not read. Each SHAPE element
 * becomes a placed collision shape, and the shapes are combined into one body. Friction and engine
 * are optional; without their elements the vehicle keeps the defaults of its members and has no
 * engine.
 */
#include "Core/vehicle/BulletVehicle.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeConvex.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/VehicleChassis.h"
#include "Core/vehicle/cCarEngine.h"
#include "Core/vehicle/cSimpleChassisReader.h"

#include <pugixml.hpp>
#include <strings.h>

#include <memory>

namespace Tovk
{

namespace
{

constexpr float kChassisFriction = 0.8f;
constexpr float kMetresToCentimetres = 100.0f;

// What a definition leaves out of an ENGINE element.
constexpr float kDefaultIdleRpm = 999.0f;
constexpr float kDefaultMaxRpm = 7000.0f;
constexpr float kDefaultEngineFriction = 40.0f;
constexpr float kDefaultEngineInertia = 0.18f;
constexpr float kDefaultFinalDrive = 3.0f;
constexpr float kDefaultReverseRatio = -2.0f;

using Reader = cSimpleChassisReader;

// Position and rotation of one shape within the chassis. QUATORI wins over ORI when a shape has
// both; with neither, the shape is not rotated.
btTransform readPlacement(const pugi::xml_node& shape)
{
    btTransform local = btTransform::getIdentity();
    local.setOrigin(Reader::readVector(shape.child("POS"), 0.0f));
    btQuaternion rotation = btQuaternion::getIdentity();
    if (const pugi::xml_node quat = shape.child("QUATORI"))
    {
        rotation = btQuaternion(Reader::readFloat(quat, "x", 0.0f), Reader::readFloat(quat, "y", 0.0f),
                                Reader::readFloat(quat, "z", 0.0f), Reader::readFloat(quat, "w", 1.0f));
        // A zero quaternion would make every point of the shape collapse into its origin.
        if (rotation.length2() == 0.0f)
            rotation = btQuaternion::getIdentity();
        // The file's quaternion need not have unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
        rotation.normalize();
    }
    else
    {
        const pugi::xml_node ori = shape.child("ORI");
        // Bullet takes these angles in radians as yaw about Z, pitch about Y and roll about X, so
        // the attribute "y" turns the shape about Z, not about Y.
        rotation.setEulerZYX(Reader::readFloat(ori, "y", 0.0f), Reader::readFloat(ori, "p", 0.0f),
                             Reader::readFloat(ori, "r", 0.0f));
    }
    local.setRotation(rotation);
    return local;
}

/// A hull over a vertex range of a physics geometry file; null when the file or range is missing.
std::unique_ptr<BulletShape> buildConvex(const pugi::xml_node& shape)
{
    const char* file = shape.attribute("file").value();
    const int first = Reader::readInt(shape, "vertFirst", 0);
    const int count = Reader::readInt(shape, "vertCount", 0);
    // The face range is read with the rest of the shape, but the hull is rebuilt from its points, so
    // the faces it names shape nothing.
    [[maybe_unused]] const int faceFirst = Reader::readInt(shape, "idxStart", 0);
    [[maybe_unused]] const int faceCount = Reader::readInt(shape, "idxCount", 0);

    btVector3* vertices = nullptr;
    int* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    if (!cPhysicsMeshManager::loadPhyMesh(file, vertices, indices, vertexCount, indexCount))
    {
        cLogger::logInternal(eLogSeverity::AssetError, "", "Missing phys geom data: %s", file);
        return nullptr;
    }
    // From here both arrays are freed on each way out, including the range error below. They are
    // gone before buildShape() calls init() on the hull.
    std::unique_ptr<btVector3[]> vertexOwner(vertices);
    std::unique_ptr<int[]> indexOwner(indices);
    // Comparing count with vertexCount - first avoids the sum first + count, which could overflow
    // on a bad file. With 100 vertices, first 90 and count 20, 20 > 10 rejects the range. The test
    // of first comes earlier so that the difference is not negative.
    if (first < 0 || count <= 0 || first > vertexCount || count > vertexCount - first)
    {
        cLogger::logInternal(eLogSeverity::AssetError, "", "Shape range outside phys geom data: %s", file);
        return nullptr;
    }
    auto convex = std::make_unique<BulletShapeConvex>();
    convex->setData(vertices + first, count);
    return convex;
}

/// One SHAPE element built and placed; null for a type that makes no shape.
std::unique_ptr<BulletShape> buildShape(const pugi::xml_node& node)
{
    const char* type = node.attribute("type").value();
    // The type is compared without regard to case. Anything other than a convex hull goes to
    // makePrimitive(), and a null from either path drops the shape.
    std::unique_ptr<BulletShape> shape =
        strcasecmp(type, "convex") == 0 ? buildConvex(node) : Reader::makePrimitive(type);
    if (!shape)
        return nullptr;

    // A shape without a mass weighs 0, and a missing SIZE stands for 1 along each axis.
    const float mass = Reader::readFloat(node, "mass", 0.0f);
    const btVector3 size = Reader::readVector(node.child("SIZE"), 1.0f);
    float params[3] = {size.getX(), size.getY(), size.getZ()};
    shape->init(readPlacement(node), params, mass);
    // init() can leave the wrapper without a Bullet shape; it is then dropped here, so the chassis
    // is combined from usable parts.
    if (!shape->getBulletShape())
        return nullptr;
    return shape;
}

} // namespace

void BulletVehicle::create(const char* fileName, btTransform& transform)
{
    // Without a file manager the load counts as failed and ends in the same error as a missing
    // file.
    const shared_ptr<cFile> file =
        cFileManager::mSingleton ? cFileManager::mSingleton->load(fileName) : nullptr;
    if (!file || !file->isLoaded() || file->getSize() == 0)
    {
        cLogger::logInternal(eLogSeverity::AssetError, "", "BulletVehicle create error. File not found: %s",
                             fileName);
        return;
    }
    pugi::xml_document document;
    // Parsing in place writes into the file's buffer, and the nodes keep pointing into it, so the
    // file must outlive the document. Declaring file before document ensures this, as locals are
    // destroyed in reverse order.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(file->getData(), file->getSize());
    if (!parsed)
    {
        cLogger::logInternal(eLogSeverity::AssetError, "", "BulletVehicle create error. Cannot parse %s: %s",
                             fileName, parsed.description());
        return;
    }
    const pugi::xml_node vehicle = document.child("VEHICLE");
    if (!vehicle)
        return;
    // On failure mChassis stays null for a new vehicle, and update() then returns at once.
    if (!readChassis(vehicle.child("CHASSIS"), transform))
        return;
    readWheels(vehicle.child("WHEELS"));
    // The test matters: readFriction() falls back to 0 for the side and forward friction, so
    // running it on a missing element would wipe out the member defaults of 4.
    if (const pugi::xml_node friction = vehicle.child("FRICTION"))
        readFriction(friction);
    if (const pugi::xml_node engine = vehicle.child("ENGINE"))
        readEngine(engine);
}

bool BulletVehicle::readChassis(const pugi::xml_node& chassis, btTransform& transform)
{
    std::vector<std::unique_ptr<BulletShape>> parts;
    // A shape that cannot be built is skipped, and the chassis is made from the others.
    for (const pugi::xml_node& node : chassis.children("SHAPE"))
        if (std::unique_ptr<BulletShape> shape = buildShape(node))
            parts.push_back(std::move(shape));
    std::unique_ptr<BulletShape> body = Reader::combine(std::move(parts));
    if (!body)
        return false;

    mChassis = VehicleChassis::makeBody(*mWorld, std::move(body), transform, kChassisGroup, kChassisMask,
                                        kChassisFriction, mShapes);
    if (!mChassis)
        return false;
    // Bullet lets bodies at rest fall asleep and stops simulating them. The chassis is kept awake
    // so that suspension and engine forces still act on a car that has been standing.
    mChassis->disableDeactivation();
    return true;
}

void BulletVehicle::readWheels(const pugi::xml_node& wheels)
{
    // The order in the file fixes each wheel's index, which also picks its entry in mWheelGrip and
    // the wheel that getWheelRadius() answers for.
    for (const pugi::xml_node& node : wheels.children("WHEEL"))
    {
        if (mWheels.size() == kMaxWheels)
        {
            // The grip table holds eight wheels; more would read and write past it.
            cLogger::logInternal(eLogSeverity::AssetWarning, "",
                                 "Vehicle has more than %d wheels; the rest are left out", kMaxWheels);
            break;
        }
        WheelConstructionInfo info = Reader::readWheel(node, kMetresToCentimetres);
        // The wheel gets a bare pointer to the chassis, which is why the destructor clears mWheels
        // before mChassis.
        mWheels.emplace_back(new BulletWheel(info, mWorld, mChassis.get()));
    }
}

void BulletVehicle::readFriction(const pugi::xml_node& friction)
{
    // Side and forward friction become 0 when left out of the element, while air, rolling and
    // forceoffset keep their present values.
    mSideFriction = Reader::readFloat(friction, "side", 0.0f);
    mForwardFriction = Reader::readFloat(friction, "forward", 0.0f);
    mAirDrag = Reader::readFloat(friction, "air", mAirDrag);
    mRollingDrag = Reader::readFloat(friction, "rolling", mRollingDrag);
    mForceOffset = Reader::readFloat(friction, "forceoffset", mForceOffset);
    // A factor on the present torque, not a torque itself: 1.5 turns the default 280 N·m into 420.
    mBrakeTorque *= Reader::readFloat(friction, "brakeforce", 1.0f);
    // Points are stored in file order without sorting, so the file must list them by rising slip
    // for lookupSlipCurve() to work.
    for (const pugi::xml_node& elem : friction.child("SLIPCURVE").children("ELEM"))
        mSlipCurve.push_back({Reader::readFloat(elem, "slip", 0.0f), Reader::readFloat(elem, "force", 0.0f)});
}

void BulletVehicle::readEngine(const pugi::xml_node& node)
{
    mEngine = std::make_unique<cCarEngine>();
    // The engine gets this vehicle, so it must not outlive it. The attribute "mass" fills the
    // engine's inertia.
    mEngine->setParams(this, Reader::readFloat(node, "idleRpm", kDefaultIdleRpm),
                       Reader::readFloat(node, "maxRpm", kDefaultMaxRpm),
                       Reader::readFloat(node, "friction", kDefaultEngineFriction),
                       Reader::readFloat(node, "mass", kDefaultEngineInertia));
    for (const pugi::xml_node& elem : node.child("TORQUETABLE").children("ELEM"))
        mEngine->addTorqueTableElem(Reader::readFloat(elem, "rpm", 0.0f),
                                    Reader::readFloat(elem, "torque", 0.0f));

    const pugi::xml_node gearbox = node.child("GEARBOX");
    if (!gearbox)
        return;
    // The box's effectiveness is read with the gearbox, but the engine's own efficiency stands for the
    // losses of the drive, so it changes nothing.
    [[maybe_unused]] const float effectiveness = Reader::readFloat(gearbox, "effectiveness", 1.0f);
    std::vector<float> ratios;
    for (const pugi::xml_node& ratio : gearbox.children("RATIO"))
        ratios.push_back(Reader::readFloat(ratio, "value", 0.0f));
    // Just the count is cut to the slots the engine has; ratios still holds each value read, and a
    // RATIO without a value counts as 0.
    int gearCount = static_cast<int>(ratios.size());
    if (gearCount > cCarEngine::kGearSlots)
    {
        cLogger::logInternal(eLogSeverity::AssetWarning, "",
                             "Gearbox has more than %d ratios; the rest are left out",
                             cCarEngine::kGearSlots);
        gearCount = cCarEngine::kGearSlots;
    }
    mEngine->setGearboxParams(ratios, Reader::readFloat(gearbox, "diffratio", kDefaultFinalDrive),
                              Reader::readFloat(gearbox, "revratio", kDefaultReverseRatio), gearCount);
}

} // namespace Tovk
