/*
 * Moves a walking player as a physics body that is pushed rather than placed: stick amounts become
 * two signed speeds, the speeds become a horizontal force, and damping works against it. Contacts
 * met in the physics step leave flags and a damage sum, which the per-frame update turns into
 * damage, footstep and landing sounds and a choice between swimming and walking, before it clears
 * the contact flags. The step relies on inputs written beforehand, the update on contacts gathered
 * since the previous one. The kick is a small state machine inside that update and strikes once,
 * at full stretch.
 */
#include "Game/Actors/Player/cCharacterController.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeCapsule.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Audio/eSoundTypes.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sMapData.h"
#include "Game/Terrain/eGroundType.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

float gKickSpeed = 10.0f;

namespace
{
constexpr const char* kKickLegModel = "models/Body/Leg_Kick.r3d";
constexpr float kHalfPi = 1.5707963f;
constexpr short kCreateGroup = 1;      ///< The body's group until create gives it its own.
constexpr float kLegTurn = 3.1415925f; ///< The leg model faces back along the heading.
constexpr float kBobAmplitude = 0.05f;
constexpr float kBobRate = 1.5f;
constexpr float kGroundNormal = 0.7f; ///< |normal.y| above it: a contact from below or above.
constexpr float kGroundDamping = 100.0f;
constexpr float kAirDamping = 10.0f;
constexpr float kDampingScale = 1000.0f;
constexpr float kPushScale = 1000.0f * 200.0f;
constexpr float kForwardReverse = 4.0f; ///< How much faster speed changes against the motion.
constexpr float kSideReverse = 5.5f;
constexpr float kSideDecelerationFactor = 4.0f;
constexpr float kFootstepVolume = 1.0f; ///< Every sound of the player on foot.

/// Moves value towards 0 by step without crossing it.
float towardZero(float value, float step)
{
    // The bound at 0 lets the speed settle: 0.3 with a step of 0.4 gives 0, where a plain
    // subtraction would give -0.1 and swing back and forth around rest.
    if (value > 0.0f)
        return std::max(value - step, 0.0f);
    return std::min(value + step, 0.0f);
}

/// The signed speed after one step of input: `gain` adds, `loss` subtracts; `reverse` scales the
/// change against the current motion; without either it runs down by `decel`.
float steerSpeed(float speed, float gain, float loss, float accel, float reverse, float decel, float limit,
                 float dt)
{
    // Gain wins if both inputs are positive. With speed 4, loss 1, accel 15, reverse 4 and dt 0.02
    // the result is 4 - 4 * 15 * 0.02 = 2.8; once the speed is 0 or below, the same input takes
    // off only 0.3 a step.
    if (gain > 0.0f)
    {
        const float k = speed < 0.0f ? reverse : 1.0f;
        return std::min(speed + k * gain * accel * dt, limit);
    }
    if (loss > 0.0f)
    {
        const float k = speed > 0.0f ? reverse : 1.0f;
        return std::max(speed - k * loss * accel * dt, -limit);
    }
    return towardZero(speed, decel * dt);
}

void play2D(eSoundTypes::Enum id)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(id, kFootstepVolume);
}

bool lavaMap()
{
    // Without game data, progress or a map entry the answer is no, so water is then harmless to
    // walk in.
    cGameData* data = cGameData::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    const sMapData* map = data && progress ? data->getMapByID(progress->getCurrentMap()) : nullptr;
    return map && map->mLavaWater;
}
} // namespace

void cCharacterController::registerClass()
{
    Reflect::begin();
}

cCharacterController::cCharacterController()
{
    mSideCode = eSideCode::PlayerOnFoot;
    mSide = 1;
    mTargetable = true;
    mVirtualizationEnabled = false;
    mRadius = 1.0f;
    mBoxSize = Tovk::vec3(1.0f, 0.8f, 1.0f);
}

cCharacterController::~cCharacterController()
{
    // The body goes before the capsule it was built on. After destroy the leg and capsule pointers
    // are null, so these deletes do nothing a second time.
    delete mKickLeg;
    delete mBody;
    mBody = nullptr;
    delete mCapsule;
}

