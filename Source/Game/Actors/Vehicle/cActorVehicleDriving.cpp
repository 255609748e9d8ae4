/*
 * Drives one wheeled or tracked vehicle by passing pedal and steering input to the physics vehicle
 * and turning its state back into visuals, sound and helper forces. physicsUpdate runs the springs
 * and the vehicle simulation for a step, while update reads the result and places the model and
 * wheels before sounds and effects use those positions. Forces, grip and gravity set in update act
 * on the simulation that follows. State such as the nitro flag, the water level and the peak
 * impulse links the helpers, so their order in update matters. Much of the code tolerates a
 * missing physics vehicle, but the helpers called inside update's mVehicle block mostly rely on
 * that check.
 */
#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/math/RandomFraction.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderWorld.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/cCarEngine.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"
#include "Game/Actors/Vehicle/cPart.h"
#include "Game/Actors/Vehicle/cWheelBone.h"
#include "Game/Actors/Vehicle/cWheelParticleSystems.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/Effects/cSkidmarkRenderer.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kShown = 1;
constexpr float kFullBrake = 0.99f;
constexpr float kBrakeReleased = 0.001f;
// Skidmarks are raised by this much above the contact point so that they do not lie exactly in the
// ground surface.
constexpr float kSkidLift = 0.15f;
constexpr float kSmokeHealth = 0.2f;
constexpr float kShadowRise = 3.5f;       ///< Per second while a wheel touches.
constexpr float kShadowFadeHeight = 3.5f; ///< Height above the ground at which the shadow is gone.
constexpr float kShadowSettle = 1.5f;     ///< Per second towards the airborne strength.
constexpr float kFallenBelow = 10.0f;     ///< A chassis this far under the ground is put back.
constexpr float kLiftAboveGround = 2.0f;
constexpr float kGroundProbeY = -1000.0f;
// Share of the forward spin limit that is allowed backwards: a limit of 100 rad/s permits -65
// rad/s.
constexpr float kReverseCapShare = 0.65f;
constexpr float kUnderwaterGravity = -4.0f;
constexpr float kIceForwardGrip = 0.3f;
constexpr float kIceSideGrip = 0.8f;
constexpr float kWaterForwardGrip = 0.7f;
constexpr float kWaterSideGrip = 0.8f;
constexpr float kTankCreepSpeed = 2.0f;
constexpr float kTankCreepPush = 10.0f;
constexpr float kPedalIdle = 0.0001f;
constexpr float kTrackScrollRate = 0.504f;
// Added to the chassis mass when the nitro impulse is computed, which gives light vehicles a
// stronger acceleration than heavy ones.
constexpr float kNitroMassExtra = 1245.0f;
constexpr float kNitroPush = 10.0f;
constexpr float kNitroVolume = 0.85f;
constexpr float kFlameScale = 1.3f;
constexpr float kFlameFlicker = 0.4f;
constexpr float kSlopeSlip = 0.2f;
constexpr float kRollLimit = 0.45f;
constexpr float kRollCorrection = 5.5f;
constexpr float kRollSpinLimit = 1.0f;
constexpr float kWheelieCosine = 0.85f;
constexpr float kForceBrakePush = 5000.0f;
constexpr float kSpinnerRate = 5.0f;
constexpr float kSpringScale = 0.02f;
constexpr float kImpactImpulse = 600.0f;
// Cooldowns are floored at zero when they count down, so anything below this tiny value counts as
// finished.
constexpr float kCooldownDone = 0.000001f;
constexpr float kImpactCooldown = 1.0f;
constexpr float kHitVolume = 0.95f;
constexpr float kRollingSpinScale = 25.0f;
constexpr float kRollingSilent = 0.05f;
constexpr float kWetRollingCap = 0.6f;
constexpr float kRollingCap = 0.2f;
constexpr float kSuspensionDrop = -2.5f;
constexpr float kSuspensionCooldown = 0.8f;
constexpr float kKmhPerUnit = 3.6f;
constexpr float kRevsFullSpeed = 170.0f; ///< km/h at which the revs reach their top.
constexpr float kWaterDrag = 150000.0f;
constexpr unsigned kOnce = 0;
constexpr unsigned kLoop = 1;
constexpr float kRayWidth = 0.05f;
constexpr float kRayTouching[4] = {0.0f, 1.0f, 0.0f, 1.0f}; ///< Green while the wheel touches.
constexpr float kRayFree[4] = {1.0f, 0.0f, 0.0f, 1.0f};     ///< Red while it hangs in the air.
constexpr const char* kNitroStart = "sounds/common/nitrostart.wav";
constexpr const char* kNitroLoop = "sounds/common/nitroloop.wav";

const char* const kHitSounds[3] = {"sounds/hit0.wav", "sounds/hit1.wav", "sounds/hit2.wav"};
const char* const kSuspensionSoftSounds[3] = {"sounds/suspsoft0.wav", "sounds/suspsoft1.wav",
                                              "sounds/suspsoft2.wav"};

/// The mudguard's turn from the wheel's frame into the model's.
const btMatrix3x3 kMudguardTurn(-1.0f, -3.821371e-15f, -8.742278e-08f, -8.742278e-08f, 4.371139e-08f, 1.0f,
                                0.0f, 1.0f, -4.371139e-08f);
/// Half a turn about the vertical axis, for the wheels whose outside faces the other way.
const btMatrix3x3 kWheelTurn(-0.9999987f, 0.0f, 0.001592548f, 0.0f, 1.0f, 0.0f, -0.001592548f, 0.0f,
                             -0.9999987f);

// The transform carries rotation and position, so the model's scale has to be supplied separately
// when the node matrix is built.
void toMatrix(const btTransform& transform, float scale, float (&matrix)[16])
{
    Tovk::MeshActorBody::toNodeMatrix(transform, scale, matrix);
}

