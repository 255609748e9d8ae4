#pragma once

namespace Tovk
{
class cActor;
}

/// The per-map record of collected, explored and used pickups in the player's progress.
namespace PickupMemory
{
/// Whether the saved progress may be read for the actor's world: not in the editor, nor while a level
/// started from the editor plays.
bool consulted(const Tovk::cActor& actor);
/// The actor's id is in the current map's set (false where the progress is not consulted).
bool remembered(const Tovk::cActor& actor);
/// At an actor's first create only (createdBefore is set then): whether the saved progress holds it
/// as collected already. Later creates, after a level rebuild, keep what the first one found.
bool collectedAtFirstCreate(const Tovk::cActor& actor, bool& createdBefore);
/// Adds the actor's id to the current map's set.
void remember(const Tovk::cActor& actor);
/// A touch by the player's vehicle or the player on foot, derived classes included.
bool isPlayer(const Tovk::cActor* actor);
} // namespace PickupMemory