void cCharacterController::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);

    Tovk::PhysicsWorld* physics = world ? world->getPhysicsWorld() : nullptr;
    // An existing body is kept, so calling create again does not build a second one over the same
    // capsule pointer.
    if (physics && !mBody)
    {
        mCapsule = new Tovk::BulletShapeCapsule();
        float params[2] = {mCapsuleRadius, mCapsuleHeight};
        mCapsule->init(btTransform::getIdentity(), params, kMass);
        const btTransform place(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w),
                                btVector3(mPosition.x, mPosition.y, mPosition.z));
        mBody = physics->createRigidBody(mCapsule, place, kCreateGroup, Tovk::PhysicsWorld::kAllGroups);
    }
    const btVector3 forward =
        btMatrix3x3(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w))
            .getColumn(2);
    // Picks the yaw whose -Z, the walking direction, matches the actor's own forward. For an
    // identity orientation forward is (0, 0, 1), atan2 gives pi/2 and the yaw is -pi; axisZ is
    // then (0, 0, -1), and walking against it leads along (0, 0, 1).
    mYaw = -kHalfPi - std::atan2(forward.z(), forward.x());
    // Target and yaw start equal, otherwise the view would swing round during the first frames.
    mYawTarget = mYaw;
    if (mBody)
    {
        setCollisionFiltering();
        mBody->setUserData(static_cast<Tovk::cActor*>(this));
        // With no angular response to contacts or forces the capsule can't tip over; the heading
        // lives in mYaw alone and is never read back from the body.
        mBody->getBody()->setAngularFactor(btVector3(0.0f, 0.0f, 0.0f));
        // A player standing still would otherwise fall asleep in Bullet, and a sleeping body does
        // not answer to the forces that simulate adds.
        mBody->disableDeactivation();
    }

    mHealth = kHealth;
    mMaxHealth = kHealth;
    mLastStepPos = mPosition;
    mSideCode = eSideCode::PlayerOnFoot;
    mSide = 1;
    mTargetable = true;
    mRadius = 1.0f;
    mBoxSize = Tovk::vec3(1.0f, 0.8f, 1.0f);

    if (world && !mKickLeg)
    {
        // The leg is made once and stays hidden: flag 1 is off here, on from startKick, and off
        // again when updateKickAnim has pulled the leg back.
        mKickLeg = new Tovk::cRenderNodeModel(world->getRenderWorld(), kKickLegModel, 0);
        mKickLeg->setFlags(1, false);
    }
}

void cCharacterController::destroy()
{
    delete mKickLeg;
    mKickLeg = nullptr;
    cActorDestroyable::destroy(); // Deletes the body.
    delete mCapsule;
    mCapsule = nullptr;
}

void cCharacterController::setCollisionFiltering()
{
    if (mBody)
        mBody->setCollisionFiltering(kBodyGroup, Tovk::PhysicsWorld::kAllGroups);
}

Tovk::vec3 cCharacterController::axisX() const
{
    return Tovk::vec3(std::cos(mYaw), 0.0f, -std::sin(mYaw));
}

Tovk::vec3 cCharacterController::axisZ() const
{
    return Tovk::vec3(std::sin(mYaw), 0.0f, std::cos(mYaw));
}

Tovk::vec3 cCharacterController::getLookVect() const
{
    return axisZ();
}

// simulate may zero one of these amounts at a ledge, and nothing here restores it, so a held stick
// has to be written again for the player to go on.
void cCharacterController::setMoveInput(float forward, float back, float left, float right)
{
    mInputForward = forward;
    mInputBack = back;
    mInputLeft = left;
    mInputRight = right;
}

void cCharacterController::setLookInput(float dx, float dy)
{
    mLookDeltaX = dx;
    mLookDeltaY = dy;
}

float cCharacterController::waterLevel() const
{
    // Outside a gameplay world the water stands at height 0, not at some depth that could never be
    // reached.
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    return game ? game->getWaterLevel() : 0.0f;
}

int cCharacterController::groundTypeHere() const
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    return game ? game->getGroundType(mPosition.x, mPosition.z) : eGroundType::None;
}

// ---- Physics worker ----

