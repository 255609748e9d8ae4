/*
 * Carries a damageable actor from its creation through damage to a single death. Damage and the
 * script removal only lower mHealth; the next update finds a health of exactly 0 and runs the
 * death, which tells the gameplay world and raises the event. Hard contacts take a similar path
 * through an atomic flag that update turns into "Hit". The base create has to run first, since the
 * animation queue, the box and the radii are taken from the model node.
 */
#include "Game/Actors/Base/cActorDestroyable.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kStillSpeedSquared = 1.0f; ///< A thrown actor below this squared speed has landed.
constexpr int kDebrisType = 0;
constexpr const char* kDebrisModel = "particles/voxel.r3d";
constexpr const char* kDebrisPhysics = "particles/voxel.xml";
} // namespace

void cActorDestroyable::registerClass()
{
    Tovk::cAttributes logic;
    logic.groupName = "GameLogic";
    Tovk::cAttributes flagged;
    flagged.flags = Tovk::cAttributes::kActorBase;
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    // Loading goes through setHealth, so a level value of 50 gives 50 of 50 and not 50 of the
    // default maximum.
    Reflect::property("Health", &cActorDestroyable::getHealth, &cActorDestroyable::setHealth, false, logic);
    Reflect::property("Side", &cActorDestroyable::getSide, &cActorDestroyable::setSide, false, logic);
    Reflect::property("Targetable", &cActorDestroyable::getTargetable, &cActorDestroyable::setTargetable,
                      false, logic);
    Reflect::property("NonWalkableArea", &cActorDestroyable::getNonWalkableArea,
                      &cActorDestroyable::setNonWalkableArea, false, logic);
    Reflect::property("CanBeCarried", &cActorDestroyable::getCanBeCarried,
                      &cActorDestroyable::setCanBeCarried, false, logic);
    Reflect::property("ExplodeOnScriptRemove", &cActorDestroyable::getExplodeOnScriptRemove,
                      &cActorDestroyable::setExplodeOnScriptRemove, false, logic);
    // The setter also raises mAnimFileChanged, which is what makes the next create load the file.
    Reflect::property("AnimFile", &cActorDestroyable::getAnimFile, &cActorDestroyable::setAnimFile);
    Reflect::property("SpawnChance", &cActorDestroyable::getSpawnChance, &cActorDestroyable::setSpawnChance,
                      false, logic);
    Reflect::property("HpBarYOffset", &cActorDestroyable::getHpBarYOffset,
                      &cActorDestroyable::setHpBarYOffset);
    Reflect::property("BulletStopper", &cActorDestroyable::getBulletStopper,
                      &cActorDestroyable::setBulletStopper, false, flagged);
    Reflect::property("VirtualizationEnabled", &cActorDestroyable::getVirtualizationEnabled,
                      &cActorDestroyable::setVirtualizationEnabled, false, logic);
    Reflect::event<&cActorDestroyable::mHitEvent>("Hit", event);
    Reflect::event<&cActorDestroyable::mDestroyedEvent>("Destroyed", event);
    Reflect::action("remove", &cActorDestroyable::remove, action);
}

cActorDestroyable::cActorDestroyable() = default;

cActorDestroyable::~cActorDestroyable()
{
    destroyMeshParticles();
}

void cActorDestroyable::create(Tovk::cGameWorld* world)
{
    cActorCubicMesh::create(world);
    // The flag starts out true, so the first create loads even an empty name; later ones skip the
    // load until setAnimFile is called again.
    if (mAnimFileChanged)
        mAnimQueue.setAnimationFile(mAnimFile.c_str());
    // A node wrapper can exist without a model, so hasModelNode decides and the queue gets null
    // instead of an empty wrapper.
    mAnimQueue.setRenderNode(hasModelNode() ? mNode : nullptr);
    createMeshParticles();
    setCollisionFiltering();
    if (hasModelNode())
    {
        Tovk::vec3 lo;
        Tovk::vec3 hi;
        mNode->getLocalAABB(&lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z);
        // The box is scaled but not rotated: it stays in the actor's own axes.
        lo = lo * mScale;
        hi = hi * mScale;
        mBoxSize = Tovk::vec3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
        mBoxCenter = Tovk::vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
        float farthest = 0.0f;
        // The bits of the corner number pick the high or low side of each axis: corner 5, binary
        // 101, is hi.x, lo.y, hi.z.
        for (int corner = 0; corner < 8; ++corner)
        {
            const Tovk::vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                               (corner & 4) ? hi.z : lo.z);
            // Measured from the actor's origin and not from the box centre: a box from (0, 0, 0)
            // to (3, 4, 0) gives 5, although half its diagonal is 2.5.
            farthest = std::max(farthest, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z));
        }
        // The radius can only grow here, so a tiny model keeps the default of 1.
        mRadius = std::max(mRadius, farthest);
        mVirtualization.setRadius(mRadius + getVirtualRadiusExtra());
    }
    mAnimFileChanged = false;
}

