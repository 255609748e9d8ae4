/*
 * Applies damage and repairs to the vehicle and drives what shows them: the repair label, the
 * shield model, and the parts and wheels thrown off at death. Thrown actors are noted by handleHit
 * and dealt later by applyThrownHits; these hits and lava go through addDamage, which takes
 * mDamageAbsorb off before the base class sees the rest. Blasts are scaled by distance and handed
 * to the gameplay world. Repairs raise mHealth at once and start mRepairTimer, which
 * updateHpSlider runs down to show and then end the label.
 */
#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cPart.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int kShown = 1;
constexpr int kRepairActionTag = 999;
constexpr float kRepairShowSeconds = 0.2f;
constexpr float kRepairLabelLift = 50.0f;
constexpr float kRepairFadeDelay = 1.5f;
constexpr float kRepairedDelay = 1.0f;
constexpr float kLabelTween = 0.2f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kShieldBlinkSeconds = 0.1f;
constexpr float kLavaInterval = 0.05f;
constexpr int kLavaDamage = 9;
constexpr float kWheelLife = 10.0f;
constexpr int kWheelParticleType = 3;
constexpr float kFullBlast = 0.8f; ///< Closer than this share of the radius takes the whole blast.
constexpr float kLeastBlast = 0.1f;
constexpr float kHitVolume = 1.0f;
constexpr int kBarZ = 0;
constexpr const char* kHealthBar = "images/health_bar.png";
constexpr const char* kRepairFont = "fonts/font_luckiest_big.fnt";
constexpr const char* kShieldModel = "models/Powerups/shield.r3d";
constexpr const char* kBigShieldModel = "models/Powerups/shield_big.r3d";

// Gives 0 up to range, range included: lrand48 yields at most 2^31 - 1, which rounds up to 2^31 as
// a float before the scaling.
float random(float range)
{
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * range;
}
} // namespace

// The world is told the full amount and the sound plays before absorption, so a wholly absorbed
// hit is still reported and heard. With mDamageAbsorb at 25, a hit of 30 passes 5 to the base
// class, while a hit of 25 returns 0 and leaves bonus untouched.
int cActorVehicle::addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus)
{
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->vehicleDamaged(amount);
    if (source && (source->isThrown() || source->getSideCode() == eSideCode::Zombie) && cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::VehicleHit, mPosition, kHitVolume);
    const int remaining = amount - mDamageAbsorb;
    if (remaining < 1)
        return 0;
    return cActorDestroyable::addDamage(remaining, position, source, bonus);
}

void cActorVehicle::inExplosionArea(Tovk::vec3, float radius, float distance, float, int damage, bool)
{
    // The vehicle's own radius comes off the distance first. For a blast of radius 10 at distance
    // 7 and mRadius 2, the excess is 5 and the share k is 0.5.
    const float excess = std::max(distance - mRadius, 0.0f);
    // A blast without a radius reaches only what it touches.
    float k = radius > 0.0f ? 1.0f - excess / radius : (excess > 0.0f ? 0.0f : 1.0f);
    // An excess under a fifth of the blast radius counts as a full hit, and a share under a tenth,
    // negative ones included, is raised to a tenth. With radius 10, excess 1 gives 0.9 and so 1,
    // and excess 12 gives -0.2 and so 0.1.
    if (k > kFullBlast)
        k = 1.0f;
    else if (k < kLeastBlast)
        k = kLeastBlast;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->addDamage(this, nullptr, static_cast<int>(static_cast<float>(damage) * k), mPosition, 0);
}

// Deals no damage itself: it keeps the strongest impulse and queues thrown actors under the lock.
// One throw may be queued several times, once per contact; applyThrownHits sorts that out.
void cActorVehicle::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    if (info.mPoint)
        mMaxImpulse = std::max(mMaxImpulse, static_cast<float>(info.mPoint->getAppliedImpulse()));
    auto* thrown = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!thrown || !thrown->isThrown())
        return;
    std::lock_guard<std::mutex> lock(mThrownHitsLock);
    sThrownHit hit;
    hit.mActor = thrown;
    mThrownHits.push_back(hit);
}

void cActorVehicle::applyThrownHits()
{
    std::vector<sThrownHit> hits;
    {
        // The lock covers only the swap, so addDamage and the calls it makes run without holding
        // up a physics step that wants to queue a hit.
        std::lock_guard<std::mutex> lock(mThrownHitsLock);
        hits.swap(mThrownHits);
    }
    for (const sThrownHit& hit : hits)
    {
        cActorDestroyable* other = hit.mActor.get();
        // Several contacts of one throw deal its damage once.
        if (!other || !other->isThrown())
            continue;
        int bonus = 0;
        // Must come before the two resets below: addDamage asks the source whether it is thrown to
        // choose the sound, and the impact damage is read here. Clearing the thrown state then
        // makes later entries of the same actor skip.
        addDamage(other->getImpactDamage(), other->getPosition(), other, bonus);
        other->setThrown(false);
        other->setImpactDamage(1);
    }
}