void cCharacterController::physicsUpdate(float dt)
{
    if (!mBody)
        return;
    mBody->getBody()->setAngularFactor(btVector3(0.0f, 0.0f, 0.0f));
    simulate(dt);
}

// mForwardSpeed and mSideSpeed are the drive asked for, not the measured velocity. The ledge
// probes must come before steerSpeed, because they work by zeroing the input it is about to read.
void cCharacterController::simulate(float dt)
{
    const btVector3 velocity = mBody->getLinearVelocity();
    // Damping and push both carry dt, so it cancels in their balance: on the ground 100000 * v
    // meets 200000 * speed, and a drive of 4 holds the body near 8 units per second. In the air
    // damping is ten times weaker, while the push stays the same.
    const float damping = (mOnGround ? kGroundDamping : kAirDamping) * kDampingScale * dt;
    mBody->addForceAtPos(btVector3(-velocity.x() * damping, 0.0f, -velocity.z() * damping),
                         btVector3(0.0f, 0.0f, 0.0f));

    // The position of this step, kept local: the main thread reads the actor's own in its update.
    const btVector3 origin = mBody->getMatrixNow().getOrigin();
    const Tovk::vec3 position(origin.x(), origin.y(), origin.z());
    const Tovk::vec3 x = axisX();
    const Tovk::vec3 z = axisZ();

    if (cGameWorldHmap* hmap = heightmapWorld())
    {
        auto groundBelow = [hmap](const Tovk::vec3& p) { return hmap->getGroundHeight(p.x, p.y, p.z); };
        const float here = groundBelow(position);
        // Positive side speed moves along -X, so position - x * s lies one unit ahead in the
        // direction of travel. With ground at 2 here and 3.2 there, the rise passes kLedgeHeight
        // and the input is cut. Only the input that feeds the current motion goes; the opposite
        // one still works, and the speed runs down through steerSpeed. At speed 0 neither input is
        // touched.
        const float s = mSideSpeed > 0.0f ? 1.0f : -1.0f;
        if (groundBelow(position - x * s) > here + kLedgeHeight)
        {
            if (mSideSpeed > 0.0f)
                mInputLeft = 0.0f;
            else if (mSideSpeed < 0.0f)
                mInputRight = 0.0f;
        }
        const float f = mForwardSpeed > 0.0f ? 1.0f : -1.0f;
        // Unlike the sideways probe, this one is skipped while standing on an actor or swimming,
        // so a swimmer can press forward against a rising bank.
        if (groundBelow(position - z * f) > here + kLedgeHeight && !mOnActor && !mSwimming)
        {
            if (mForwardSpeed > 0.0f)
                mInputForward = 0.0f;
            else if (mForwardSpeed < 0.0f)
                mInputBack = 0.0f;
        }
    }

    mForwardSpeed = steerSpeed(mForwardSpeed, mInputForward, mInputBack, mAcceleration, kForwardReverse,
                               mDeceleration, mMaxSpeed, dt);
    mSideSpeed = steerSpeed(mSideSpeed, mInputLeft, mInputRight, mAcceleration, kSideReverse,
                            kSideDecelerationFactor * mDeceleration, mMaxSpeed, dt);

    const float limit = mSwimming ? 0.5f * mMaxSpeed : mMaxSpeed;
    // The length includes the vertical part: a player falling at 8 units per second or more gets
    // no push and can't steer until slower. The damping above still applies.
    if (velocity.length() < limit)
    {
        const Tovk::vec3 push = (x * mSideSpeed + z * mForwardSpeed) * (-kPushScale * dt);
        mBody->addForceAtPos(btVector3(push.x, 0.0f, push.z), btVector3(0.0f, 0.0f, 0.0f));
    }
}

