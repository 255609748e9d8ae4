/*
 * Turns the XML elements of a vehicle definition into wheel data and collision shapes. Wheels are
 * read value by value through readValue and readFloat, while a chassis passes from
 * buildChassisShape through buildShape and makePrimitive to combine. Missing elements and
 * attributes yield fallbacks instead of errors, and shapes that cannot be built are dropped. The
 * functions share no state, so each can be used on its own.
 */
#include "Core/vehicle/cSimpleChassisReader.h"

#include "Core/object/PropertyText.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeCapsule.h"
#include "Core/physics/BulletShapeCompound.h"
#include "Core/physics/BulletShapeCylinder.h"
#include "Core/physics/BulletShapeSphere.h"

#include <pugixml.hpp>
#include <strings.h>

namespace Tovk
{

float cSimpleChassisReader::readFloat(const pugi::xml_node& node, const char* name, float fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    // An absent node has no attributes either, so callers may pass the result of child()
    // unchecked. The fallback covers absence only: text that is present is parsed into a value
    // that starts at 0.
    if (!attribute)
        return fallback;
    float value = 0.0f;
    PropertyFromString(attribute.value(), value);
    return value;
}

int cSimpleChassisReader::readInt(const pugi::xml_node& node, const char* name, int fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    int value = 0;
    PropertyFromString(attribute.value(), value);
    return value;
}

btVector3 cSimpleChassisReader::readVector(const pugi::xml_node& node, float fallback)
{
    return btVector3(readFloat(node, "x", fallback), readFloat(node, "y", fallback),
                     readFloat(node, "z", fallback));
}

float cSimpleChassisReader::readValue(const pugi::xml_node& parent, const char* element, float fallback)
{
    const pugi::xml_node node = parent.child(element);
    // An element that exists but lacks "value" also ends up with the fallback.
    return node ? readFloat(node, "value", fallback) : fallback;
}

WheelConstructionInfo cSimpleChassisReader::readWheel(const pugi::xml_node& node, float travelToCentimetres)
{
    // The defaults of a fresh info serve as fallbacks below, so a definition needs to name only
    // what differs.
    WheelConstructionInfo info;
    info.chassisConnectionPoint = readVector(node.child("CONNECTIONPOINT"), 0.0f);
    info.suspensionRestLength = readValue(node, "SUSPENSION_RESTLENGTH", info.suspensionRestLength);
    // The default is in centimetres, so it is divided first and survives the multiplication
    // unchanged. With a factor of 100, a value of 0.2 in the file becomes 20 cm and a default of
    // 30 cm stays 30. The factor must not be 0.
    info.maxSuspensionTravelCm =
        readValue(node, "SUSPENSIONTRAVEL", info.maxSuspensionTravelCm / travelToCentimetres) *
        travelToCentimetres;
    info.suspensionStiffness = readValue(node, "STIFFNESS", info.suspensionStiffness);
    info.wheelsDampingCompression = readValue(node, "DAMPINGCOMPRESSION", info.wheelsDampingCompression);
    info.wheelsDampingRelaxation = readValue(node, "DAMPINGRELAXATION", info.wheelsDampingRelaxation);
    info.steeringFactor = readValue(node, "STEERED", info.steeringFactor);
    // Both conditions count: a default steering factor alone does not make a wheel steered, and
    // neither does an explicit 0.
    info.steered = node.child("STEERED") && info.steeringFactor != 0.0f;
    info.driveRatio = readValue(node, "DRIVERATIO", info.driveRatio);
    info.wheelRadius = readValue(node, "RADIUS", info.wheelRadius);
    const pugi::xml_node camber = node.child("CAMBER");
    // A missing element or attribute gives 0 here, not the default held in info.
    info.camberMin = readFloat(camber, "min", 0.0f);
    info.camberMax = readFloat(camber, "max", 0.0f);
    return info;
}

std::unique_ptr<BulletShape> cSimpleChassisReader::makePrimitive(const char* type)
{
    if (strcasecmp(type, "box") == 0)
        return std::make_unique<BulletShapeBox>();
    if (strcasecmp(type, "sphere") == 0)
        return std::make_unique<BulletShapeSphere>();
    if (strcasecmp(type, "cylinder") == 0)
        return std::make_unique<BulletShapeCylinder>();
    if (strcasecmp(type, "capsule") == 0)
        return std::make_unique<BulletShapeCapsule>();
    return nullptr;
}

std::unique_ptr<BulletShape> cSimpleChassisReader::buildShape(const pugi::xml_node& node)
{
    // A missing type attribute matches no kind and ends in null like an unknown name.
    std::unique_ptr<BulletShape> shape = makePrimitive(node.attribute("type").value());
    if (!shape)
        return nullptr;

    const float mass = readFloat(node, "mass", 0.0f);
    // A missing SIZE gives 1 on each axis and a missing POS below gives the origin, so a bare
    // element with a known type still has full input.
    const btVector3 size = readVector(node.child("SIZE"), 1.0f);
    // Every kind reads as many of these as it needs: a box all three, a sphere the first.
    float params[3] = {size.getX(), size.getY(), size.getZ()};
    btTransform local = btTransform::getIdentity();
    local.setOrigin(readVector(node.child("POS"), 0.0f));
    shape->init(local, params, mass);
    // init reports nothing that is checked here; a wrapper left without a library shape is
    // discarded so that callers never receive an empty one.
    if (!shape->getBulletShape())
        return nullptr;
    return shape;
}

std::unique_ptr<BulletShape> cSimpleChassisReader::buildChassisShape(const pugi::xml_node& chassis)
{
    std::vector<std::unique_ptr<BulletShape>> parts;
    // An element that yields no shape is skipped and the remaining ones still form the chassis.
    for (const pugi::xml_node& node : chassis.children("SHAPE"))
        if (std::unique_ptr<BulletShape> shape = buildShape(node))
            parts.push_back(std::move(shape));
    return combine(std::move(parts));
}

std::unique_ptr<BulletShape> cSimpleChassisReader::combine(std::vector<std::unique_ptr<BulletShape>> parts)
{
    if (parts.empty())
        return nullptr;
    // A single part needs no compound around it, so callers must not assume that the result is
    // one.
    if (parts.size() == 1)
        return std::move(parts.front());

    auto compound = std::make_unique<BulletShapeCompound>();
    // The compound gets no offset and no mass of its own; parts from buildShape were already given
    // theirs.
    compound->init(btTransform::getIdentity(), nullptr, 0.0f);
    for (std::unique_ptr<BulletShape>& part : parts)
    {
        compound->AddShapeToCompound(part.get());
        // The compound now owns the wrapper and frees its library shape once.
        part->clearBulletShape();
        // Without this the vector's unique_ptr would delete a wrapper that the compound still
        // holds. It comes last, so the vector owns the part until the hand-over is complete.
        part.release();
    }
    return compound;
}

} // namespace Tovk