void cActorVehicle::addHp(float fraction)
{
    // Tested before health is raised, so the repair that fills the bar still shows the label,
    // while one at full health does not.
    if (mHealth < mMaxHealth)
        mRepairTimer = kRepairShowSeconds;
    mDamagedSinceBarUpdate = true;
    // The gain is cut to whole points: a quarter of 150 adds 37.
    mHealth = std::min(mHealth + static_cast<int>(static_cast<float>(mMaxHealth) * fraction), mMaxHealth);
}

void cActorVehicle::addHealth(int amount)
{
    if (mHealth < mMaxHealth)
    {
        mRepairTimer = kRepairShowSeconds;
        mDamagedSinceBarUpdate = true;
    }
    mHealth = std::min(mHealth + amount, mMaxHealth);
}

void cActorVehicle::createHpSlider()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!mWorld || mWorld->isEditorMode() || !game || !game->getViewPort())
        return;
    // A repeated call replaces the old bar and label instead of stacking new ones on the viewport.
    // The early return above leaves the existing pair as it is.
    if (mHpSlider)
        mHpSlider->removeFromParent();
    auto* bar = new Tovk::cSlider(kHealthBar, Tovk::sGuiRectangle{0.0f, 16.0f, 128.0f, 16.0f},
                                  Tovk::sGuiRectangle{0.0f, 0.0f, 128.0f, 16.0f}, Tovk::eSliderType::Fill);
    game->getViewPort()->addChild(bar, kBarZ);
    mHpSlider = bar;
    if (mRepairLabel)
        mRepairLabel->removeFromParent();
    mRepairLabel = new Tovk::cLabel(Tovk::cLocalizedString("REPAIRING"), kRepairFont);
    mRepairLabel->setVisible(false);
    AnimateColorHighlight(mRepairLabel);
    game->getViewPort()->addChild(mRepairLabel, kBarZ);
    hideHpSlider();
    game->addToHpComponentUpdateList(this);
}

void cActorVehicle::updateHpSlider(float dt)
{
    cActorDestroyable::updateHpSlider(dt);
    if (mHpSlider && mRepairLabel)
    {
        const Tovk::sGuiVec2 at = mHpSlider->getPosition();
        mRepairLabel->setPosition(Tovk::sGuiVec2{at.x, at.y + kRepairLabelLift});
    }
    // Each repair sets the timer back to 0.2 s, so repairs that follow more closely than that keep
    // the label up without a break.
    const bool showing = mRepairTimer > 0.0f;
    if (showing && mRepairLabel)
    {
        if (!mRepairLabelShown)
        {
            // An ending still running from the last repair would hide the label in the middle of
            // this one. It may also have left other text, zero scale or zero opacity, hence the
            // full reset.
            mRepairLabel->stopActionByTag(kRepairActionTag);
            mRepairLabel->setVisible(true);
            mRepairLabel->setText(Tovk::cLocalizedString("REPAIRING"));
            mRepairLabel->setScale(1.0f);
            mRepairLabel->setOpacity(1.0f);
        }
        mRepairTimer -= dt;
        if (mRepairTimer <= 0.0f)
        {
            Tovk::cGuiFiniteTimeAction* ending = nullptr;
            // Repair that stopped short of full health just fades out; full health swaps the text,
            // stretches the label sideways and shrinks it to nothing.
            if (mHealth < mMaxHealth)
            {
                ending = new Tovk::cGuiSequence(
                    new Tovk::cGuiDelay(kRepairFadeDelay),
                    Tovk::GuiLinearTo(kFadeSeconds, Tovk::cWidget::getPropertyOpacity(), 0.0f,
                                      Tovk::eGuiEaseFunction::Linear, 1.0f),
                    Tovk::GuiSet(Tovk::cWidget::getPropertyVisible(), false), nullptr);
            }
            else
            {
                mRepairLabel->setText(Tovk::cLocalizedString("REPAIRED"));
                ending = new Tovk::cGuiSequence(
                    new Tovk::cGuiDelay(kRepairedDelay),
                    Tovk::GuiLinearTo(kLabelTween, Tovk::cWidget::getPropertyScaleXY(),
                                      Tovk::sGuiVec2{2.0f, 1.0f}, Tovk::eGuiEaseFunction::Linear, 1.0f),
                    Tovk::GuiLinearTo(kLabelTween, Tovk::cWidget::getPropertyScaleXY(),
                                      Tovk::sGuiVec2{0.0f, 0.0f}, Tovk::eGuiEaseFunction::Linear, 1.0f),
                    Tovk::GuiSet(Tovk::cWidget::getPropertyVisible(), false), nullptr);
            }
            mRepairLabel->runAction(kRepairActionTag, ending);
        }
    }
    else if (showing)
    {
        // Without a label the timer still has to run down.
        mRepairTimer -= dt;
    }
    mRepairLabelShown = showing;
}

void cActorVehicle::showHpSlider(float delay)
{
    cActorDestroyable::showHpSlider(delay);
}

