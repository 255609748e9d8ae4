#include "Core/vehicle/BulletVehicle.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/object/PropertyText.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeCapsule.h"
#include "Core/physics/BulletShapeCompound.h"
#include "Core/physics/BulletShapeConvex.h"
#include "Core/physics/BulletShapeCylinder.h"
#include "Core/physics/BulletShapeSphere.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/cCarEngine.h"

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

float readFloat(const pugi::xml_node& node, const char* name, float fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    float value = 0.0f;
    PropertyFromString(attribute.value(), value);
    return value;
}

int readInt(const pugi::xml_node& node, const char* name, int fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    int value = 0;
    PropertyFromString(attribute.value(), value);
    return value;
}

btVector3 readVector(const pugi::xml_node& node, float fallback)
{
    return btVector3(readFloat(node, "x", fallback), readFloat(node, "y", fallback),
                     readFloat(node, "z", fallback));
}

/// A wheel element's "value", or the fallback when the element is missing.
float readValue(const pugi::xml_node& wheel, const char* element, float fallback)
{
    const pugi::xml_node node = wheel.child(element);
    return node ? readFloat(node, "value", fallback) : fallback;
}

btTransform readPlacement(const pugi::xml_node& shape)
{
    btTransform local = btTransform::getIdentity();
    local.setOrigin(readVector(shape.child("POS"), 0.0f));
    btQuaternion rotation = btQuaternion::getIdentity();
    if (const pugi::xml_node quat = shape.child("QUATORI"))
    {
        rotation = btQuaternion(readFloat(quat, "x", 0.0f), readFloat(quat, "y", 0.0f),
                                readFloat(quat, "z", 0.0f), readFloat(quat, "w", 1.0f));
        // A zero quaternion would make every point of the shape collapse into its origin.
        if (rotation.length2() == 0.0f)
            rotation = btQuaternion::getIdentity();
        rotation.normalize();
    }
    else
    {
        const pugi::xml_node ori = shape.child("ORI");
        rotation.setEulerZYX(readFloat(ori, "y", 0.0f), readFloat(ori, "p", 0.0f), readFloat(ori, "r", 0.0f));
    }
    local.setRotation(rotation);
    return local;
}

/// A hull over a vertex range of a physics geometry file; null when the file or range is missing.
std::unique_ptr<BulletShape> buildConvex(const pugi::xml_node& shape)
{
    const char* file = shape.attribute("file").value();
    const int first = readInt(shape, "vertFirst", 0);
    const int count = readInt(shape, "vertCount", 0);
    // The face range is read with the rest of the shape, but the hull is rebuilt from its points, so
    // the faces it names shape nothing.
    [[maybe_unused]] const int faceFirst = readInt(shape, "idxStart", 0);
    [[maybe_unused]] const int faceCount = readInt(shape, "idxCount", 0);

    btVector3* vertices = nullptr;
    int* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    if (!cPhysicsMeshManager::loadPhyMesh(file, vertices, indices, vertexCount, indexCount))
    {
        cLogger::logInternal(eLogSeverity::AssetError, "", "Missing phys geom data: %s", file);
        return nullptr;
    }
    std::unique_ptr<btVector3[]> vertexOwner(vertices);
    std::unique_ptr<int[]> indexOwner(indices);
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
    std::unique_ptr<BulletShape> shape;
    if (strcasecmp(type, "box") == 0)
        shape = std::make_unique<BulletShapeBox>();
    else if (strcasecmp(type, "sphere") == 0)
        shape = std::make_unique<BulletShapeSphere>();
    else if (strcasecmp(type, "cylinder") == 0)
        shape = std::make_unique<BulletShapeCylinder>();
    else if (strcasecmp(type, "capsule") == 0)
        shape = std::make_unique<BulletShapeCapsule>();
    else if (strcasecmp(type, "convex") == 0)
        shape = buildConvex(node);
    if (!shape)
        return nullptr;

    const float mass = readFloat(node, "mass", 0.0f);
    const btVector3 size = readVector(node.child("SIZE"), 1.0f);
    float params[3] = {size.getX(), size.getY(), size.getZ()};
    shape->init(readPlacement(node), params, mass);
    if (!shape->getBulletShape())
        return nullptr;
    return shape;
}

WheelConstructionInfo readWheel(const pugi::xml_node& node)
{
    WheelConstructionInfo info;
    info.chassisConnectionPoint = readVector(node.child("CONNECTIONPOINT"), 0.0f);
    info.suspensionRestLength = readValue(node, "SUSPENSION_RESTLENGTH", info.suspensionRestLength);
    info.maxSuspensionTravelCm =
        readValue(node, "SUSPENSIONTRAVEL", info.maxSuspensionTravelCm / kMetresToCentimetres) *
        kMetresToCentimetres;
    info.suspensionStiffness = readValue(node, "STIFFNESS", info.suspensionStiffness);
    info.wheelsDampingCompression = readValue(node, "DAMPINGCOMPRESSION", info.wheelsDampingCompression);
    info.wheelsDampingRelaxation = readValue(node, "DAMPINGRELAXATION", info.wheelsDampingRelaxation);
    info.steeringFactor = readValue(node, "STEERED", info.steeringFactor);
    info.steered = node.child("STEERED") && info.steeringFactor != 0.0f;
    info.driveRatio = readValue(node, "DRIVERATIO", info.driveRatio);
    info.wheelRadius = readValue(node, "RADIUS", info.wheelRadius);
    const pugi::xml_node camber = node.child("CAMBER");
    info.camberMin = readFloat(camber, "min", 0.0f);
    info.camberMax = readFloat(camber, "max", 0.0f);
    return info;
}

} // namespace

