#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/shared_ptr.h"
#include "Core/object/weak_ptr.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Vehicle/cEngineSoundSim.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tovk
{
class BulletRigidBody;
class BulletVehicle;
class cLabel;
class cRenderNodeModel;
class cRenderWorld;
class cSoundSource;
} // namespace Tovk
struct sMapData;
class cActorMeshExplosionParticleSystem;
class cGameWorldApocalypse;
class cMeshParticleSystem;
class cPart;
class cSkidmarkRenderer;
class cVehicleData;
class cWheelBone;
class cWheelParticleSystems;

/// A body part hung on springs: it swings with the chassis's turns and changes of speed and springs
/// back. Angles in radians.
struct sSpringPart
{
    float mRollAngle = 0.0f;
    float mRollSpeed = 0.0f;
    float mPitchAngle = 0.0f;
    float mPitchSpeed = 0.0f;
    int mMesh = -1;             ///< Mesh node of the model below.
    bool mOnChassisMod = false; ///< The mesh belongs to the chassis modification, else to the body.
    float mSpringK = 0.0f;
    float mSpringKZ = 0.0f;
    float mSpringD = 0.0f;
    float mSpringDZ = 0.0f;
    float mAngleLimit = 0.0f;
    float mAngleLimitZ = 0.0f;
    bool mFlipped = false;
    float mLastYawRate = 0.0f;
    float mLastForwardSpeed = 0.0f;
};

/// A mesh that turns on its own (a fan, a drill).
struct sSpinner
{
    int mAxis = 0;              ///< 0 x, 1 y, 2 z.
    int mMesh = -1;             ///< -1 none.
    float mAngle = 0.0f;        ///< Radians.
    bool mOnChassisMod = false; ///< The mesh belongs to the chassis modification, else to the body.
};

/// The candidate record of the weapon's target search.
struct sTargetedZombie
{
    cActorDestroyable* mActor = nullptr;
    float mDistanceSquared = 0.0f;
};

