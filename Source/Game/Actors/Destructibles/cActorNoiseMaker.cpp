/*
 * Counts down a siren that draws zombies and, when mExploding is set, ends in a blast. A hard hit
 * only sets mHardHit in handleHit; update then passes it on to picked, the one place where the
 * siren starts. From there update runs down mSirenTimer, calls lureZombies on each pass and
 * finishes with stopSiren and, for an exploding one, blowUp. cActorBait takes the same path but
 * calls picked straight from create.
 */
#include "Game/Actors/Destructibles/cActorNoiseMaker.h"

#include "Core/audio/cSoundSource.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <cstring>

namespace
{
constexpr int kShownFlag = 1;
constexpr const char* kFlareName = "index_flare";
} // namespace

void cActorNoiseMaker::registerClass()
{
    Tovk::cAttributes logic;
    logic.groupName = "GameLogic";
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::property("Exploding", &cActorNoiseMaker::getExploding, &cActorNoiseMaker::setExploding, false,
                      logic);
    Reflect::property("ExplodeRadius", &cActorNoiseMaker::getExplodeRadius,
                      &cActorNoiseMaker::setExplodeRadius, false, logic);
    Reflect::property("Damage", &cActorNoiseMaker::getDamage, &cActorNoiseMaker::setDamage, false, logic);
    Reflect::event<&cActorNoiseMaker::mActivated>("Activated", event);
}

cActorNoiseMaker::cActorNoiseMaker()
{
    mSideCode = eSideCode::NoiseMaker;
    mTargetable = true;
}

cActorNoiseMaker::~cActorNoiseMaker()
{
    stopSiren();
}

void cActorNoiseMaker::create(Tovk::cGameWorld* world)
{
    cActorTargetable::create(world);
    refreshFlare();
}

void cActorNoiseMaker::refreshFlare()
{
    // Reset first, so a model without a flare leaves -1 and showFlare does nothing instead of
    // using an index from an earlier model.
    mFlareMesh = -1;
    if (!mNode)
        return;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
    {
        const char* name = mNode->getMeshName(mesh);
        if (name && std::strstr(name, kFlareName))
        {
            mFlareMesh = mesh;
            break;
        }
    }
    showFlare(mRunning);
}

void cActorNoiseMaker::destroy()
{
    stopSiren();
    cActorTargetable::destroy();
}

void cActorNoiseMaker::setTargeted(bool targeted)
{
    if (mTargetable)
        mTargeted = targeted;
}

void cActorNoiseMaker::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorTargetable::handleHit(info, other);
    // The class must match exactly, so a class derived from cActorVehicle does not count. An
    // impulse of exactly 1000 is too weak as well.
    if (mRunning || !mTargetable || !other || !cActorVehicle::mClassInfo ||
        other->getClass() != cActorVehicle::mClassInfo)
        return;
    if (info.mPoint && info.mPoint->getAppliedImpulse() > kHardHitImpulse)
        mHardHit = true;
}

void cActorNoiseMaker::picked()
{
    // Its timer is never wound up again: once it has run out the noise maker stays silent.
    if (mRunning || mSirenTimer <= 0.0f)
        return;
    mActivated.raise(mWorld);
    mRunning = true;
    // Once mTargetable is false, setTargeted ignores its calls, so mTargeted has to be cleared
    // here or it would stay set.
    mTargeted = false;
    mTargetable = false;
    removeTargetSprite();
    showFlare(true);
    mSiren.play(kSirenSound, getPosition(), true, kSirenVolume);
    if (mExploding)
    {
        mVirtualization.setRadius(kExplodingVirtualRadius);
        if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
            game->addNonVirtualArea(this, mPosition.x, mPosition.z, kNonVirtualRadius);
    }
}

void cActorNoiseMaker::update(float dt)
{
    cActorTargetable::update(dt);
    if (mRunning)
    {
        mSirenTimer -= dt;
        // An exploding one falls silent after about 4.5 of its 5 seconds, but mRunning stays true
        // and zombies are still drawn until the timer reaches zero.
        if (mExploding && mSirenTimer < kSirenStopBeforeBlast)
            stopSiren();
        bool stopped = false;
        if (mSirenTimer <= 0.0f)
        {
            stopped = true;
            stopSiren();
            mRunning = false;
            showFlare(false);
            if (mExploding)
                blowUp();
        }
        // The pass that ends the siren sends false, which clears the target of the zombies in
        // reach; otherwise they would keep this actor as their target.
        lureZombies(!stopped);
    }
    // Handled after the countdown, so a siren started by a hit loses no time before the next
    // update. If picked refuses, the hit is dropped all the same.
    if (mHardHit)
    {
        picked();
        mHardHit = false;
    }
}

void cActorNoiseMaker::lureZombies(bool lure)
{
    auto* game = gameplayWorld(mWorld);
    if (!game)
        return;
    const Tovk::vec3 here = getPosition();
    for (size_t i = 0; i < game->mDestroyables.size(); ++i)
    {
        cActorDestroyable* other = game->mDestroyables[i];
        if (!other || other->getSideCode() != eSideCode::Zombie)
            continue;
        const Tovk::vec3 at = other->getPosition();
        const float dx = at.x - here.x;
        const float dy = at.y - here.y;
        const float dz = at.z - here.z;
        // Compares squares to spare a root: dx 15, dy 0, dz 20 gives 225 + 400 = 625, so a zombie
        // at exactly 25 units is left out.
        if (dx * dx + dy * dy + dz * dz >= kLureRadiusSquared)
            continue;
        if (auto* zombie = Tovk::dyn_cast<cActorZombie>(other))
            zombie->setTargetBrain(lure ? this : nullptr);
    }
}

void cActorNoiseMaker::blowUp()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (game)
    {
        game->destroyableDestroyed(this);
        // The exceptions go in before explosionOccured, so they are on record when the blast is
        // worked out.
        for (cActorVehicle* vehicle : game->getPlayerVehicles())
            if (vehicle)
                game->addToExplosionExceptions(vehicle);
        game->explosionOccured(mPosition + Tovk::vec3(0.0f, kBlastLift, 0.0f), mExplodeRadius, kBlastForce,
                               mDamage, eExplosionParticleType::Normal, true);
        game->cameraShake(kShakeStrength, kShakeDecay, mPosition);
    }
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(eSoundTypes::GrenadeExplosion, mPosition, 1.0f);
    imDestroyed();
}

void cActorNoiseMaker::showFlare(bool shown)
{
    if (mNode && mFlareMesh >= 0)
        mNode->setMeshFlags(mFlareMesh, kShownFlag, shown, true);
}

void cActorNoiseMaker::stopSiren()
{
    if (Tovk::cSoundSource* source = mSiren.getSource())
        source->stop();
    mSiren.clearReference();
}

void cActorBait::registerClass()
{
    Reflect::begin();
}

cActorBait::~cActorBait() = default;

// Calls the create of cActorDestroyable directly, so refreshFlare is not run here. mExploding must
// be set before picked, which reads it to decide on the virtualization radius and the non-virtual
// area.
void cActorBait::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    removePhysics();
    mExploding = true;
    picked();
}
