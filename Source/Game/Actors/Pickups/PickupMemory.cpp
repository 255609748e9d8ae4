/*
 * Reads and writes the current map's set of actor ids in the user data, and recognises the player
 * in a touch. Reads pass through consulted, which excludes editor sessions; remember writes
 * whenever user data exists.
 */
#include "Game/Actors/Pickups/PickupMemory.h"

#include "Core/object/dyn_cast.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cstdlib>

namespace PickupMemory
{
bool consulted(const Tovk::cActor& actor)
{
    Tovk::cGameWorld* world = actor.getWorld();
    if (world && world->isEditorMode())
        return false;
    cGameWorldApocalypse* game = gameplayWorld(world);
    // When gameplayWorld yields nothing, the progress is still consulted.
    return !(game && game->isPlayedFromEditor());
}

bool remembered(const Tovk::cActor& actor)
{
    cUserData* user = cUserData::mSingleton;
    return user && consulted(actor) && user->isActorInSet(user->getCurrentMap(), actor.getUID());
}

bool collectedAtFirstCreate(const Tovk::cActor& actor, bool& createdBefore)
{
    // Later creates get false even for a collected pickup, so the caller must store the first true
    // result itself.
    if (createdBefore)
        return false;
    createdBefore = true;
    return remembered(actor);
}

void remember(const Tovk::cActor& actor)
{
    if (cUserData* user = cUserData::mSingleton)
        user->addActorToSet(user->getCurrentMap(), actor.getUID());
}

bool isPlayer(const Tovk::cActor* actor)
{
    // Const is dropped only for dyn_cast; nothing is written through the pointer.
    auto* any = const_cast<Tovk::cActor*>(actor);
    return Tovk::dyn_cast<cActorVehicle>(any) != nullptr ||
           Tovk::dyn_cast<cCharacterController>(any) != nullptr;
}

} // namespace PickupMemory