void cActorDestroyable::update(float dt)
{
    if (!mActorRefsChecked)
        checkActorRefs();
    cActorCubicMesh::update(dt);
    mAnimQueue.update(dt);
    // The exchange reads and clears in one step, so a contact recorded meanwhile by the physics
    // worker is kept for the next update. Several contacts between two updates raise one event.
    if (mHitPending.exchange(false))
        mHitEvent.raise(mWorld);
    if (mMeshParticles)
        mMeshParticles->update(dt);
    if (mHealth == 0)
    {
        // Set before imDestroyed, so that code reached from the death already sees a dead actor:
        // addDamage returns 0, and the test for 0 does not fire again next frame.
        mHealth = kDeathHandled;
        imDestroyed();
    }
    checkVirtuality();
    // Compares squared lengths, which saves a root. An actor without a body keeps the flag.
    if (mThrown && mBody && mBody->getLinearVelocity().length2() < kStillSpeedSquared)
        mThrown = false;
}

int cActorDestroyable::addDamage(int amount, Tovk::vec3, cActorDestroyable*, int& bonus)
{
    // Also protects the death mark: without this test the clamp below would lift -1000 back to 0
    // and the actor would die a second time.
    if (mHealth < 1)
        return 0;
    mDamagedSinceBarUpdate = true;
    int damage = amount;
    // The bonus is only read here; the caller's value stays as it was.
    if (bonus > 0)
        damage = static_cast<int>(static_cast<float>(amount) * kBonusFactor);
    // Armour comes off after the bonus: 50 with a bonus and 15 armour is 60 - 15 = 45. A health of
    // 30 then stops at 0, and 45 is still returned, not the 30 that were left.
    damage = std::max(damage - mArmour, 1);
    mHealth = std::max(mHealth - damage, 0);
    return damage;
}

void cActorDestroyable::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    // The flag is only ever set here, so a weak contact cannot cancel a hard one that still waits
    // for update.
    if (other && info.mForce > kHardContactForce)
        mHitPending.store(true);
}

void cActorDestroyable::imDestroyed()
{
    // Outside a gameplay world this step is skipped, but the event is still raised.
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->destroyableDestroyed(this);
    mDestroyedEvent.raise(mWorld);
}

void cActorDestroyable::remove(int, const void*)
{
    // Bypasses addDamage and thus the armour. The optional blast below goes off at once, while the
    // death itself waits for update.
    mHealth = 0;
    if (!mExplodeOnScriptRemove)
        return;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->explosionOccured(getPosition(), kScriptBlastRadius, kScriptBlastForce, kScriptBlastDamage,
                               eExplosionParticleType::Normal, false);
}

void cActorDestroyable::removePhysics()
{
    delete mBody;
    // recreatePhysics takes a null body as its sign to build a new one.
    mBody = nullptr;
}

void cActorDestroyable::recreatePhysics()
{
    if (mBody || !mWorld)
        return;
    createBody();
    // The filter is set on the body itself, so a new body needs it again.
    setCollisionFiltering();
}

void cActorDestroyable::setCollisionFiltering()
{
    if (!mBody)
        return;
    // The flag is read only when this runs; setBulletStopper alone does not change an existing
    // body. The stopper values keep all the plain bits and add one each: 16 + 4096 and 223 + 2048.
    if (mBulletStopper)
        mBody->setCollisionFiltering(kBulletStopperGroup, kBulletStopperMask);
    else
        mBody->setCollisionFiltering(kGroup, kMask);
}

