#pragma once

namespace Tovk
{

/// Where an actor stands in its world's life cycle: 0 -> 1 when added, 1 -> 2 when released,
/// 2 -> 1 when revived, 2 -> 3 when purged.
namespace eActorWorldState
{
enum Enum : int
{
    NotInWorld = 0,
    InWorld = 1,
    Released = 2, ///< Waiting for the world's next purge.
    Purged = 3,   ///< Destroyed and taken out of the world.
};
} // namespace eActorWorldState

} // namespace Tovk