// The third basis column is the chassis's local z axis in world space. The pushes for nitro,
// braking and creeping all take +z as forward.
btVector3 forwardAxis(const btTransform& transform)
{
    return transform.getBasis().getColumn(2);
}

btVector3 upAxis(const btTransform& transform)
{
    return transform.getBasis().getColumn(1);
}

/// A mesh's relative matrix with its rotation replaced and its translation kept.
void setMeshRotation(Tovk::cRenderNodeModel* model, int mesh, const btMatrix3x3& rotation)
{
    // Stays null if the model supplies no relative matrix; the translation is then left at zero.
    const float* relative = nullptr;
    model->getMeshTransformMatrices(mesh, &relative, nullptr);
    btTransform transform(rotation);
    // The matrix is column-major, so elements 12 to 14 hold the translation. Without copying them
    // the mesh would jump to the model's origin when it is turned.
    if (relative)
        transform.setOrigin(btVector3(relative[12], relative[13], relative[14]));
    float matrix[16];
    transform.getOpenGLMatrix(matrix);
    model->setMeshTransformMatrix(mesh, matrix);
}
} // namespace

// Input is dropped while the controls are disabled, which leaves the previous pedal value in force
// instead of releasing it. The value is also remembered here because handleSounds passes it to the
// engine sound.
void cActorVehicle::setThrottle(float throttle)
{
    if (!mControlsEnabled)
        return;
    if (mVehicle)
        mVehicle->setThrottle(throttle);
    mLastThrottle = throttle;
}

void cActorVehicle::setBrake(float brake)
{
    if (!mControlsEnabled)
        return;
    if (mVehicle)
        mVehicle->setBrake(brake);
    // Two thresholds give the brake flag hysteresis: it switches on above 0.99 and off below
    // 0.001. A pedal going from 1.0 to 0.5 therefore keeps the flag set, while one rising from 0
    // to 0.5 does not set it. handleBrakeLight reads the flag.
    if (brake > kFullBrake)
        mBraking = true;
    else if (brake < kBrakeReleased)
        mBraking = false;
}

void cActorVehicle::setSteerAngle(float angle)
{
    if (mControlsEnabled && mVehicle)
        mVehicle->setSteerAngle(angle);
}

float cActorVehicle::getSpeed()
{
    return mVehicle ? mVehicle->getVehicleSpeedXZ() : 0.0f;
}

int cActorVehicle::getCurrentGear()
{
    return mVehicle ? mVehicle->getCurrentGear() : 0;
}

float cActorVehicle::getWheelAngvel(int& count)
{
    // Cleared first so that the caller gets a defined count even when there is no vehicle to fill
    // it in.
    count = 0;
    return mVehicle ? mVehicle->getDrivenWheelAngvel(count) : 0.0f;
}

void cActorVehicle::setStopped(bool stopped)
{
    if (mVehicle)
        mVehicle->mStopped = stopped;
}

// Removes the chassis's linear and angular velocity but leaves its position and the wheels' own
// spin as they are. updateShadow uses it after lifting a fallen car, so that the car does not keep
// its falling speed.
void cActorVehicle::instantBrake()
{
    if (!mVehicle)
        return;
    mVehicle->getChassis()->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    mVehicle->getChassis()->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
}

// Replaces the remaining time instead of adding to it. Nothing starts here: handleNitro notices a
// positive time while nitro is inactive and switches it on during a later update. The second
// argument is ignored.
void cActorVehicle::setNitroTime(float seconds, int)
{
    mNitroTime = seconds;
}

void cActorVehicle::setDriverPresent(bool present)
{
    if (Tovk::cRenderNodeModel* model = meshOwner(false))
    {
        showMeshes(model, "gunner_spring", present);
        showMeshes(model, "driver", present);
    }
}

void cActorVehicle::pauseSounds()
{
    if (mRollingSound)
        mRollingSound->pause();
    if (mWaterRollingSound)
        mWaterRollingSound->pause();
    // This flag keeps handleSounds from starting the rolling loops again on the next frame.
    mSoundsPaused = true;
    mEngineSound.pause();
}

// The rolling loops are not restarted here. Once the flag is clear, handleSounds plays whichever
// loop suits the surface, provided the wheels turn fast enough.
void cActorVehicle::resumeSounds()
{
    mSoundsPaused = false;
    mEngineSound.resume();
}

void cActorVehicle::resetSounds()
{
    // Only the engine's state: the car keeps its motion.
    if (!mVehicle || !mVehicle->mEngine)
        return;
    mVehicle->mEngine->setCurrentGear(Tovk::cCarEngine::kNeutralGear);
    mVehicle->mEngine->mRpm = mVehicle->mEngine->mIdleRpm;
}

// Derives the revs for the engine sound from road speed, not from the simulated engine or its
// gear. With a minimum of 1000 and a maximum of 6000, a speed of 85 km/h gives 1000 + 0.5 * 6000 =
// 4000; the result is capped at 6000.
float cActorVehicle::getCurrentRpm()
{
    if (!mVehicleData)
        return 0.0f;
    const sEngineSound& engine = mVehicleData->mEngineSound;
    return std::min(static_cast<float>(engine.mMinRpm) +
                        (std::fabs(getSpeed()) * kKmhPerUnit / kRevsFullSpeed) *
                            static_cast<float>(engine.mMaxRpm),
                    static_cast<float>(engine.mMaxRpm));
}

float cActorVehicle::getSteerAngle()
{
    return mVehicle ? mVehicle->getSteerAngle() : 0.0f;
}

// Returns the height over the heightmap as a purely vertical offset, negative when the vehicle is
// below the ground. Without a heightmap the result is the zero vector.
Tovk::vec3 cActorVehicle::getPosOffsetOnGround()
{
    cGameWorldHmap* hmap = heightmapWorld();
    if (!hmap)
        return Tovk::vec3(0.0f, 0.0f, 0.0f);
    const Tovk::vec3 p = getPhysicsPosition();
    return Tovk::vec3(0.0f, p.y - hmap->getGroundHeight(p.x, p.z), 0.0f);
}

