#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/world/cActorEvent.h"
#include "Game/Actors/Units/cActorMovingVhc.h"

#include <atomic>
#include <string>
#include <vector>

class cComponentZombieSpecAB;
class cGameWorldApocalypse;
class cNodeTemplate;

/// The zombie states; the commando adds its own leaving state after them.
namespace eZombieState
{
enum Enum
{
    Idle = 0,
    Wander = 1,
    Attack = 2,
    AttackSpecial = 3,
    Hiking = 4,
    Ability = 5, ///< The special-ability component runs the zombie.
    Retreating = 6,
};
} // namespace eZombieState

/// Bits of the zombie's buffs word.
namespace eZombieBuff
{
enum Enum
{
    BloodLust = 4, ///< Hits harder and shows a warning sign; the only timed buff with a decal.
};
} // namespace eZombieBuff

/// One timed buff.
struct sBuffData
{
    int mBits = 0;
    float mTimeLeft = 0.0f; ///< s.
};

/// The walking enemy, and the base of every zombie kind, the commando and the NPCs. A small state
/// machine (idle, wander, attack, special attack, hiking, ability, retreating) looks for a target
/// among the world's targetable actors, turns and walks to it and hits it at a fixed interval while
/// touching it; it keeps clear of other zombies and obstacles, turns on whoever damages it, and dies
/// through the gameplay world's death road (coins, gore or a ragdoll). Buffs, decals, chain
/// lightning, the hit flash, texture variants, rising from the ground and footsteps ride along.
///
/// Main thread only. handleHit may run on the physics worker: it only records what it saw (the
/// contact flags below); update applies the damage.
class alignas(16) cActorZombie : public cActorMovingVhc
{
    TOVK_OBJECT(cActorZombie, cActorMovingVhc)
public:
    static void registerClass();

    static constexpr float kDefaultSeeRadius = 20.0f;
    static constexpr float kTimeBubbleScale = 0.33f;
    static constexpr float kFleeDistanceSquared = 225.0f; ///< Zombies this close to their target flee.
    static constexpr float kFleeSpeedFactor = 2.0f;
    static constexpr float kBossLeashSquared = 22500.0f; ///< A challenge boss farther from home retreats.
    static constexpr float kArrivalSquared = 4.0f;       ///< Horizontal, at a hiking or retreat goal.
    static constexpr float kRetreatSeconds = 15.0f;
    static constexpr float kRetreatDeafSeconds = 7.5f; ///< Enemies are ignored until this much is left.
    static constexpr float kVehicleImpulse = 70.0f;    ///< Fallback run-over threshold of the vehicle.
    static constexpr float kPropImpulse = 50.0f;       ///< A prop hitting harder kills.
    static constexpr float kBloodLustDamage = 1.4f;
    static constexpr float kHitFlash = 0.7f;
    static constexpr float kHitFlashFade = 4.0f; ///< Per second.
    static constexpr float kTauntChance = 0.2f;
    static constexpr int kDefaultCollisionDamage = 1000;
    static constexpr float kShockBlastRadius = 30.0f;
    static constexpr float kShockBlastDistance = 29.0f;
    static constexpr float kShockBlastForce = 150.0f;
    static constexpr float kShockJumpAfter = 0.05f; ///< s of a link before the shock jumps on.
    static constexpr float kShockJumpReachSquared = 100.0f;
    static constexpr float kShockArcSeconds = 1.5f;
    static constexpr int kDefaultShockJumps = 6; ///< Without the tesla weapon's record.
    static constexpr int kTeslaWeaponId = 9;
    static constexpr float kStepInterval = 0.1f;
    static constexpr float kStepLength = 2.5f;
    static constexpr float kStepHearingSquared = 400.0f;
    static constexpr float kStepVolume = 0.1f;
    static constexpr float kOnGroundSpeed = 0.2f; ///< |verticalSpeed| below it counts as on the ground.
    static constexpr int kPushBatch = 32;         ///< Zombies whose memory one push step fetches together.

    cActorZombie();
    ~cActorZombie() override;

    void update(float dt) override;
    /// May run on the physics worker: records the contact for update.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;
    void inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override;
    void recreatePhysics() override;
    bool needsTuneForDifficulty() override { return mHealth > 0; }
    void imDestroyed() override;
    void imDestroyedVirtual() override;
    void handleCollision(float dt) override;
    void updatePhysicsLOD(float dt) override;
    void squished() override;
    void fallDamage() override;