void cCharacterController::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    // The absolute value is taken because the normal's sign depends on which of the two bodies is
    // B. A limit of 0.7 accepts surfaces tilted up to about 45 degrees, so walls don't count as
    // ground.
    if (info.mPoint && std::fabs(info.mPoint->m_normalWorldOnB.y()) > kGroundNormal)
    {
        mOnGround = true;
        const btVector3& point = info.mPoint->getPositionWorldOnB();
        mGroundContact = Tovk::vec3(point.x(), point.y(), point.z());
        if (other)
            mOnActor = true;
    }
    auto* thrown = Tovk::dyn_cast<cActorDestroyable>(other);
    // The damage is read before it is reset to 1, and clearing the thrown state keeps further
    // contacts of the same throw from being counted again. Several objects add up, but only the
    // last one's position is kept.
    if (thrown && thrown->isThrown())
    {
        // The damage is applied in update, on the main thread, with its sound.
        mThrownDamage += thrown->getImpactDamage();
        mThrownFrom = thrown->getPosition();
        thrown->setThrown(false);
        thrown->setImpactDamage(1);
    }
    cActorDestroyable::handleHit(info, other);
}

// ---- Main thread ----

void cCharacterController::update(float dt)
{
    cActorDestroyable::update(dt);
    // Must come before the mWasHit test, so that a thrown object's strike reaches playerhit in
    // this same update. Lava damage arises later, in playFootsteps, and is reported in the next
    // one.
    applyThrownStrikes();
    if (mWasHit)
    {
        if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
            game->playerhit();
        mWasHit = false;
    }

    // The phase is forward distance, not time, so the view stops bobbing when the player stops and
    // one full wave takes about 4.2 units. Sideways motion adds nothing.
    mBobPhase += mForwardSpeed * dt;
    mStepTimer -= dt;
    mHeadBob = kBobAmplitude * std::sin(kBobRate * mBobPhase);
    if (mStepTimer <= 0.0f)
        playFootsteps();
    playLanding();
    floatOrWalk(dt);
    // Cleared only after footsteps, landing and floatOrWalk have read them. Until handleHit sees
    // another level contact, simulate uses the air damping and isOnGround returns false.
    mOnGround = false;
    mOnActor = false;
    updateKickAnim(dt);
    updateCamera(dt);
}

void cCharacterController::applyThrownStrikes()
{
    if (mThrownDamage <= 0)
        return;
    const int amount = mThrownDamage;
    mThrownDamage = 0;
    int bonus = 0;
    // Only the sum and a position were recorded, so there is no source to pass. Struck is
    // therefore given as true outright; addDamage would work out false from a null source, and the
    // hurt sound would be missing.
    takeDamage(amount, mThrownFrom, nullptr, true, mThrownFrom, bonus);
}

void cCharacterController::playFootsteps()
{
    mStepTimer = kStepCheckSeconds;
    const float dx = mPosition.x - mLastStepPos.x;
    const float dz = mPosition.z - mLastStepPos.z;
    mStepDistance += std::sqrt(dx * dx + dz * dz);
    const float stride = mSwimming ? kSwimStroke : kStride;
    // The remainder is carried over to keep the rhythm even: 3.4 plus 0.8 makes 4.2, which sounds
    // a step and leaves 0.7. A stride completed in the air is used up silently.
    if (mStepDistance > stride)
    {
        mStepDistance -= stride;
        if (mOnGround)
        {
            if (mGroundContact.y < waterLevel())
            {
                if (lavaMap())
                {
                    int bonus = 0;
                    // 1000 exceeds the starting health of 550. It is dealt per sounded step, so
                    // standing still in lava costs nothing here.
                    addDamage(kLavaDamage, mPosition, nullptr, bonus);
                }
                play2D(eSoundTypes::StepWater);
            }
            else if (mOnActor)
                play2D(eSoundTypes::StepHard);
            else
            {
                switch (groundTypeHere())
                {
                case eGroundType::Snow:
                    play2D(eSoundTypes::StepSnow);
                    break;
                case eGroundType::Sand:
                    play2D(eSoundTypes::StepSand);
                    break;
                case eGroundType::Grass:
                    play2D(eSoundTypes::StepGrass);
                    break;
                default:
                    play2D(eSoundTypes::StepHard);
                    break;
                }
            }
        }
        else if (mSwimming)
            play2D(eSoundTypes::SwimStroke);
    }
    mLastStepPos = mPosition;
}