void cActorVehicle::setExtraAirResistance(float multiplier)
{
    if (mVehicle)
        mVehicle->mAirDragMultiplier = multiplier;
}

// Indices outside the wheel array are ignored. For vehicles that are not tanks, updateHelpers
// writes every wheel's grip again in each frame, so a value set here lasts only until then.
void cActorVehicle::setExtraSlip(int wheel, float slip)
{
    if (mVehicle && wheel >= 0 && wheel < Tovk::BulletVehicle::kMaxWheels)
        mVehicle->mWheelGrip[wheel] = slip;
}

void cActorVehicle::resetExtraSlip()
{
    if (mVehicle)
        mVehicle->resetExtraSlip();
}

void cActorVehicle::wakeUp()
{
    if (mVehicle)
        mVehicle->getChassis()->wake();
}

void cActorVehicle::updateParts(float dt)
{
    for (cPart* part : mParts)
        part->update(dt);
}

void cActorVehicle::updateRayDebugRender()
{
    if (!mVehicle || !renderWorld())
        return;
    for (int i = 0; i < wheelLimit(); ++i)
    {
        const Tovk::BulletWheel& wheel = *mVehicle->mWheels[i];
        const Tovk::RaycastInfo& ray = wheel.mRaycastInfo;
        // A wheel in the air shows its whole reach: the suspension at rest and the wheel below it.
        const btVector3 end =
            ray.isInContact ? ray.contactPointWS
                            : ray.hardPointWS + ray.wheelDirectionWS * (wheel.getSuspensionRestLength() +
                                                                        mVehicle->getWheelRadius(i));
        // Nodes are created on first need and kept, so later calls only recolour and move them.
        if (!mRayDebugNodes[i])
        {
            mRayDebugNodes[i] = new Tovk::cRenderNodeModel(renderWorld(), Tovk::cRenderPrimitives::prism());
            mRayDebugNodes[i]->setMaterial(Tovk::cRenderResMaterial("", 0));
        }
        const float* colour = ray.isInContact ? kRayTouching : kRayFree;
        mRayDebugNodes[i]->getMaterial().setUniform("diffuseColor", colour[0], colour[1], colour[2],
                                                    colour[3], true);
        float matrix[16];
        Tovk::cRenderPrimitives::transformPrism(
            Tovk::vec3(ray.hardPointWS.x(), ray.hardPointWS.y(), ray.hardPointWS.z()),
            Tovk::vec3(end.x(), end.y(), end.z()), kRayWidth, matrix);
        mRayDebugNodes[i]->setTransformMatrix(matrix);
    }
}

// Delivers the direction of travel with length one, not the speed: a velocity of (3, 0, 4) becomes
// (0.6, 0, 0.8).
void cActorVehicle::getVelocityVector(Tovk::vec3& velocity)
{
    velocity = Tovk::vec3(0.0f, 0.0f, 0.0f);
    if (!mVehicle)
        return;
    const btVector3 v = mVehicle->getChassis()->getLinearVelocity();
    const float length = v.length();
    // A car at rest has no direction; it reads as the zero vector rather than a division by zero.
    if (length > 0.0f)
        velocity = Tovk::vec3(v.x() / length, v.y() / length, v.z() / length);
}

// Runs once per physics step. The springs go first and read the chassis velocities as they stand
// before this step's vehicle update; the speed limit goes last because the update is what drives
// the wheels on.
void cActorVehicle::physicsUpdate(float dt)
{
    simulateSpringMeshes(dt);
    if (mVehicle)
    {
        mVehicle->update(dt);
        holdTopSpeed();
    }
}

// Runs once per frame. The model and wheels are placed first because later steps use mPosition and
// the wheel contacts. updateGravity reads the underwater flag before updateUnderWater refreshes
// it, so gravity follows a change of depth one frame later.
void cActorVehicle::update(float dt)
{
    applyThrownHits();
    if (mVehicle)
    {
        placeModel();
        placeWheels();
        // Closes the batch of contact positions that placeWheels has just reported, so it has to
        // come after that call.
        if (mSkidmarks)
            mSkidmarks->endUpdate();
        if (cActorMeshExplosionParticleSystem* smoke = mEngineSmoke.get())
            smoke->setEmitting(getHealthFraction() < kSmokeHealth);
        updateShadow(dt);
        updateNitroFlame();
        handleSounds(dt);
        updateSpringMeshes();
        updateTurret(dt);
        updateHelpers(dt);
        capWheelSpin();
        updateGravity();
        updateGrip();
        if (mDebris)
            mDebris->update(dt);
        handleNitro(dt);
    }
    // handleSounds clears the peak only when it plays a hit. Without this reset, an impulse
    // recorded during the cooldown would linger and sound later, long after the knock.
    mMaxImpulse = 0.0f;
    updateWheelParticles(dt);
    updateEngineParticles();
    updateBalance(dt);
    handleForceBrake(dt);
    handleWeapon(dt);
    updateUnderWater();
    handleBrakeLight();
    handleTankCreep(dt);
    mMaxImpulse = 0.0f;
    updateShield(dt);
    updateSpinners(dt);
    updateTrackScroll(dt);
    updateLavaDamage(dt);
}

void cActorVehicle::placeModel()
{
    float matrix[16];
    toMatrix(mVehicle->getMatrix(), mScale, matrix);
    // Taken from the matrix translation even when there is no model node, since the impact and
    // engine sounds are positioned by it.
    mPosition = Tovk::vec3(matrix[12], matrix[13], matrix[14]);
    if (hasModelNode())
        mNode->setTransformMatrix(matrix);
    // The modification's node gets the same matrix as the body, which keeps the two aligned.
    if (mChassisModNode)
        mChassisModNode->setTransformMatrix(matrix);
}

