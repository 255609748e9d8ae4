#pragma once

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

/// Reads the parts that the simple vehicle and the drivetrain vehicle share in their definitions:
/// numbers read without regard to the process locale, and chassis shapes of the four primitive kinds
/// ("box", "sphere", "cylinder", "capsule") with a mass, a size and a position but no rotation.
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

    /// One "SHAPE" element; null for another type or a shape the library cannot build.
    static std::unique_ptr<BulletShape> buildShape(const pugi::xml_node& shape);
    /// The chassis of every "SHAPE" under the element: the one shape itself, or a compound that owns
    /// them all; null when no shape results.
    static std::unique_ptr<BulletShape> buildChassisShape(const pugi::xml_node& chassis);
};

} // namespace Tovk
