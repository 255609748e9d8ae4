/*
 * Both tests compare class-info pointers for identity; a null actor, or a class whose mClassInfo
 * is still null, gives false instead of a match.
 */
#include "Game/Actors/Triggers/PlayerPresence.h"

#include "Core/world/cActor.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"

namespace PlayerPresence
{
bool isVehicle(const Tovk::cActor* actor)
{
    return actor && cActorVehicle::mClassInfo && actor->getClass() == cActorVehicle::mClassInfo;
}

bool isPlayerOnFoot(const Tovk::cActor* actor)
{
    return actor && cCharacterController::mClassInfo && actor->getClass() == cCharacterController::mClassInfo;
}
} // namespace PlayerPresence