void cActorVehicle::placeWheels()
{
    const bool tank = mVehicleData && mVehicleData->mIsTank;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    for (int i = 0; i < wheelLimit(); ++i)
    {
        Tovk::BulletWheel& wheel = *mVehicle->mWheels[i];
        // Tank wheels are drawn without their steering angle, so they roll but do not turn
        // sideways.
        btTransform transform = tank ? wheel.getMatrixNoSteer() : wheel.getMatrix();
        // Only the first two wheels can have a mudguard, the left one on wheel 0 and the right one
        // on wheel 1.
        Tovk::cRenderNodeModel* mudguard = i == 0 ? mMudguardLeft : i == 1 ? mMudguardRight : nullptr;
        if (mudguard)
        {
            // The guard follows a transform without the wheel's roll, as it would otherwise spin
            // with the tyre.
            btTransform guard = wheel.getMatrixNoRoll();
            guard.setBasis(guard.getBasis() * kMudguardTurn);
            float matrix[16];
            guard.getOpenGLMatrix(matrix);
            mudguard->setTransformMatrix(matrix);
        }
        // The half turn is multiplied on the right, so it acts in the wheel's own frame. Wheels
        // mounted exactly on the centre line, with x equal to 0, are turned as well.
        if (wheel.getChassisConnectionPoint().x() >= 0.0f)
            transform.setBasis(transform.getBasis() * kWheelTurn);
        if (mWheelNodes[i])
        {
            float matrix[16];
            toMatrix(transform, mScale * mWheelScale[i], matrix);
            mWheelNodes[i]->setTransformMatrix(matrix);
        }
        if (i < static_cast<int>(mWheelBones.size()) && mWheelBones[i]->mNode)
        {
            float matrix[16];
            wheel.getBoneTransform(mWheelBones[i]->mOffset).getOpenGLMatrix(matrix);
            mWheelBones[i]->mNode->setTransformMatrix(matrix);
        }
        const Tovk::RaycastInfo& ray = wheel.mRaycastInfo;
        // Marks are laid only on ground objects without a user pointer, so an object that carries
        // one receives none.
        if (mSkidmarks && ray.isInContact && ray.groundObject && !ray.groundObject->getUserPointer())
        {
            const btVector3& p = ray.contactPointWS;
            const btVector3& n = ray.contactNormalWS;
            const int ground = game ? game->getGroundType(p.x(), p.z()) : 0;
            mSkidmarks->updateWheelPos(i, Tovk::vec3(p.x(), p.y() + kSkidLift, p.z()),
                                       Tovk::vec3(n.x(), n.y(), n.z()), ground);
        }
    }
}

// Fades the shadow and also rescues a car that has dropped through the terrain. With a wheel on
// the ground the strength climbs to 1, taking about 0.29 s from 0; in the air it moves towards a
// target set by height.
void cActorVehicle::updateShadow(float dt)
{
    cGameWorldHmap* hmap = heightmapWorld();
    const btTransform chassis = mVehicle->getMatrix();
    const btVector3 origin = chassis.getOrigin();
    if (mVehicle->getWheelsOnGround() > 0)
    {
        mShadowStrength = std::min(mShadowStrength + kShadowRise * dt, 1.0f);
    }
    else if (hmap)
    {
        const float height = origin.y() - hmap->getGroundHeight(origin.x(), origin.z());
        // At a height of 1.75 the target is 1 - 0.5 = 0.5, and from 3.5 upwards it is 0. The
        // strength approaches it by at most 1.5 * dt, so a jump does not make the shadow pop.
        const float target = 1.0f - std::min(height / kShadowFadeHeight, 1.0f);
        const float step = kShadowSettle * dt;
        if (mShadowStrength < target)
            mShadowStrength = std::min(mShadowStrength + step, target);
        else
            mShadowStrength = std::max(mShadowStrength - step, target);
        const float ground = hmap->getGroundHeight(origin.x(), kGroundProbeY, origin.z());
        // This test is reached only when no wheel touches the ground. With the ground at 5, a
        // chassis below -5 is put back at 7, keeping its rotation and its x and z.
        if (origin.y() < ground - kFallenBelow)
        {
            btTransform lifted = chassis;
            lifted.setOrigin(btVector3(origin.x(), ground + kLiftAboveGround, origin.z()));
            mVehicle->setMatrix(lifted);
            instantBrake();
        }
    }
    float matrix[16];
    // The matrix is fetched again instead of reusing the copy from the top, because the rescue may
    // just have moved the car.
    toMatrix(mVehicle->getMatrix(), 1.0f, matrix);
    // A negative id means that the vehicle has no shadow caster registered.
    if (mShadowCasterId >= 0 && cLightmapper::mSingleton)
        cLightmapper::mSingleton->updateShadowCaster(mShadowCasterId, matrix, mShadowStrength);
    if (hmap)
        mSunShadowFactor = hmap->getSunShadowFactor(origin.x(), origin.z());
    if (hasModelNode())
        mInstanceMaterial.setUniform("sunShadowFactor", mSunShadowFactor, 0.0f, 0.0f, 0.0f, true);
}

void cActorVehicle::updateNitroFlame()
{
    if (!mNitroFlameNode || mNitroFlameNode->getHandle() == 0)
        return;
    if (!mNitroActive || !mVehicle)
    {
        mNitroFlameNode->setFlags(kShown, false);
        return;
    }
    const btTransform chassis = mVehicle->getMatrix();
    // Distance from the chassis centre back to the flame: half the box length plus the data's
    // offset. A length of 4 and an offset of 0.3 put it 2.3 behind the centre.
    const float back = (mVehicleData ? mVehicleData->mNitroPosZ : 0.0f) + 0.5f * mBoxSize.z;
    const float up = mVehicleData ? mVehicleData->mNitroPosY : 0.0f;
    btTransform flame(chassis.getBasis(),
                      chassis.getOrigin() - back * forwardAxis(chassis) + up * upAxis(chassis));
    float matrix[16];
    // The random share is drawn anew each frame, so the flame's size flickers above its base scale
    // of 1.3.
    toMatrix(flame, kFlameScale + kFlameFlicker * Tovk::randomFraction(), matrix);
    mNitroFlameNode->setTransformMatrix(matrix);
    mNitroFlameNode->setFlags(kShown, true);
}

