#include "Game/Actors/Base/GameplayWorld.h"

#include "Game/World/cGameWorldApocalypse.h"

cGameWorldApocalypse* gameplayWorld(Tovk::cGameWorld* world)
{
    // The gameplay world has no class record of its own, so the registry cannot tell it apart from
    // the other worlds; the language's cast can.
    return dynamic_cast<cGameWorldApocalypse*>(world);
}