// Handles the model only. mDamageAbsorb, which addDamage subtracts, is not changed by any of the
// shield methods here.
void cActorVehicle::activateShield()
{
    if (!mVehicleData || !renderWorld())
        return;
    delete mShieldNode;
    mShieldNode = new Tovk::cRenderNodeModel(
        renderWorld(), mVehicleData->mShieldType != 0 ? kBigShieldModel : kShieldModel, 0);
    mShieldNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                              1.0f);
    mShieldShown = true;
}

void cActorVehicle::updateShield(float dt)
{
    if (!mShieldNode)
        return;
    // Only the position follows the car; the rotation stays at identity, so the shield does not
    // tilt with the chassis.
    mShieldNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                              1.0f);
    if (!mShieldBlinking)
        return;
    // The frame that toggles does not count down. At 0.04 s a frame the timer goes 0.1, 0.06,
    // 0.02, -0.02 and the next toggle comes on the fourth frame, after 0.16 s. Starting from zero,
    // the first blink is immediate.
    if (mShieldBlinkTimer <= 0.0f)
    {
        mShieldShown = !mShieldShown;
        mShieldNode->setFlags(kShown, mShieldShown);
        mShieldBlinkTimer = kShieldBlinkSeconds;
    }
    else
    {
        mShieldBlinkTimer -= dt;
    }
}

void cActorVehicle::blinkShield()
{
    mShieldBlinking = true;
}

void cActorVehicle::deActivateShield()
{
    // Blinking is cleared so that the next shield starts steady, and the null pointer makes
    // updateShield do nothing until then.
    mShieldBlinking = false;
    mShieldBlinkTimer = 0.0f;
    delete mShieldNode;
    mShieldNode = nullptr;
}

// Deals at most one portion per call and carries the rest of the time over: two frames of 0.03 s
// reach 0.06, deal 9 and leave 0.01. Absorption is taken from each portion, so an mDamageAbsorb of
// 9 or more cancels lava entirely.
void cActorVehicle::updateLavaDamage(float dt)
{
    if (!mInLava)
        return;
    mLavaTimer += dt;
    if (mLavaTimer > kLavaInterval)
    {
        int bonus = 0;
        addDamage(kLavaDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
        mLavaTimer -= kLavaInterval;
    }
}

void cActorVehicle::blowUp()
{
    if (mVehicle && mWorld)
    {
        Tovk::BulletRigidBody* chassis = mVehicle->getChassis();
        // Copied once, before the chassis gets its own kick below, so the parts all leave from the
        // same pose.
        const btTransform transform = chassis->getMatrix();
        for (cPart* part : mParts)
        {
            if (!part->detachable() || part->getState() == cPart::Detached)
                continue;
            part->detach(mWorld->getPhysicsWorld(), transform, renderWorld(), mVehicleData, chassis);
            part->setVel(Tovk::vec3(0.0f, 2.0f + random(2.0f), random(4.0f) - 2.0f),
                         Tovk::vec3(5.0f + random(5.0f), 5.0f + random(5.0f), 5.0f + random(5.0f)));
        }
        const btVector3 v = chassis->getLinearVelocity();
        // The upward speed is replaced by 5 to 10 while the horizontal speed is kept, so a moving
        // car flies on in its direction.
        chassis->setLinearVelocity(btVector3(v.x(), 5.0f + random(5.0f), v.z()));
        const btVector3 w = chassis->getAngularVelocity();
        chassis->setAngularVelocity(
            btVector3(w.x() - 5.0f + random(10.0f), w.y() + random(5.0f), w.z() + random(5.0f)));
    }
    for (int i = 0; i < getWheelCount(); ++i)
        detachWheelWithEffect(i);
}

void cActorVehicle::detachWheelWithEffect(int wheel)
{
    if (!mVehicle || wheel < 0 || wheel >= getWheelCount())
        return;
    Tovk::BulletWheel& physical = *mVehicle->mWheels[wheel];
    // The enabled flag also marks a wheel as already gone, so a second call, such as blowUp after
    // an earlier loss, throws no second wheel.
    if (!physical.mEnabled)
        return;
    physical.mEnabled = false;
    // Contact data from the last ray cast is cleared so that the lost wheel no longer reads as
    // standing on the ground.
    physical.mRaycastInfo.isInContact = false;
    physical.mRaycastInfo.groundObject = nullptr;
    physical.mSuspensionRelativeVelocity = 0.0f;
    // The model array holds kMaxWheels entries, so a wheel beyond that is detached without a model
    // to hide.
    if (wheel < kMaxWheels && mWheelNodes[wheel])
        mWheelNodes[wheel]->setFlags(kShown, false);
    if (mDebris)
    {
        const btVector3 at = physical.getMatrix().getOrigin();
        mDebris->emitParticle(Tovk::vec3(at.x(), at.y(), at.z()),
                              Tovk::vec3(random(10.0f) - 5.0f, 15.0f + random(5.0f), random(10.0f) - 5.0f),
                              kWheelParticleType, kWheelLife);
    }
}