void cActorVehicle::handleSounds(float dt)
{
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    // A hit is played only for a hard enough impulse and at most about once a second, which keeps
    // a scraping car from triggering a stream of sounds.
    if (mMaxImpulse > kImpactImpulse && mImpactSoundCooldown < kCooldownDone)
    {
        mMaxImpulse = 0.0f;
        mImpactSoundCooldown = kImpactCooldown;
        if (Tovk::cSoundSource* hit = audio ? audio->playSound3D(kHitSounds[lrand48() % 3], kOnce) : nullptr)
        {
            hit->setPosition(mPosition.x, mPosition.y, mPosition.z);
            hit->setVolume(kHitVolume);
        }
    }
    // One touching wheel below the water level is enough to choose the wet loop. Frozen water
    // never counts as wet.
    bool wet = false;
    if (!hasIceWater())
        for (const std::unique_ptr<Tovk::BulletWheel>& wheel : mVehicle->mWheels)
            if (wheel->mRaycastInfo.isInContact && wheel->mRaycastInfo.contactPointWS.y() < mWaterLevel)
                wet = true;
    int driven = 0;
    // The loudness follows the driven wheels' spin: 5 rad/s gives 0.2, the cap on dry ground,
    // while the wet cap of 0.6 is reached at 15 rad/s. Below 1.25 rad/s the result is under 0.05
    // and both loops pause.
    float level = std::fabs(mVehicle->getDrivenWheelAngvel(driven)) / kRollingSpinScale;
    // Wheels spinning in the air make no rolling noise, so at least two must touch the ground.
    if (mVehicle->getWheelsOnGround() < 2)
        level = 0.0f;
    const float cap = wet ? kWetRollingCap : kRollingCap;
    float volume = 0.0f;
    if (level < kRollingSilent)
    {
        if (mRollingSound)
            mRollingSound->pause();
        if (mWaterRollingSound)
            mWaterRollingSound->pause();
    }
    else
    {
        volume = std::min(level, cap);
        Tovk::cSoundSource* playing = wet ? mWaterRollingSound.get() : mRollingSound.get();
        Tovk::cSoundSource* quiet = wet ? mRollingSound.get() : mWaterRollingSound.get();
        // While sounds are paused no loop may be started here, although the volumes below are
        // still kept up to date.
        if (!mSoundsPaused)
        {
            if (playing && !playing->isPlaying())
                playing->play();
            if (quiet)
                quiet->pause();
        }
    }
    if (mRollingSound)
        mRollingSound->setVolume(volume);
    if (mWaterRollingSound)
        mWaterRollingSound->setVolume(volume);
    if (!mSilentSuspension && !mSoundsPaused)
    {
        for (const std::unique_ptr<Tovk::BulletWheel>& wheel : mVehicle->mWheels)
        {
            if (wheel->mSuspensionRelativeVelocity >= kSuspensionDrop ||
                mSuspensionSoundCooldown >= kCooldownDone)
                continue;
            // Set inside the loop, so when several wheels compress in the same frame only the
            // first makes a sound and the others are held back for 0.8 s.
            mSuspensionSoundCooldown = kSuspensionCooldown;
            if (Tovk::cSoundSource* bump =
                    audio ? audio->playSound2D(kSuspensionSoftSounds[lrand48() % 3], kOnce) : nullptr)
                bump->setVolume(kHitVolume);
        }
    }
    // With health below 1 the engine sound is no longer updated.
    if (mHealth >= 1)
        mEngineSound.update(dt, getCurrentRpm(), mLastThrottle, mPosition);
    mImpactSoundCooldown = std::max(mImpactSoundCooldown - dt, 0.0f);
    mSuspensionSoundCooldown = std::max(mSuspensionSoundCooldown - dt, 0.0f);
}

// Turns the angles worked out by simulateSpringMeshes into mesh rotations, once per frame, however
// many physics steps ran in between.
void cActorVehicle::updateSpringMeshes()
{
    for (const sSpringPart& spring : mSpringMeshes)
    {
        Tovk::cRenderNodeModel* model = meshOwner(spring.mOnChassisMod);
        if (!model)
            continue;
        btMatrix3x3 roll;
        roll.setEulerZYX(0.0f, 0.0f, -spring.mRollAngle);
        btMatrix3x3 pitch;
        pitch.setEulerZYX(-spring.mPitchAngle, 0.0f, 0.0f);
        // The product applies the pitch about x first and then the roll about z; swapping the
        // factors would tilt the mesh differently.
        setMeshRotation(model, spring.mMesh, roll * pitch);
    }
}