void BulletVehicle::create(const char* fileName, btTransform& transform)
{
    const shared_ptr<cFile> file =
        cFileManager::mSingleton ? cFileManager::mSingleton->load(fileName) : nullptr;
    if (!file || !file->isLoaded() || file->getSize() == 0)
    {
        cLogger::logInternal(eLogSeverity::AssetError, "", "BulletVehicle create error. File not found: %s",
                             fileName);
        return;
    }
    pugi::xml_document document;
    if (!document.load_buffer_inplace(file->getData(), file->getSize()))
        return;
    const pugi::xml_node vehicle = document.child("VEHICLE");
    if (!vehicle)
        return;
    if (!readChassis(vehicle.child("CHASSIS"), transform))
        return;
    readWheels(vehicle.child("WHEELS"));
    if (const pugi::xml_node friction = vehicle.child("FRICTION"))
        readFriction(friction);
    if (const pugi::xml_node engine = vehicle.child("ENGINE"))
        readEngine(engine);
}

bool BulletVehicle::readChassis(const pugi::xml_node& chassis, btTransform& transform)
{
    std::vector<std::unique_ptr<BulletShape>> parts;
    for (const pugi::xml_node& node : chassis.children("SHAPE"))
        if (std::unique_ptr<BulletShape> shape = buildShape(node))
            parts.push_back(std::move(shape));
    if (parts.empty())
        return false;

    std::unique_ptr<BulletShape> body;
    if (parts.size() == 1)
    {
        body = std::move(parts.front());
    }
    else
    {
        auto compound = std::make_unique<BulletShapeCompound>();
        compound->init(btTransform::getIdentity(), nullptr, 0.0f);
        for (std::unique_ptr<BulletShape>& part : parts)
        {
            compound->AddShapeToCompound(part.get());
            // The compound now owns the wrapper and deletes its library shape.
            part->clearBulletShape();
            part.release();
        }
        body = std::move(compound);
    }

    mChassis.reset(mWorld->createRigidBody(body.get(), transform, kChassisGroup, kChassisMask));
    mShapes.push_back(std::move(body));
    if (!mChassis->getBody())
    {
        mChassis.reset();
        return false;
    }
    mChassis->setFriction(kChassisFriction);
    mChassis->disableDeactivation();
    return true;
}

void BulletVehicle::readWheels(const pugi::xml_node& wheels)
{
    for (const pugi::xml_node& node : wheels.children("WHEEL"))
    {
        if (mWheels.size() == kMaxWheels)
        {
            // The grip table holds eight wheels; more would read and write past it.
            cLogger::logInternal(eLogSeverity::AssetWarning, "",
                                 "Vehicle has more than %d wheels; the rest are left out", kMaxWheels);
            break;
        }
        WheelConstructionInfo info = readWheel(node);
        mWheels.emplace_back(new BulletWheel(info, mWorld, mChassis.get()));
    }
}

void BulletVehicle::readFriction(const pugi::xml_node& friction)
{
    mSideFriction = readFloat(friction, "side", 0.0f);
    mForwardFriction = readFloat(friction, "forward", 0.0f);
    mAirDrag = readFloat(friction, "air", mAirDrag);
    mRollingDrag = readFloat(friction, "rolling", mRollingDrag);
    mForceOffset = readFloat(friction, "forceoffset", mForceOffset);
    mBrakeTorque *= readFloat(friction, "brakeforce", 1.0f);
    for (const pugi::xml_node& elem : friction.child("SLIPCURVE").children("ELEM"))
        mSlipCurve.push_back({readFloat(elem, "slip", 0.0f), readFloat(elem, "force", 0.0f)});
}

void BulletVehicle::readEngine(const pugi::xml_node& node)
{
    mEngine = std::make_unique<cCarEngine>();
    mEngine->setParams(
        this, readFloat(node, "idleRpm", kDefaultIdleRpm), readFloat(node, "maxRpm", kDefaultMaxRpm),
        readFloat(node, "friction", kDefaultEngineFriction), readFloat(node, "mass", kDefaultEngineInertia));
    for (const pugi::xml_node& elem : node.child("TORQUETABLE").children("ELEM"))
        mEngine->addTorqueTableElem(readFloat(elem, "rpm", 0.0f), readFloat(elem, "torque", 0.0f));

    const pugi::xml_node gearbox = node.child("GEARBOX");
    if (!gearbox)
        return;
    // The box's effectiveness is read with the gearbox, but the engine's own efficiency stands for the
    // losses of the drive, so it changes nothing.
    [[maybe_unused]] const float effectiveness = readFloat(gearbox, "effectiveness", 1.0f);
    std::vector<float> ratios;
    for (const pugi::xml_node& ratio : gearbox.children("RATIO"))
        ratios.push_back(readFloat(ratio, "value", 0.0f));
    int gearCount = static_cast<int>(ratios.size());
    if (gearCount > cCarEngine::kGearSlots)
    {
        cLogger::logInternal(eLogSeverity::AssetWarning, "",
                             "Gearbox has more than %d ratios; the rest are left out",
                             cCarEngine::kGearSlots);
        gearCount = cCarEngine::kGearSlots;
    }
    mEngine->setGearboxParams(ratios, readFloat(gearbox, "diffratio", kDefaultFinalDrive),
                              readFloat(gearbox, "revratio", kDefaultReverseRatio), gearCount);
}

} // namespace Tovk