    // Added slots, in this order.
    virtual void enterIntoTheTimeBubble() { mTimeScale = kTimeBubbleScale; }
    virtual void leaveTimeBubble() { mTimeScale = 1.0f; }
    virtual void onHitWhileAttackSpecial() {}
    /// Starts the walk with a random phase, unless already attacking.
    virtual void walkToPlayer();
    virtual void idleWalk();
    virtual void updateIdle(float dt);
    virtual void updateHiking(float dt);
    virtual void updateWander(float dt);
    /// False after it started a retreat.
    virtual bool updateAttack(float dt);
    virtual void checkForEnemy(float dt);
    virtual void updateAttackSpecial(float) {}
    virtual void move(float dt);
    virtual void collidingToVehicle(bool) {}
    virtual void healthChanged();
    virtual void updateDecals();
    virtual void updateRetreating(float dt);
    virtual void attack();
    virtual void taunt();

    /// Makes actor the target; null drops a running attack.
    void setTargetBrain(cActorDestroyable* actor);
    void setIdleState();
    void setPassive(bool passive);
    void lookAtTheTarget(float dt);
    /// Turns the heading toward wantedHeading the shortest way, at TurnSpeed.
    void turn(float dt);
    void startHiking(const Tovk::vec3& point);
    void startRetreat(const Tovk::vec3& point);
    /// AttackDamage, raised while blood lust runs.
    int getDamage() const;

    // Status effects.
    void addBuff(int bits, float seconds);
    void remBuff(int bits);
    /// Slot 0 the ground marker, 1 the sign above the head; nothing when the slot holds one.
    void createDecal(int slot, const char* name, unsigned colour);
    /// 0 or 1 one slot, -1 both.
    void destroyDecals(int which);
    /// The model is drawn sunk by its height and rises back.
    void restartVerticalAnim();
    bool isSpecAbilityActivated(int bits) const;
    void destroySpecAbility();
    void updateBuffs(float dt);
    void updateSpecAbility(float dt);
    void updateZipZap(float dt);
    void handleWalkSound(float dt);
    /// Starts a shock on this zombie as a tesla hit does.
    void startShock(int damage, int level, float seconds);
    /// s left of a running shock; 0 or less when none runs.
    float getShockTime() const { return mShockTime; }

    // Properties.
    int getHitDamage() const { return mHitDamage; }
    void setHitDamage(int damage) { mHitDamage = damage; }
    float getHitResistanceForce() const { return mHitResistanceForce; }
    void setHitResistanceForce(float force) { mHitResistanceForce = force; }
    int getAttackDamage() const { return mAttackDamage; }
    void setAttackDamage(int damage) { mAttackDamage = damage; }
    int getTextureVariance() const { return mTextureVariance; }
    /// Any value is kept; one the atlas layouts do not know is logged.
    void setTextureVariance(int variants);
    int getCoinsWorth() const { return mCoinsWorth; }
    void setCoinsWorth(int coins) { mCoinsWorth = coins; }
    int getZombieType() const { return mZombieType; }
    void setZombieType(int type) { mZombieType = type; }
    int getDropsCoin() const { return mDropsCoin; }
    void setDropsCoin(int drops) { mDropsCoin = drops; }
    bool getPermaDeath() const { return mPermaDeath; }
    void setPermaDeath(bool on) { mPermaDeath = on; }
    bool getImBoss() const { return mImBoss; }
    void setImBoss(bool on) { mImBoss = on; }
    float getAttackInterval() const { return mAttackInterval; }
    void setAttackInterval(float seconds) { mAttackInterval = seconds; }
    float getRespawnTime() const { return mRespawnTime; }
    void setRespawnTime(float seconds) { mRespawnTime = seconds; }
    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    std::string getRagdollPhysicsFilename() const { return mRagdollPhysicsFilename; }
    void setRagdollPhysicsFilename(const char* file) { mRagdollPhysicsFilename = file ? file : ""; }
    bool getLifeDrain() const { return mLifeDrain; }
    void setLifeDrain(bool on) { mLifeDrain = on; }
    bool getBloodLust() const { return mBloodLust; }
    void setBloodLust(bool on) { mBloodLust = on; }