// Treats each loose mesh as two damped springs: changes in yaw rate kick the roll, and changes in
// forward speed kick the pitch. Both are measured in the chassis's frame, so the car's heading
// does not matter.
void cActorVehicle::simulateSpringMeshes(float dt)
{
    if (!mVehicle || mSpringMeshes.empty())
        return;
    Tovk::BulletRigidBody* chassis = mVehicle->getChassis();
    // For a pure rotation the transpose is the inverse, so it takes world velocities into the
    // chassis's frame.
    const btMatrix3x3 toLocal = chassis->getMatrixNow().getBasis().transpose();
    const btVector3 linear = toLocal * chassis->getLinearVelocity();
    const btVector3 angular = toLocal * chassis->getAngularVelocity();
    for (sSpringPart& spring : mSpringMeshes)
    {
        // A mesh mounted the other way round sees the same motion with opposite sign.
        const float s = spring.mFlipped ? -1.0f : 1.0f;
        const float yawRate = s * angular.y();
        const float forwardSpeed = -(s * linear.z());
        // A step of zero length counts as no acceleration, which avoids a division by zero.
        const float a = dt > 0.0f ? (yawRate - spring.mLastYawRate) / dt : 0.0f;
        const float b = dt > 0.0f ? (forwardSpeed - spring.mLastForwardSpeed) / dt : 0.0f;
        spring.mRollSpeed -= a * dt;
        // b * dt is simply the change in speed since the last step. If an unflipped mesh's car
        // slows from 10 to 8, forwardSpeed goes from -10 to -8 and the pitch speed drops by 2.
        spring.mPitchSpeed -= b * dt;
        spring.mRollAngle += spring.mRollSpeed * dt;
        spring.mPitchAngle += spring.mPitchSpeed * dt;
        // Angles are limited before the spring term uses them, so the pull back is never computed
        // from an angle beyond the limit. The speeds themselves are not clamped.
        spring.mRollAngle = std::clamp(spring.mRollAngle, -spring.mAngleLimit, spring.mAngleLimit);
        spring.mPitchAngle = std::clamp(spring.mPitchAngle, -spring.mAngleLimitZ, spring.mAngleLimitZ);
        // Damping and stiffness both pull towards rest. With a damping of 10, a stiffness of 100,
        // a speed of 1 and an angle of 0.1, the speed falls by (10 + 10) * 0.02 * dt = 0.4 * dt.
        spring.mRollSpeed -=
            (spring.mSpringD * spring.mRollSpeed + spring.mSpringK * spring.mRollAngle) * kSpringScale * dt;
        spring.mPitchSpeed -=
            (spring.mSpringDZ * spring.mPitchSpeed + spring.mSpringKZ * spring.mPitchAngle) * kSpringScale *
            dt;
        spring.mLastYawRate = yawRate;
        spring.mLastForwardSpeed = forwardSpeed;
    }
}

void cActorVehicle::updateHelpers(float dt)
{
    const btTransform chassis = mVehicle->getMatrix();
    const btVector3 forward = forwardAxis(chassis);
    if (!(mVehicleData && mVehicleData->mIsTank))
    {
        // The forward vector's y is the sine of the slope, so a traction of 0.5 corresponds to 30
        // degrees. Beyond it, uphill or downhill, all wheels drop to a grip of 0.2; tanks are
        // exempt.
        const float slip = std::fabs(forward.y()) > mTraction ? kSlopeSlip : 1.0f;
        for (float& grip : mVehicle->mWheelGrip)
            grip = slip;
    }
    if (mHealth < 1)
        return;
    const int count = static_cast<int>(mVehicle->mWheels.size());
    int evenOff = 0;
    int oddOff = 0;
    // Even and odd indices stand for the two sides of the car. With four wheels, 1 and 3 both off
    // the ground make oddOff 2, which equals count / 2. In mid-air both counts match, so the
    // correction below can act there too.
    for (int i = 0; i < count; ++i)
        if (!mVehicle->mWheels[i]->mRaycastInfo.isInContact)
            ++(i % 2 == 0 ? evenOff : oddOff);
    // Only a car up on one side, all wheels of that side in the air, is helped back down.
    if (evenOff != count / 2 && oddOff != count / 2)
        return;
    // For a car with a level nose this is the sine of its roll, so the limit of 0.45 is about 27
    // degrees. A car lying flat on its roof gives roughly 0 and gets no help.
    const float roll = upAxis(chassis).dot(forward.cross(btVector3(0.0f, 1.0f, 0.0f)));
    Tovk::BulletRigidBody* body = mVehicle->getChassis();
    // The spin is taken into the chassis's frame so that its z component is the roll rate alone;
    // pitch and yaw pass through unchanged.
    btVector3 spin = chassis.getBasis().transpose() * body->getAngularVelocity();
    if (roll > kRollLimit)
        spin.setZ(std::max(spin.z() - kRollCorrection * dt, -kRollSpinLimit));
    else if (roll < -kRollLimit)
        spin.setZ(std::min(spin.z() + kRollCorrection * dt, kRollSpinLimit));
    else
        return;
    body->setAngularVelocity(chassis.getBasis() * spin);
}

void cActorVehicle::capWheelSpin()
{
    // Nitro is meant to exceed the top speed, so the cap is lifted while it is active.
    if (mNitroActive)
        return;
    const float radius = mVehicle->getWheelRadius(0);
    // Guards the division below against a wheel without a radius.
    if (radius <= 0.0f)
        return;
    // Converts speed to spin using the first wheel's radius for all wheels: 40 m/s on a 0.4 m
    // wheel gives 100 rad/s forwards and 65 backwards.
    const float limit = mTopSpeed / radius;
    for (const std::unique_ptr<Tovk::BulletWheel>& wheel : mVehicle->mWheels)
    {
        if (wheel->mSpin > limit)
            wheel->mSpin = limit;
        else if (wheel->mSpin < -kReverseCapShare * limit)
            wheel->mSpin = -kReverseCapShare * limit;
    }
}

void cActorVehicle::holdTopSpeed()
{
    // The frame's cap alone does not hold: every physics step between two frames drives the capped
    // wheels on by a whole step of engine torque before the tyres push, which heavy engines turn into
    // several metres a second over the top speed. So the forward limit is kept after each step too.
    if (mNitroActive)
        return;
    const float radius = mVehicle->getWheelRadius(0);
    if (radius <= 0.0f)
        return;
    const float limit = mTopSpeed / radius;
    for (const std::unique_ptr<Tovk::BulletWheel>& wheel : mVehicle->mWheels)
        wheel->mSpin = std::min(wheel->mSpin, limit);
}

