#pragma once

namespace Tovk
{
class cActor;
}

/// Tests of the exact class of an actor that touched a trigger or a pickup: derived classes do not count.
namespace PlayerPresence
{
/// Exactly the player's vehicle class.
bool isVehicle(const Tovk::cActor* actor);
/// Exactly the on-foot player's class.
bool isPlayerOnFoot(const Tovk::cActor* actor);
} // namespace PlayerPresence