    // State read and written by the world, spawners and power-ups.
    int getState() const { return mState; }
    void setState(int state) { mState = state; }
    cActorDestroyable* getTarget() const;
    bool isPassive() const { return mPassive; }
    bool isHiking() const { return mHiking; }
    const Tovk::vec3& getGoalPoint() const { return mGoalPoint; }
    float getSeeRadius() const { return mSeeRadius; }
    void setSeeRadius(float radius) { mSeeRadius = radius; }
    float getWantedHeading() const { return mWantedHeading; }
    void setWantedHeading(float radians) { mWantedHeading = radians; }
    float getAttackCooldown() const { return mAttackCooldown; }
    void setAttackCooldown(float seconds) { mAttackCooldown = seconds; }
    float getStateTimer() const { return mStateTimer; }
    float getRetreatTimer() const { return mRetreatTimer; }
    bool isKilledByVehicle() const { return mKilledByVehicle; }
    bool isSquished() const { return mSquishedFlag; }
    bool isTouchingTarget() const { return mTouchingTarget; }
    int getCollisionDamage() const { return mCollisionDamage; }
    void setCollisionDamage(int damage) { mCollisionDamage = damage; }
    float getCollisionRadius() const { return mCollisionRadius; }
    void setCollisionRadius(float radius) { mCollisionRadius = radius; }
    float getTimeScale() const { return mTimeScale; }
    float getTextureOffset() const { return mTextureOffset; }
    float getHitFlash() const { return mHitFlash; }
    const Tovk::vec3& getSpawnPosition() const { return mSpawnPosition; }
    cNodeTemplate* getSpawnTemplate() const { return mSpawnTemplate; }
    void setSpawnTemplate(cNodeTemplate* nodeTemplate) { mSpawnTemplate = nodeTemplate; }
    bool getRiseFromGround() const { return mRiseFromGround; }
    void setRiseFromGround(bool on) { mRiseFromGround = on; }
    int getBuffs() const { return mBuffs; }
    const std::vector<sBuffData>& getBuffTimers() const { return mBuffTimers; }
    int getGroundDecalId() const { return mGroundDecalId; }
    int getBuffDecalId() const { return mBuffDecalId; }
    cComponentZombieSpecAB* getSpecAbilities() const { return mAbilities; }
    Tovk::cActorEvent& getDeathEvent() { return mDeathEvent; }

    // The chain lightning, as the tesla shot and the electric power-up start it.
    float mShockTime = 0.0f; ///< s left; the shock runs while above 0.
    float mShockDuration = 1.0f;
    int mShockDamage = 1;
    float mShockAccumulator = 0.0f; ///< Damage not dealt yet, below one point.
    int mShockGeneration = 0;       ///< Jumps made so far along the chain.
    int mShockLevel = 0;            ///< Weapon level of the shot that started the chain.

protected:
    /// The world as the gameplay world, or null.
    cGameWorldApocalypse* gameWorld() const;
    /// Applies what handleHit recorded.
    void applyRecordedHits();
    void setInstanceParameters();
    /// The maximum number of jumps of a chain started at the shot's level.
    int maxShockJumps() const;
    /// Pushes p and the zombies near it apart, in the grid's order; touching the target sets
    /// mTouchingTarget.
    void pushZombiesApart(const cGameWorldHmap& hmap, Tovk::vec3& p, const cActorDestroyable* target);

    int mState = eZombieState::Idle;
    int mHitDamage = 0;
    float mHitResistanceForce = 0.0f;
    int mAttackDamage = 15;
    int mTextureVariance = 0;
    int mCoinsWorth = 2;
    int mZombieType = 0; ///< eZombieType; -1 for units that are not zombies.
    int mDropsCoin = 0;
    bool mPermaDeath = false;
    bool mImBoss = false;
    float mAttackInterval = 1.0f; ///< s.
    float mRespawnTime = 180.0f;  ///< s.
    int mPortalID = -1;
    std::string mRagdollPhysicsFilename = "models/enemies/Zombies/zombie_basic.xml";
    bool mLifeDrain = false;
    bool mBloodLust = false;
    float mIdleTurnTimer = 1.5f;
    float mWantedHeading = 0.0f;
    float mSeeRadius = kDefaultSeeRadius; ///< Scaled once at create.
    float mAttackCooldown = 0.1f;
    float mSpecialTimer = 0.0f;
    bool mKilledByVehicle = false;
    bool mSquishedFlag = false;
    float mStateTimer = 0.0f;
    float mRetreatTimer = 0.0f;
    float mTextureOffset = 0.0f;
    float mHitFlash = 0.0f;
    int mGroundDecalId = -1;
    int mBuffDecalId = -1;
    Tovk::cActorEvent mDeathEvent;
    Tovk::weak_ptr<cActorDestroyable> mTarget;
    int mCollisionDamage = kDefaultCollisionDamage;
    bool mTouchingTarget = false;
    float mCollisionRadius = 1.0f; ///< Drawn in [0.8, 1.1) per zombie.
    Tovk::vec3 mGoalPoint;
    cNodeTemplate* mSpawnTemplate = nullptr;
    bool mPassive = false;
    bool mHiking = false;
    bool mRestartWalk = false;
    bool mRiseFromGround = false;
    float mTimeScale = 1.0f;
    Tovk::vec3 mSpawnPosition;
    cComponentZombieSpecAB* mAbilities = nullptr; ///< Owned.
    int mBuffs = 0;
    std::vector<sBuffData> mBuffTimers;
    float mStepTimer = 0.0f;
    float mStepDistance = 0.0f;
    Tovk::vec3 mLastStepPosition;

    // What handleHit saw, for update to apply on the main thread.
    std::atomic<bool> mHitTouchedTarget{false};
    std::atomic<bool> mHitByVehicle{false}; ///< The player's vehicle hit above its run-over impulse.
    std::atomic<bool> mHitHard{false};      ///< Anything else but the target hit above 50.
};