void cCharacterController::playLanding()
{
    const float verticalSpeed = mBody ? mBody->getLinearVelocity().y() : 0.0f;
    if (!mOnGround)
    {
        // The fall has to be remembered while airborne, since contact may already have stopped the
        // body by the time the landing is seen. The mark stays until a ground contact plays the
        // sound.
        if (verticalSpeed < kFallingFastSpeed)
            mFallingFast = true;
        return;
    }
    if (!mFallingFast)
        return;
    eSoundTypes::Enum sound = eSoundTypes::LandHard;
    if (mGroundContact.y < waterLevel())
        sound = eSoundTypes::LandWater;
    else if (!mOnActor)
    {
        switch (groundTypeHere())
        {
        case eGroundType::Snow:
            sound = eSoundTypes::LandSnow;
            break;
        case eGroundType::Sand:
            sound = eSoundTypes::LandSand;
            break;
        case eGroundType::Grass:
            sound = eSoundTypes::LandGrass;
            break;
        default:
            break;
        }
    }
    play2D(sound);
    mFallingFast = false;
}

void cCharacterController::floatOrWalk(float dt)
{
    if (!mBody)
        return;
    // Gravity flips from -11 to +12 at this depth, so a floating player hovers around the line
    // where the water is 0.5 above the centre.
    if (waterLevel() > mPosition.y + kFloatDepth)
    {
        mBody->setGravity(btVector3(0.0f, kWaterLift, 0.0f));
        const btVector3 drag = mBody->getLinearVelocity() * (-dt * kWaterDrag * mBody->getMass());
        mBody->addForceAtPos(drag, btVector3(0.0f, 0.0f, 0.0f));
        mSwimming = true;
        return;
    }
    // Rising above the float line is not enough to end swimming; it takes a ground contact too,
    // which keeps the state from flickering as the player bobs.
    if (mOnGround)
        mSwimming = false;
    mBody->setGravity(btVector3(0.0f, kGravity, 0.0f));
}

void cCharacterController::updateKickAnim(float dt)
{
    if (mKickState == 1)
    {
        mKickLegPos.z += gKickSpeed * dt;
        if (mKickLegPos.z > kKickLegOut)
        {
            // The state changes before the strike, so each swing lands once. At 60 updates a
            // second the leg gains about 0.167 each time and passes 1.35 on the fifth, at about
            // 1.43.
            mKickState = 2;
            kick();
        }
    }
    else if (mKickState == 2)
    {
        mKickLegPos.z -= gKickSpeed * dt;
        if (mKickLegPos.z < kKickLegRest)
        {
            mKickState = 0;
            if (mKickLeg)
                mKickLeg->setFlags(1, false);
        }
    }
    placeKickLeg();
}

void cCharacterController::placeKickLeg()
{
    if (!mKickLeg)
        return;
    // The half turn makes the leg's +z point along the walking direction: at yaw 0 a leg z of 1.35
    // puts it at -1.35 in world z, so a growing mKickLegPos.z kicks forward.
    const float angle = mYaw + kLegTurn;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Column-major: the turn about y at the position, then the leg's place in the heading frame.
    const Tovk::vec3 offset(c * mKickLegPos.x + s * mKickLegPos.z, mKickLegPos.y,
                            -s * mKickLegPos.x + c * mKickLegPos.z);
    const float matrix[16] = {c,
                              0.0f,
                              -s,
                              0.0f,
                              0.0f,
                              1.0f,
                              0.0f,
                              0.0f,
                              s,
                              0.0f,
                              c,
                              0.0f,
                              mPosition.x + offset.x,
                              mPosition.y + offset.y,
                              mPosition.z + offset.z,
                              1.0f};
    mKickLeg->setTransformMatrix(matrix);
}

void cCharacterController::updateCamera(float dt)
{
    mYawTarget -= mLookSensitivity * mLookDeltaX * kLookScale;
    mPitchTarget += mLookSensitivity * mLookDeltaY * kLookScale;
    // Closes a share of the gap: 20% at dt 0.02. The cap at 1 stops a frame longer than 0.1 s from
    // overshooting the target. The yaw is not wrapped, so crossing pi causes no jump.
    const float g = std::min(kViewFollow * dt, 1.0f);
    mYaw += g * (mYawTarget - mYaw);
    mPitch = std::clamp(mPitch + g * (mPitchTarget - mPitch), -1.0f, 1.0f);
    // The target is held to the same range as the pitch; otherwise a long drag past the end would
    // have to be undone before the view moved back.
    mPitchTarget = std::clamp(mPitchTarget, -1.0f, 1.0f);
}