// Gravity is set on the chassis again in each frame, so the world's own value returns once the car
// leaves the water.
void cActorVehicle::updateGravity()
{
    const btVector3 gravity =
        mUnderwater ? btVector3(0.0f, kUnderwaterGravity, 0.0f) : mVehicle->mWorld->getGravity();
    mVehicle->getChassis()->setGravity(gravity);
}

void cActorVehicle::updateGrip()
{
    // Both multipliers start from full grip in each frame, so an effect ends as soon as no wheel
    // is below the water level. They belong to the whole vehicle: one such wheel changes the grip
    // of all of them.
    mVehicle->mForwardFrictionMultiplier = 1.0f;
    mVehicle->mSideFrictionMultiplier = 1.0f;
    const bool ice = hasIceWater();
    const bool lava = hasLavaWater();
    for (const std::unique_ptr<Tovk::BulletWheel>& wheel : mVehicle->mWheels)
    {
        if (wheel->mRaycastInfo.contactPointWS.y() >= mWaterLevel)
        {
            mInLava = false;
            continue;
        }
        // Ice is tested first and takes precedence over lava. Lava leaves the grip at 1 and only
        // raises the flag.
        if (ice)
        {
            mVehicle->mForwardFrictionMultiplier = kIceForwardGrip;
            mVehicle->mSideFrictionMultiplier = kIceSideGrip;
        }
        else if (lava)
        {
            mVehicle->mForwardFrictionMultiplier = 1.0f;
            mVehicle->mSideFrictionMultiplier = 1.0f;
            mInLava = true;
        }
        else
        {
            mVehicle->mForwardFrictionMultiplier = kWaterForwardGrip;
            mVehicle->mSideFrictionMultiplier = kWaterSideGrip;
        }
    }
}

// Nitro starts in one call and pushes from the next: the first call with time left switches it on
// and starts the sounds, and later ones count the time down and accelerate the car.
void cActorVehicle::handleNitro(float dt)
{
    if (!mVehicle)
        return;
    if (mNitroActive && mNitroTime > 0.0f)
    {
        mNitroTime -= dt;
        if (mNitroTime < 0.0f)
        {
            mNitroActive = false;
            if (mNitroLoopSound)
                mNitroLoopSound->stop();
        }
        Tovk::BulletRigidBody* chassis = mVehicle->getChassis();
        // With a power of 1, a chassis of mass 1000 gets 2245 * 10 * dt, a gain of 22.45 m/s per
        // second; one of mass 2000 gains about 16.2. Multiplying by dt keeps the push independent
        // of the frame rate.
        const btVector3 push = forwardAxis(mVehicle->getMatrix()) *
                               (mNitroPower * (chassis->getMass() + kNitroMassExtra) * dt * kNitroPush);
        chassis->applyImpulseAtPos(push, btVector3(0.0f, 0.0f, 0.0f));
    }
    else if (!mNitroActive && mNitroTime > 0.0f)
    {
        mNitroActive = true;
        Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
        if (Tovk::cSoundSource* start = audio ? audio->playSound2D(kNitroStart, kOnce) : nullptr)
            start->setVolume(kNitroVolume);
        // The loop source is kept after the first use and played again, so it is not created for
        // each boost.
        if (mNitroLoopSound)
        {
            mNitroLoopSound->play();
        }
        else if (audio)
        {
            mNitroLoopSound = audio->playSound2D(kNitroLoop, kLoop);
            if (mNitroLoopSound)
                mNitroLoopSound->setVolume(kNitroVolume);
        }
    }
}

void cActorVehicle::updateWheelParticles(float dt)
{
    if (!mVehicle)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    for (int i = 0; i < wheelLimit(); ++i)
    {
        if (!mWheelParticles[i])
            continue;
        const Tovk::RaycastInfo& ray = mVehicle->mWheels[i]->mRaycastInfo;
        // A wheel in the air, or a world without ground types, reports 0. The particle system is
        // still updated so that it keeps receiving time.
        const int ground =
            ray.isInContact && game ? game->getGroundType(ray.contactPointWS.x(), ray.contactPointWS.z()) : 0;
        mWheelParticles[i]->update(dt, ground);
    }
}

void cActorVehicle::updateEngineParticles()
{
    cActorMeshExplosionParticleSystem* smoke = mEngineSmoke.get();
    if (!smoke || !mVehicle)
        return;
    // The smoke offset is given in the chassis's frame, so the whole matrix is applied and the
    // source follows the car's turns as well as its position.
    const btVector3 at = mVehicle->getMatrix() * btVector3(mSmokeOffset.x, mSmokeOffset.y, mSmokeOffset.z);
    smoke->setPosition(Tovk::vec3(at.x(), at.y(), at.z()));
}

void cActorVehicle::updateBalance(float dt)
{
    if (!mVehicle)
        return;
    const int count = static_cast<int>(mVehicle->mWheels.size());
    const int onGround = mVehicle->getWheelsOnGround();
    // The ground normal comes from the first wheel that touches, with straight up as the fallback,
    // so a car climbing a slope is measured against that slope.
    btVector3 normal(0.0f, 1.0f, 0.0f);
    for (const std::unique_ptr<Tovk::BulletWheel>& wheel : mVehicle->mWheels)
    {
        if (wheel->mRaycastInfo.isInContact)
        {
            normal = wheel->mRaycastInfo.contactNormalWS;
            break;
        }
    }
    const auto off = [this](int i) { return !mVehicle->mWheels[i]->mRaycastInfo.isInContact; };
    // A wheelie means exactly two wheels down with wheels 0 and 1 both up, or on a two-wheeler
    // only wheel 1 down.
    const bool wheelie =
        (onGround == 2 && count > 2 && off(0) && off(1)) || (onGround == 1 && count == 2 && off(0));
    if (!wheelie)
        return;
    Tovk::BulletRigidBody* chassis = mVehicle->getChassis();
    // A cosine of 0.85 is about 32 degrees between the car's up axis and the ground normal;
    // smaller wheelies are left alone.
    if (normal.dot(upAxis(mVehicle->getMatrix())) < kWheelieCosine)
        chassis->addTorque(btVector3(mBalanceTorque * dt * chassis->getMass(), 0.0f, 0.0f));
}

