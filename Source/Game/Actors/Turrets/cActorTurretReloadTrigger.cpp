/*
 * Recomputes mActive from the linked turrets' ammunition and only then runs the base update, so
 * that the base works with this frame's value.
 */
#include "Game/Actors/Turrets/cActorTurretReloadTrigger.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Turrets/cActorTurret.h"

void cActorTurretReloadTrigger::registerClass()
{
    Reflect::begin();
}

bool cActorTurretReloadTrigger::linkedTurretsRunLow()
{
    const std::vector<Tovk::sActorLink>& links = mStayTimerFinished.getLinks();
    if (links.empty())
        return false;
    // One turret above kLowAmmo settles the answer. Links that do not resolve to a turret are
    // skipped.
    for (const Tovk::sActorLink& link : links)
    {
        Tovk::cActorRef target = link.target;
        if (const auto* turret = Tovk::dyn_cast<cActorTurret>(target.get(mWorld)))
            if (turret->getAmmoFraction() > cActorTurret::kLowAmmo)
                return false;
    }
    return true;
}

void cActorTurretReloadTrigger::update(float dt)
{
    mActive = linkedTurretsRunLow();
    cActorActivityTrigger::update(dt);
}
