/*
 * Turns one call of the activate action into one blast at the object's position, using the radius,
 * force, damage and particle size set through its properties. The gameplay world is told first
 * which vehicle to spare, then of the blast, and the sound is played last. No state changes on the
 * way, so a later call explodes again with the same values.
 */
#include "Game/Actors/Mines/cActorExplosion.h"

#include "Core/object/cClassRegistration.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"

namespace
{
constexpr float kVolume = 1.0f;
} // namespace

void cActorExplosion::registerClass()
{
    Tovk::cAttributes size;
    // Names and values alternate up to the closing null. activate casts the chosen value straight
    // to eExplosionParticleType, so the numbers must agree with that enum.
    size.editorEnum("Small", 0, "Medium", 1, "Smoke", 2, nullptr);
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("Radius", &cActorExplosion::getRadius, &cActorExplosion::setRadius);
    Reflect::property("Force", &cActorExplosion::getForce, &cActorExplosion::setForce);
    Reflect::property("Damage", &cActorExplosion::getDamage, &cActorExplosion::setDamage);
    Reflect::property("ExplosionSize", &cActorExplosion::getExplosionSize, &cActorExplosion::setExplosionSize,
                      false, size);
    Reflect::action("activate", &cActorExplosion::activate, action);
}

cActorExplosion::cActorExplosion()
{
    mRenderFileName = "editor/models/explosion.r3d";
}

void cActorExplosion::activate(int, const void*)
{
    auto* game = dynamic_cast<cGameWorldApocalypse*>(mWorld);
    if (!game)
        return;
    // The exception has to be registered before the blast it is meant for.
    game->addToExplosionExceptions(game->getPlayerVehicle(0));
    game->explosionOccured(mPosition, mRadius, mForce, mDamage,
                           static_cast<eExplosionParticleType::Enum>(mExplosionSize), false);
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::GrenadeExplosion, mPosition, kVolume);
}