/// The player's car: the engine's ray-cast vehicle joined to the game, with separate wheel models,
/// sprung and spinning meshes, mudguards, a chassis modification by upgrade level, nitro, engine
/// smoke, wheel dust, skid marks, a blob shadow, rolling and engine sounds, a health bar with a repair
/// label, a shield, and an automatic weapon on a turret. Made only by the gameplay world, which drives
/// it, handles its death and calls blowUp.
///
/// physicsUpdate runs on the physics worker and writes only the sprung meshes and the ray-cast model;
/// handleHit also comes from the physics step and only records (update applies what it recorded).
/// Everything else runs on the main thread.
class cActorVehicle : public cActorDestroyable
{
    TOVK_OBJECT(cActorVehicle, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kMaxWheels = 12;
    static constexpr float kDefaultBalanceTorque = 750.0f;
    static constexpr float kRunOverImpulse = 70.0f;
    static constexpr int kTankWeapon = 5;
    static constexpr int kArmouredVehicleId = 13; ///< Absorbs every ordinary hit, as tanks do.
    static constexpr int kFullAbsorb = 100000;
    static constexpr int kShieldAbsorb = 99999;
    static constexpr float kTurretRestYaw = 3.1415f;

    cActorVehicle();
    ~cActorVehicle() override;

    // Set-up and tuning.
    void setVehicleData(cVehicleData* data);
    cVehicleData* getVehicleData() const { return mVehicleData; }
    int getVehicleId() const { return mVehicleId; }
    void setDamping(float linear, float angular);
    /// Health, top speed, torque, absorption and traction from the player's level of the vehicle.
    void applyTuning(cVehicleData* data, bool refill);
    /// The chassis modification of the player's level, then the sprung and spinning meshes again.
    void applyChassisTuning();
    /// Every tuned value at its maximum.
    void applyFullTuning();
    void setWheelHeightSmoothing(bool smoothing);
    void setMatrix(Tovk::vec3 position, Tovk::quat orientation);
    void createSmokeParticles(const char* name);
    void createDirtParticles(const char*) {}
    void calculateWheelScaleFactor();
    /// Half the diagonal of the model's local box; 0.5 without a model.
    float getCarRadius();
    void setWheelMeshFilename(const char* file) { mWheelMeshFile = file ? file : ""; }

    // Engine actor and destroyable slots.
    void physicsUpdate(float dt) override;
    void update(float dt) override;
    void reset() override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    Tovk::BulletRigidBody* getBone() override;
    void setRenderNodeTransform() override {}
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;
    void getVelocityVector(Tovk::vec3& velocity) override;
    void inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override;
    void updateHpSlider(float dt) override;
    void showHpSlider(float delay) override;
    void createHpSlider() override;
    /// The chassis's interpolated position.
    virtual Tovk::vec3 getPhysicsPosition();
    /// Throws the parts and wheels off; the world calls it when the vehicle dies.
    virtual void blowUp();

    // Driving.
    void setThrottle(float throttle);
    void setBrake(float brake);
    void setSteerAngle(float angle);
    /// In the ground plane.
    float getSpeed();
    int getCurrentGear();
    float getWheelAngvel(int& count);
    void setStopped(bool stopped);
    void instantBrake();
    void setNitroTime(float seconds, int);
    void setDriverPresent(bool present);
    void pauseSounds();
    void resumeSounds();
    void resetSounds();
    void setControlsEnabled(bool enabled) { mControlsEnabled = enabled; }
    bool getControlsEnabled() const { return mControlsEnabled; }
    int getWheelCount() const;
    float getCurrentRpm();
    float getSteerAngle();
    Tovk::vec3 getPosOffsetOnGround();
    void setExtraAirResistance(float multiplier);
    void setExtraSlip(int wheel, float slip);
    void resetExtraSlip();
    void setSilentSuspensionMode(bool silent) { mSilentSuspension = silent; }
    void wakeUp();
    float getFuelNormalized() const;
    void handleWaterDrag(float dt);
    void updateWheelTouching() {}
    void updateNitroParticle() {}
    void handleImpulses() {}
    void updateParts(float dt);
    /// Thin prisms along the wheels' suspension rays, down to the ground they touch.
    void updateRayDebugRender();
    void detachAllParts() {}
    void createMeshParticles(int) {}

    // Damage and effects.
    void addHp(float fraction);
    void addHealth(int amount);
    void activateShield();
    void deActivateShield();
    void blinkShield();
    void detachWheelWithEffect(int wheel);

    // Weapon.
    void createTurretById(int weaponId);
    void createTurret();
    void removeTurret();
    void updateTurret(float dt);
    void handleWeapon(float dt);
    void shoot(cActorDestroyable* target, cGameWorldApocalypse* world, float damageFactor);
    void setWeaponVisible(bool visible);
    Tovk::vec3 getTurretWorldPos();
    void addAmmo(int count);
    void addAmmo(float fraction);
    float getAmmoNormalized() const;

    // State read by the world, the cameras, the modes and the HUD.
    Tovk::BulletVehicle* getPhysicsVehicle() const { return mVehicle.get(); }
    int getDamageAbsorb() const { return mDamageAbsorb; }
    void setDamageAbsorb(int absorb) { mDamageAbsorb = absorb; }
    float getTopSpeed() const { return mTopSpeed; }
    float getTraction() const { return mTraction; }
    float getRunOverImpulse() const { return mRunOverImpulse; }
    bool isUnderwater() const { return mUnderwater; }
    bool isBraking() const { return mBraking; }
    bool isNitroActive() const { return mNitroActive; }
    float getNitroTime() const { return mNitroTime; }
    float getLastThrottle() const { return mLastThrottle; }
    float getWheelScale(int wheel) const;
    Tovk::vec3 getChassisSize() const { return mChassisSize; }
    float getShadowStrength() const { return mShadowStrength; }
    float getWaterLevel() const { return mWaterLevel; }
    bool isInLava() const { return mInLava; }
    bool areSoundsPaused() const { return mSoundsPaused; }
    float getMaxImpulse() const { return mMaxImpulse; }
    Tovk::cRenderNodeModel* getChassisModNode() const { return mChassisModNode; }
    Tovk::cRenderNodeModel* getWheelNode(int wheel) const;
    Tovk::cRenderNodeModel* getShieldNode() const { return mShieldNode; }
    Tovk::cRenderNodeModel* getNitroFlameNode() const { return mNitroFlameNode; }
    Tovk::cLabel* getRepairLabel() const { return mRepairLabel; }
    float getRepairTimer() const { return mRepairTimer; }
    const std::vector<sSpringPart>& getSpringMeshes() const { return mSpringMeshes; }
    const std::vector<sSpinner>& getSpinners() const { return mSpinners; }
    const std::vector<cWheelBone*>& getWheelBones() const { return mWheelBones; }
    std::vector<cPart*>& getParts() { return mParts; }
    cEngineSoundSim& getEngineSound() { return mEngineSound; }
    cMeshParticleSystem* getDebris() const { return mDebris; }
    cSkidmarkRenderer* getSkidmarks() const { return mSkidmarks; }
    cWheelParticleSystems* getWheelParticles(int wheel) const;
    Tovk::cSoundSource* getRollingSound() const { return mRollingSound.get(); }
    Tovk::cSoundSource* getWaterRollingSound() const { return mWaterRollingSound.get(); }
    Tovk::cRenderResMaterial& getVehicleMaterial() { return mInstanceMaterial; }

    bool isWeaponEnabled() const { return mWeaponEnabled; }
    void setWeaponEnabled(bool enabled) { mWeaponEnabled = enabled; }
    int getWeaponId() const { return mWeaponId; }
    int getWeaponLevel() const { return mWeaponLevel; }
    int getAmmo() const { return mAmmo; }
    int getMaxAmmo() const { return mMaxAmmo; }
    int getShotDamage() const { return mShotDamage; }
    int getRpm() const { return mRpm; }
    float getTurretYaw() const { return mTurretYaw; }
    void setTurretYaw(float yaw) { mTurretYaw = yaw; }
    float getTurretTargetYaw() const { return mTurretTargetYaw; }
    void setTurretTargetYaw(float yaw) { mTurretTargetYaw = yaw; }
    Tovk::cRenderNodeModel* getWeaponNode() const { return mWeaponNode; }

    // Frame steps, in the order update runs them.
    void placeModel();
    void placeWheels();
    void updateShadow(float dt);
    void updateNitroFlame();
    void handleSounds(float dt);
    void updateSpringMeshes();
    void updateHelpers(float dt);
    void capWheelSpin();
    /// The forward part of the cap, kept after every physics step (physics worker).
    void holdTopSpeed();
    void updateGravity();
    void updateGrip();
    void handleNitro(float dt);
    void updateWheelParticles(float dt);
    void updateEngineParticles();
    void updateBalance(float dt);
    void handleForceBrake(float dt);
    void updateUnderWater();
    void handleBrakeLight();
    void handleTankCreep(float dt);
    void updateShield(float dt);
    void updateSpinners(float dt);
    void updateTrackScroll(float dt);
    void updateLavaDamage(float dt);
    /// Physics step: the sprung meshes swing with the chassis.
    void simulateSpringMeshes(float dt);
    void findSpringMeshes(cVehicleData* data);
    void findSpinners();

protected:
    /// A thrown actor that struck the car in the physics step; update deals its damage.
    struct sThrownHit
    {
        Tovk::weak_ptr<cActorDestroyable> mActor;
    };

    void applyThrownHits();
    /// The player's level of this vehicle and the fraction of the tuning range it reaches.
    float tuningFraction() const;
    /// The mesh nodes of a model whose name contains the text (whole names with exact).
    static std::vector<int> findMeshes(Tovk::cRenderNodeModel* model, const char* text, bool exact);
    static void showMeshes(Tovk::cRenderNodeModel* model, const char* text, bool show);
    int wheelLimit() const;
    bool hasLavaWater() const;
    bool hasIceWater() const;
    void deleteWheelNodes();
    Tovk::cRenderWorld* renderWorld() const;
    /// The current map's record, or null.
    const sMapData* currentMap() const;
    /// Which model a sprung or spinning mesh belongs to; null when that model is gone.
    Tovk::cRenderNodeModel* meshOwner(bool onChassisMod) const;

    std::string mWheelMeshFile;
    int mVehicleId = 0;
    Tovk::cRenderNodeModel* mWheelNodes[kMaxWheels] = {}; ///< Owned.
    Tovk::weak_ptr<cActorMeshExplosionParticleSystem> mEngineSmoke;
    cWheelParticleSystems* mWheelParticles[kMaxWheels] = {}; ///< Owned.
    Tovk::cRenderNodeModel* mRayDebugNodes[kMaxWheels] = {}; ///< Owned; made by the first ray drawing.
    Tovk::cRenderNodeModel* mNitroFlameNode = nullptr;       ///< Owned.
    std::vector<cPart*> mParts;                              ///< Owned.
    float mSuspensionSoundCooldown = 0.0f;
    float mImpactSoundCooldown = 0.0f;
    float mMaxImpulse = 0.0f; ///< Largest contact impulse since the last frame.
    float mWheelScale[kMaxWheels] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    Tovk::vec3 mSpawnPos{0.0f, 0.0f, 0.0f};
    bool mBraking = false;
    bool mNitroActive = false;
    float mNitroTime = 0.0f; ///< s left.
    float mNitroPower = 1.0f;
    cMeshParticleSystem* mDebris = nullptr; ///< Owned: flying wheels.
    Tovk::shared_ptr<Tovk::cSoundSource> mRollingSound;
    Tovk::shared_ptr<Tovk::cSoundSource> mWaterRollingSound;
    cEngineSoundSim mEngineSound;
    Tovk::vec3 mChassisSize{1.0f, 1.0f, 2.0f};
    Tovk::vec3 mSmokeOffset{0.0f, 0.0f, 0.0f};
    Tovk::shared_ptr<Tovk::cSoundSource> mNitroLoopSound;
    float mBalanceTorque = kDefaultBalanceTorque;
    bool mSilentSuspension = false;
    cVehicleData* mVehicleData = nullptr; ///< Not owned.
    float mFuel = 100.0f;
    float mMaxFuel = 100.0f;
    int mDamageAbsorb = 0; ///< Taken from every hit before the destroyable's rules.
    float mShadowStrength = 1.0f;
    Tovk::cRenderNodeModel* mChassisModNode = nullptr; ///< Owned.
    std::vector<sSpringPart> mSpringMeshes;
    float mWaterLevel = -10.0f;
    bool mUnderwater = false;
    float mTopSpeed = 1000.0f; ///< Of the wheels' rim, world units per second.
    float mRunOverImpulse = kRunOverImpulse;
    cSkidmarkRenderer* mSkidmarks = nullptr; ///< Owned.
    float mLastThrottle = 0.0f;
    bool mControlsEnabled = true;
    int mBrakeLightMesh = -1;
    Tovk::cRenderNodeModel* mShieldNode = nullptr; ///< Owned.
    bool mShieldBlinking = false;
    bool mShieldShown = true;
    float mShieldBlinkTimer = 0.0f;
    std::vector<sSpinner> mSpinners;
    std::vector<cWheelBone*> mWheelBones;             ///< Owned, one per wheel.
    Tovk::cRenderNodeModel* mMudguardLeft = nullptr;  ///< Owned; follows wheel 0.
    Tovk::cRenderNodeModel* mMudguardRight = nullptr; ///< Owned; follows wheel 1.
    float mTrackScroll = 0.0f;
    float mTraction = 0.4f;               ///< Sine of the steepest slope with full grip.
    Tovk::cLabel* mRepairLabel = nullptr; ///< Held by the viewport.
    bool mRepairLabelShown = false;
    float mRepairTimer = 0.0f;
    bool mInLava = false;
    float mLavaTimer = 0.0f;
    bool mSoundsPaused = false;

    // Weapon.
    int mShotDamage = 1;
    int mAmmo = 0; ///< Volleys left.
    int mMaxAmmo = 0;
    int mRpm = 60; ///< Volleys per minute.
    Tovk::vec3 mTrailColour{1.0f, 0.74f, 0.0f};
    float mFireTimer = 0.0f;
    float mFireInterval = 0.1f;
    bool mWeaponEnabled = true;
    float mTurretYaw = kTurretRestYaw;
    float mTurretTargetYaw = kTurretRestYaw;
    Tovk::vec3 mTurretLocalPos{0.0f, 1.0f, 0.0f};
    float mRecoil = 0.0f;
    int mMountMesh = -1;
    float mMuzzleForward = 1.8f;
    float mMuzzleHeight = 0.0f;
    Tovk::vec3 mTurretDir{0.0f, 0.0f, 1.0f};
    Tovk::vec3 mTurretPos{0.0f, 0.0f, 0.0f};
    Tovk::cRenderNodeModel* mWeaponNode = nullptr; ///< Owned.
    float mMuzzleFlashTimer = 0.05f;
    int mMuzzleFlashMesh = -1;
    int mWeaponId = -1;
    int mWeaponLevel = 1;

    std::unique_ptr<Tovk::BulletVehicle> mVehicle; ///< Only with a physics file.
    std::mutex mThrownHitsLock;                    ///< handleHit may run on the physics worker.
    std::vector<sThrownHit> mThrownHits;
};
