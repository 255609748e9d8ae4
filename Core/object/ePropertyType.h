#pragma once

namespace Tovk
{

/// What a property holds; stored with level data and read by editors, so the values are fixed.
namespace ePropertyType
{
enum Enum
{
    ActorSignal = 0, ///< An actor action or an actor event.
    String = 1,      ///< Text, or a link to another actor.
    Int = 2,
    Bool = 3,
    Float = 4,
    Float2 = 5,
    Float3 = 6,
    Float4 = 7,
};
} // namespace ePropertyType

} // namespace Tovk