void cCharacterController::startKick()
{
    if (mKickState != 0)
        return;
    mKickState = 1;
    if (mKickLeg)
        mKickLeg->setFlags(1, true);
    mKickLegPos.z = kKickLegRest;
    play2D(eSoundTypes::KickSwing);
}

bool cCharacterController::withinKickLine(Tovk::vec3 point) const
{
    // The distance in the ground plane to the segment, not to the endless line through it: a kick
    // reaches 3 units, not across the map.
    const Tovk::vec3 z = axisZ();
    const float px = point.x - mPosition.x;
    const float pz = point.z - mPosition.z;
    // Walking leads along -Z, hence the minus. At yaw 0 a target 4 ahead and 1 aside gives 4,
    // clamped to 3; the rest is (1, -1), whose square 2 is within 6.25, so it is hit. Height plays
    // no part.
    const float along = std::clamp(-(px * z.x + pz * z.z), 0.0f, kKickReach);
    const float dx = px + z.x * along;
    const float dz = pz + z.z * along;
    return dx * dx + dz * dz <= kKickWidth * kKickWidth;
}

void cCharacterController::kick()
{
    cGameWorldHmap* hmap = heightmapWorld();
    if (!hmap)
        return;
    const Tovk::vec3 z = axisZ();
    // A kicked zombie may die and a container break, which changes no list until the world's next
    // rebuild; copy anyway, since hurting an actor may reach code that rebuilds it.
    const std::vector<cActorDestroyable*> targets = hmap->mDestroyables;
    for (cActorDestroyable* target : targets)
    {
        if (!target || target == this || !withinKickLine(target->getPosition()))
            continue;
        Tovk::BulletRigidBody* body = target->getBone();
        // A target with no body, or with a mass of 0, is neither shoved nor hurt.
        if (!body || !body->getBody())
            continue;
        const float mass = body->getMass();
        if (mass <= 0.0f)
            continue;
        // The cap takes over at 12 kg: a 5 kg object gets 250 and gains 50 units per second, while
        // a 60 kg one gets 600 and gains 10.
        const float strength = std::min(mass * kKickImpulsePerKg, kKickMaxImpulse);
        body->applyImpulseAtPos(btVector3(-z.x * strength, 0.0f, -z.z * strength),
                                btVector3(0.0f, 0.0f, 0.0f));
        body->wake();
        play2D(eSoundTypes::KickHit);
        // Every target that gets this far is shoved; only containers and zombies are hurt as well.
        if (target->getSideCode() == eSideCode::Container)
        {
            int bonus = 0;
            target->addDamage(kKickContainerDamage, mPosition, this, bonus);
        }
        else if (target->getSideCode() == eSideCode::Zombie)
            target->inExplosionArea(mPosition, kKickBlastRadius, kKickBlastDistance, kKickBlastForce,
                                    kKickBlastDamage, true);
    }
}

int cCharacterController::addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus)
{
    const bool struck = source && (source->getSideCode() == eSideCode::Zombie || source->isThrown());
    return takeDamage(amount, position, source, struck, source ? source->getPosition() : position, bonus);
}

int cCharacterController::takeDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, bool struck,
                                     Tovk::vec3 from, int& bonus)
{
    // Damage without a striking source, such as lava or a blast, makes no hurt sound but still
    // sets mWasHit for the next report to the world.
    if (struck)
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound(eSoundTypes::PlayerHurt, from, 1.0f);
    mWasHit = true;
    return cActorDestroyable::addDamage(amount, position, source, bonus);
}

void cCharacterController::inExplosionArea(Tovk::vec3, float, float, float, int damage, bool)
{
    int bonus = 0;
    addDamage(damage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
}

void cCharacterController::imDestroyed()
{
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->playerDied();
}
