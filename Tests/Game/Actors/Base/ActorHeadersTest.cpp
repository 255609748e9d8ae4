// Keeps the headers of the actors whose bodies come later compiling, and their class names and
// parents as the level files expect them.

#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Markers/cActorPlayerStart.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Actors/Markers/cActorWaypoint.h"
#include "Game/Actors/Pickups/cActorCollectable.h"
#include "Game/Actors/Pickups/cActorExploreFlag.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/Actors/Pickups/cActorGemSpawner.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Pickups/cActorNitro.h"
#include "Game/Actors/Pickups/cActorPickable.h"
#include "Game/Actors/Pickups/cActorSupplyCrate.h"
#include "Game/Actors/Pickups/cActorTime.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Props/cActorMovingMesh.h"
#include "Game/Actors/Triggers/cActorActionCamera.h"
#include "Game/Actors/Triggers/cActorActivityTrigger.h"
#include "Game/Actors/Triggers/cActorTimer.h"
#include "Game/Actors/Triggers/cActorTransmitter.h"
#include "Game/Actors/Triggers/cActorTrigger.h"
#include "Game/Actors/Vehicle/cActorGarageVehicle.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace
{

// Pins the declared parent at compile time and the class name at run time. A class that forgets to
// declare its own tParent or kClassName would silently show the inherited one; both checks catch
// that, since the inherited values describe the parent and not T.
template <class T, class Parent> void expectParent(const char* name)
{
    // Needs the complete type, so a forward declaration is not enough and the header really has to
    // compile.
    static_assert(std::is_base_of_v<Parent, T>);
    // The check above also accepts a more distant ancestor. cActorGrenadeProjectile, for example,
    // derives from cActorProjectile too, but its parent must be cActorSlowProjectile.
    static_assert(std::is_same_v<typename T::tParent, Parent>);
    EXPECT_STREQ(T::kClassName, name);
}

// No actor is created and no class is registered here, so the test needs no rig or world. The
// names are written out as text on purpose: renaming a class in the code without keeping its
// kClassName fails here, before a level file does. cCarCamera2 has no line below, so its header is
// only checked for compiling.
TEST(ActorHeaders, LaterActorsKeepTheirNamesAndParents)
{
    expectParent<cActorTrigger, Tovk::cActor>("cActorTrigger");
    expectParent<cActorActivityTrigger, cActorTrigger>("cActorActivityTrigger");
    expectParent<cActorTimer, cActorVirtualObject>("cActorTimer");
    expectParent<cActorActionCamera, cActorVirtualObject>("cActorActionCamera");
    expectParent<cActorTransmitter, cActorVirtualObject>("cActorTransmitter");
    expectParent<cActorCheckPoint, cActorTrigger>("cActorCheckPoint");
    expectParent<cActorWaypoint, Tovk::cActor>("cActorWaypoint");
    expectParent<cActorPlayerStart, Tovk::cActorMesh>("cActorPlayerStart");
    expectParent<cActorSpecialPoint, cActorVirtualObject>("cActorSpecialPoint");
    expectParent<cActorGem, cActorDestroyable>("cActorGem");
    expectParent<cActorMovingMesh, cActorDestroyable>("cActorMovingMesh");
    expectParent<cActorProjectile, Tovk::cActorMesh>("cActorProjectile");
    expectParent<cActorGarageVehicle, cActorCubicMesh>("cActorGarageVehicle");
    expectParent<cActorZombieSpawnerArea, cActorArea>("cActorZombieSpawnerArea");
    expectParent<cActorZombieTrigger, cActorArea>("cActorZombieTrigger");
    expectParent<cActorSurvivalSpawnArea, cActorArea>("cActorSurvivalSpawnArea");
    // The projectiles form a chain, and each line checks one link: grenade to slow projectile,
    // slow projectile to projectile, and projectile to cActorMesh above. Putting a class in
    // between means changing the line of the class below it.
    expectParent<cActorRocketProjectile, cActorProjectile>("cActorRocketProjectile");
    expectParent<cActorTeslaProjectile, cActorProjectile>("cActorTeslaProjectile");
    expectParent<cActorSlowProjectile, cActorProjectile>("cActorSlowProjectile");
    expectParent<cActorGrenadeProjectile, cActorSlowProjectile>("cActorGrenadeProjectile");
    expectParent<cActorSurvivalGrenade, cActorSlowProjectile>("cActorSurvivalGrenade");
    expectParent<cActorBaseGate, cActorMovingMesh>("cActorBaseGate");
    expectParent<cActorTime, cActorDestroyable>("cActorTime");
    expectParent<cActorCollectable, cActorDestroyable>("cActorCollectable");
    expectParent<cActorLootChest, cActorDestroyable>("cActorLootChest");
    expectParent<cActorExploreFlag, cActorDestroyable>("cActorExploreFlag");
    expectParent<cActorAmmoCrate, cActorDestroyable>("cActorAmmoCrate");
    expectParent<cActorHpCrate, cActorDestroyable>("cActorHpCrate");
    expectParent<cActorPickable, cActorDestroyable>("cActorPickable");
    expectParent<cActorNitro, cActorCubicMesh>("cActorNitro");
    expectParent<cActorGemSpawner, cActorVirtualObject>("cActorGemSpawner");
}

} // namespace
