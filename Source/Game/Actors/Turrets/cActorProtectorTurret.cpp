/*
 * Sets up a turret variant that works only in the garage play state. handleWeapon passes its
 * checks, counts down the fire timer and then either fires at the collected candidates or lets the
 * base class idle. Running dry and being deactivated both switch it off and remove its non-virtual
 * area.
 */
#include "Game/Actors/Turrets/cActorProtectorTurret.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/ePlayState.h"

#include <cstdlib>
#include <vector>

void cActorProtectorTurret::registerClass()
{
    Reflect::begin();
}

cActorProtectorTurret::cActorProtectorTurret()
{
    mTurretRpm = 300;
    mWeaponDamage = 250;
}

void cActorProtectorTurret::deactivate(const char*)
{
    mActive = false;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->removeNonVirtualArea(this);
}

void cActorProtectorTurret::handleWeapon(float dt)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // It guards the garage while the world's menu panels are open, and only then.
    if (!mBody || !mActive || mHeadPitch > 0.0f || !game || game->getPlayState() != ePlayState::Garage)
        return;
    if (mTurretAmmo == 0)
    {
        game->removeNonVirtualArea(this);
        mActive = false;
        return;
    }
    mFireTimer -= dt;
    if (mFireTimer > 0.0f)
        return;
    // Kept between calls to reuse its memory and shared by the turrets on this thread, so its
    // contents matter only within this call.
    static thread_local std::vector<cActorDestroyable*> candidates;
    collectCandidates(*game, false, kReachSquared, candidates);
    if (candidates.empty())
        updateIdleState(dt);
    else
        fireVolley(candidates);
}

void cActorProtectorTurret::updateIdleState(float dt)
{
    cActorTurret::updateIdleState(dt);
}

float cActorProtectorTurret::idleYaw() const
{
    // One draw sets the size and a second the sign: 0.5 gives 1.57, turned either left or right.
    const float yaw = Tovk::randomFraction() * 3.14f;
    return Tovk::randomFraction() < 0.5f ? -yaw : yaw;
}
