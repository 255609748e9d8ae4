#include "Game/Actors/Triggers/PlayerPresence.h"

#include "Core/world/cActor.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"

namespace PlayerPresence
{
bool isVehicle(const Tovk::cActor* actor)
{
    return actor && cActorVehicle::mClassInfo && actor->getClass() == cActorVehicle::mClassInfo;
}

bool isPlayerOnFoot(const Tovk::cActor*)
{
    // The on-foot player's class (cCharacterController) is not part of the game yet, so no actor is
    // one; its exact-class test goes here when it lands.
    return false;
}
} // namespace PlayerPresence
