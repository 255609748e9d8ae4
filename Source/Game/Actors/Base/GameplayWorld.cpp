#include "Game/Actors/Base/GameplayWorld.h"

cGameWorldApocalypse* gameplayWorld(Tovk::cGameWorld*)
{
    return nullptr;
}