// Adds a direct push to the chassis against its travel when at least three wheels touch. In
// reverse gear the throttle is the pedal that slows the car, so it is read instead of the brake
// and the push points forwards.
void cActorVehicle::handleForceBrake(float dt)
{
    if (!mVehicle || mVehicle->getWheelsOnGround() < 3)
        return;
    const bool reverse = mVehicle->getCurrentGear() == -1;
    const float amount = reverse ? mVehicle->getThrottle() : mVehicle->getBrake();
    if (amount <= 0.0f)
        return;
    const float direction = reverse ? 1.0f : -1.0f;
    // Full brake over 0.02 s gives an impulse of 5000 * 0.02 = 100. The mass is not included, so
    // heavy vehicles are slowed less.
    mVehicle->getChassis()->applyImpulseAtPos(forwardAxis(mVehicle->getMatrix()) *
                                                  (direction * kForceBrakePush * dt * amount),
                                              btVector3(0.0f, 0.0f, 0.0f));
}

void cActorVehicle::updateUnderWater()
{
    if (!mVehicle)
        return;
    // The top of the box plus a margin of 0.5 must be under the surface: with a height of 1.5, the
    // centre has to be more than 1.25 below the water level.
    mUnderwater = mVehicle->getMatrix().getOrigin().y() + 0.5f * mBoxSize.y + 0.5f < mWaterLevel;
}

void cActorVehicle::handleBrakeLight()
{
    Tovk::cRenderNodeModel* model = meshOwner(false);
    if (mBrakeLightMesh < 0 || !model)
        return;
    int driven = 0;
    const float spin = mVehicle ? mVehicle->getDrivenWheelAngvel(driven) : 0.0f;
    // The light stays dark when the driven wheels spin backwards at 3 rad/s or faster, so holding
    // the brake pedal to reverse does not keep it lit.
    model->setMeshFlags(mBrakeLightMesh, kShown, mBraking && spin > -3.0f, true);
}

// Helps a slow tank get moving while a pedal is pressed, and stops at a speed of 2. The push is
// scaled by mass, so each tank gains the same 0.2 m/s over 0.02 s. The brake wins if both pedals
// are down, pushing backwards.
void cActorVehicle::handleTankCreep(float dt)
{
    if (!mVehicle || !mVehicleData || !mVehicleData->mIsTank || getSpeed() >= kTankCreepSpeed)
        return;
    const float brake = mVehicle->getBrake();
    if (brake < kPedalIdle && mVehicle->getThrottle() < kPedalIdle)
        return;
    Tovk::BulletRigidBody* chassis = mVehicle->getChassis();
    const float direction = brake > 0.0f ? -1.0f : 1.0f;
    chassis->applyImpulseAtPos(forwardAxis(mVehicle->getMatrix()) *
                                   (direction * kTankCreepPush * chassis->getMass() * dt),
                               btVector3(0.0f, 0.0f, 0.0f));
}

void cActorVehicle::updateSpinners(float dt)
{
    for (sSpinner& spinner : mSpinners)
    {
        Tovk::cRenderNodeModel* model = meshOwner(spinner.mOnChassisMod);
        if (spinner.mMesh < 0 || !model)
            continue;
        spinner.mAngle -= kSpinnerRate * dt;
        btVector3 axis(0.0f, 0.0f, 0.0f);
        axis[spinner.mAxis] = 1.0f;
        // The rotation is built from the accumulated angle instead of being multiplied onto the
        // old one, so rounding errors do not distort the mesh.
        setMeshRotation(model, spinner.mMesh, btMatrix3x3(btQuaternion(axis, spinner.mAngle)));
    }
}

void cActorVehicle::updateTrackScroll(float dt)
{
    if (!mVehicle || !mVehicleData || !mVehicleData->mIsTank)
        return;
    mInstanceMaterial.setUniform("localTime", mTrackScroll, 1.0f, 0.0f, 0.0f, true);
    // Signed speed times dt is the distance covered, so the tracks run backwards in reverse and
    // stand still with the tank. The uniform above received the value from before this step.
    mTrackScroll += mVehicle->getSignedVehicleSpeed() * dt * kTrackScrollRate;
}

// Slows a car that is driving along the bottom: each wheel must touch ground below the water level
// and the top of the box must be under water, otherwise nothing happens.
void cActorVehicle::handleWaterDrag(float dt)
{
    if (!mVehicle || mVehicle->mWheels.empty())
        return;
    for (const std::unique_ptr<Tovk::BulletWheel>& wheel : mVehicle->mWheels)
        if (!wheel->mRaycastInfo.isInContact || wheel->mRaycastInfo.contactPointWS.y() >= mWaterLevel)
            return;
    const btTransform chassis = mVehicle->getMatrix();
    if (chassis.getOrigin().y() + 0.5f * mBoxSize.y >= mWaterLevel)
        return;
    btVector3 velocity = mVehicle->getChassis()->getLinearVelocity();
    const float speed = velocity.length();
    // A car at rest has no direction to oppose, and the division below would fail.
    if (speed <= 0.0f)
        return;
    // The force points against the motion and grows with speed: at 5 m/s and a dt of 0.02 it is
    // 150000 * 0.02 * 5 = 15000.
    mVehicle->getChassis()->addForceAtPos(-kWaterDrag * dt * speed * (velocity / speed),
                                          btVector3(0.0f, 0.0f, 0.0f));
}