void cActorDestroyable::checkVirtuality()
{
    if (mCarried || !mVirtualizationEnabled)
        return;
    mVirtualization.checkVirtuality(this, mWorld, getPosition(), mBody);
}

Tovk::cObject* cActorDestroyable::getComponent_(Tovk::cClassInfo* classInfo)
{
    // The first test keeps a null query from matching.
    return classInfo && classInfo == cComponentVirtualization::mClassInfo ? &mVirtualization : nullptr;
}

void cActorDestroyable::createMeshParticles()
{
    // Frees the system of an earlier create, which would leak otherwise.
    destroyMeshParticles();
    mMeshParticles = new cMeshParticleSystem(mWorld);
    mMeshParticles->setSinkTime(kDebrisFadeSeconds);
    mMeshParticles->addType(kDebrisType, kDebrisModel, kDebrisPhysics, mScale);
}

void cActorDestroyable::destroyMeshParticles()
{
    delete mMeshParticles;
    // Both destroy and the destructor come through here; the null turns the second delete into a
    // no-op.
    mMeshParticles = nullptr;
}

void cActorDestroyable::cleanCollisionCells()
{
    mCollisionCells.clear();
}

float cActorDestroyable::getHealthFraction() const
{
    if (mMaxHealth <= 0)
        return 0.0f;
    // The casts avoid integer division: 50 of 200 is 0.25, not 0. The result is not clamped, so it
    // is negative once the death has been handled.
    return static_cast<float>(mHealth) / static_cast<float>(mMaxHealth);
}

void cActorDestroyable::destroy()
{
    if (mBody)
    {
        // Copied before the base destroy, while the body can still be read, so mOrientation keeps
        // the last simulated rotation.
        const btQuaternion rotation = mBody->getMatrix().getRotation();
        mOrientation = Tovk::quat(rotation.x(), rotation.y(), rotation.z(), rotation.w());
    }
    cActorCubicMesh::destroy();
    destroyMeshParticles();
    if (mHpSlider)
        mHpSlider->removeFromParent();
    // The parent widget held the slider, so the pointer is dropped without a delete.
    mHpSlider = nullptr;
}

void cActorDestroyable::updateHpSlider(float)
{
    if (mDamagedSinceBarUpdate)
    {
        // Each new hit restarts the full display time, even while the bar is fading.
        showHpSlider(kBarShowSeconds);
        mDamagedSinceBarUpdate = false;
    }
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (!mHpSlider || !game || !game->getCamera() || !gui)
        return;
    float sx = 0.0f;
    float sy = 0.0f;
    // The projected point is the position raised by the box height and the offset. The results are
    // fractions of the window: 0.5 across 1280 units is 640.
    game->getCamera()->project(mPosition.x, mPosition.y + mBoxSize.y + mHpBarYOffset, mPosition.z, &sx, &sy);
    const Tovk::sGuiVec2 window = gui->getWindowSize();
    mHpSlider->setPosition(Tovk::sGuiVec2{window.x * sx, window.y * sy});
    if (Tovk::cSlider* bar = Tovk::dyn_cast<Tovk::cSlider>(mHpSlider))
        bar->setValue(getHealthFraction());
}

void cActorDestroyable::showHpSlider(float delay)
{
    if (!mHpSlider)
        return;
    // An earlier fade has to stop first, or it would keep lowering the opacity set next. With the
    // usual 1.5 second delay the bar is gone after 2 seconds.
    mHpSlider->stopAllActions();
    mHpSlider->setOpacity(1.0f);
    mHpSlider->runAction(
        new Tovk::cGuiSequence(new Tovk::cGuiDelay(delay),
                               Tovk::GuiLinearTo(kBarFadeSeconds, Tovk::cWidget::getPropertyOpacity(), 0.0f,
                                                 Tovk::eGuiEaseFunction::Linear, 1.0f),
                               nullptr));
}

void cActorDestroyable::hideHpSlider()
{
    if (!mHpSlider)
        return;
    // Ends a waiting fade as well, which would otherwise go on writing the opacity.
    mHpSlider->stopAllActions();
    mHpSlider->setOpacity(0.0f);
}
