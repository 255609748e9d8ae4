#pragma once

#include "Core/vehicle/WheelConstructionInfo.h"

#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace Tovk
{

class BulletShape;

/// Reads the parts that the vehicle models share in their definitions: numbers read without regard to
/// the process locale, chassis shapes of the four primitive kinds ("box", "sphere", "cylinder",
/// "capsule") and the ray-cast wheels. The simple and the drivetrain vehicle place a shape by its
/// position alone.
class cSimpleChassisReader
{
public:
    /// The attribute as a float, or the fallback when it is missing.
    static float readFloat(const pugi::xml_node& node, const char* name, float fallback);
    static int readInt(const pugi::xml_node& node, const char* name, int fallback);
    /// "x", "y" and "z", each the fallback when missing.
    static btVector3 readVector(const pugi::xml_node& node, float fallback);
    /// The "value" of a child element, or the fallback when the element is missing.
    static float readValue(const pugi::xml_node& parent, const char* element, float fallback);

    /// The ray-cast wheel of a "WHEEL" element; the definition gives the suspension travel in units
    /// of 1 / travelToCentimetres cm.
    static WheelConstructionInfo readWheel(const pugi::xml_node& wheel, float travelToCentimetres);

    /// An empty shape of a primitive kind, named without regard to case; null for another name.
    static std::unique_ptr<BulletShape> makePrimitive(const char* type);
    /// One "SHAPE" element; null for another type or a shape the library cannot build.
    static std::unique_ptr<BulletShape> buildShape(const pugi::xml_node& shape);
    /// The chassis of every "SHAPE" under the element: the one shape itself, or a compound that owns
    /// them all; null when no shape results.
    static std::unique_ptr<BulletShape> buildChassisShape(const pugi::xml_node& chassis);
    /// The one part itself, or a compound that owns them all; null without parts.
    static std::unique_ptr<BulletShape> combine(std::vector<std::unique_ptr<BulletShape>> parts);
};

} // namespace Tovk
