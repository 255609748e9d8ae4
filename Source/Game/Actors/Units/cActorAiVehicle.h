#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/world/cActorRef.h"
#include "Game/Actors/Units/cActorMovingVhc.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovk
{
class cRenderNodeModel;
}
class cGameWorldApocalypse;

/// What an AI unit is doing; its handler runs each frame.
namespace eAiState
{
enum Enum
{
    Idle = 0,
    Drive = 1,
    Patrol = 2,
    WaitPatrol = 5,
    PlayerClose = 6,
    ProtectArea = 7, ///< No scan and no attack; only the turret's random look goes on.
    Chase = 8,
};
} // namespace eAiState

/// An armed unit that stands where the level placed it, scans its enemies, turns a turret toward the
/// first one in range and fires the world's bullets at it. Whoever damages it is chased (aimed at)
/// until it is gone or nothing has been in sight for 12 s; then the unit drives back to its goal,
/// which is where it was placed. Side 1 fights the zombies; any other Side fights the units the
/// zombies hunt (the player's side).
///
/// It also carries a patrol and route layer (goal, patrol points with waits, a route list) that no
/// level property drives; a route planner would fill the route through the two empty hooks.
///
/// Main thread only.
class alignas(16) cActorAiVehicle : public cActorMovingVhc
{
    TOVK_OBJECT(cActorAiVehicle, cActorMovingVhc)
public:
    static void registerClass();

    static constexpr float kSeeRadius = 27.0f;
    static constexpr float kAttackRange = 22.0f;
    static constexpr float kHoldFraction = 0.75f;   ///< Of the attack range: nearer enemies hold the unit.
    static constexpr float kLostSeconds = 12.0f;    ///< A chase without any sighting ends.
    static constexpr float kAimedYaw = 0.05f;       ///< The turret fires this close to its wanted yaw.
    static constexpr float kTurretTurnSpeed = 2.5f; ///< Radians per second.
    static constexpr float kTurretRestYaw = 3.14f;
    static constexpr float kArrivedDistance = 2.0f;   ///< At the goal.
    static constexpr float kAimHeight = 1.5f;         ///< Above the target's origin.
    static constexpr float kChaseRouteRefresh = 3.0f; ///< s between route destinations of a chase.
    static constexpr float kPatrolRefresh = 4.0f;
    static constexpr float kAlignedBody = 0.005f; ///< Radians: the body turn is done.
    static constexpr float kMinThrottle = 0.1f;
    static constexpr float kDriveTurnThrottle = 0.5f;
    static constexpr int kBulletSecondValue = 5;
    static constexpr float kBulletSecondRange = 5.0f;

    cActorAiVehicle();
    ~cActorAiVehicle() override;

    void update(float dt) override;
    /// The body's node and the turret's.
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    /// Damage from another actor starts a chase of it unless one is running.
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;
    /// The camera shake of an explosion; no wreck is left.
    void imDestroyed() override;
    /// Resolves the protected area; a live one puts the unit on guard.
    void checkActorRefs() override;

    // Added slot.
    /// One bullet toward the attack position.
    virtual void shoot();

    // The patrol and route layer; nothing in a level drives it.
    void goToTarget(const Tovk::vec3& point);
    /// Chases a moving unit other than itself, unless a live target exists and force is off.
    void aggroTarget(cActorMovingVhc* unit, bool force);
    void addPatrolPoint(const Tovk::vec3& point, float wait);
    void startPatrol();
    void resumePatrol();
    void rethinkNavigationData() { mPath.clear(); }
    /// Hooks of a route planner; no planner fills the route.
    virtual void fillNavigationData(const Tovk::vec3&, const Tovk::vec3&) {}
    virtual bool pathToPoint(const Tovk::vec3&, const Tovk::vec3&) { return false; }
    void setAiState(eAiState::Enum state);
    void setAreaToProtect(const Tovk::vec3& min, const Tovk::vec3& max);

    // Link properties.
    /// A later link replaces an earlier one.
    void addProtectArea(const Tovk::cActorRef& area) { mProtectAreaLink = area; }
    /// Only the first link counts.
    void addWaypoint(const Tovk::cActorRef& waypoint);

    // Properties.
    int getTurnToTarget() const { return mTurnToTarget ? 1 : 0; }
    void setTurnToTarget(int on) { mTurnToTarget = on > 0; }
    int getDamage() const { return mDamage; }
    void setDamage(int damage) { mDamage = damage; }
    int getBulletType() const { return mBulletType; }
    void setBulletType(int type) { mBulletType = type; }
    float getAttackInterval() const { return mAttackInterval; }
    /// Also restarts the running attack timer.
    void setAttackInterval(float seconds)
    {
        mAttackInterval = seconds;
        mAttackTimer = seconds;
    }
    float getBulletVelocity() const { return mBulletVelocity; }
    void setBulletVelocity(float speed) { mBulletVelocity = speed; }
    std::string getTurretFileName() const { return mTurretFileName; }
    void setTurretFileName(const char* file) { mTurretFileName = file ? file : ""; }
    std::string getTurretTilePaletteName() const { return mTurretTilePaletteName; }
    void setTurretTilePaletteName(const char* name) { mTurretTilePaletteName = name ? name : ""; }
    float getTurretOffset() const { return mTurretOffset; }
    void setTurretOffset(float offset) { mTurretOffset = offset; }
    float getTurretZOffset() const { return mTurretZOffset; }
    void setTurretZOffset(float offset) { mTurretZOffset = offset; }
    Tovk::vec3 getShellSpawnOffset() const { return mShellSpawnOffset; }
    void setShellSpawnOffset(const Tovk::vec3& offset) { mShellSpawnOffset = offset; }
    float getNavigationIdleTime() const { return mNavigationIdleTime; }
    /// Also restarts the route refresh timer.
    void setNavigationIdleTime(float seconds)
    {
        mNavigationIdleTime = seconds;
        mNavIdleTimer = seconds;
    }
    std::string getWreckageRenderfile() const { return mWreckageRenderfile; }
    void setWreckageRenderfile(const char* file) { mWreckageRenderfile = file ? file : ""; }
    std::string getWreckagePhysicsfile() const { return mWreckagePhysicsfile; }
    void setWreckagePhysicsfile(const char* file) { mWreckagePhysicsfile = file ? file : ""; }
    std::string getTurretWreckRenderfile() const { return mTurretWreckRenderfile; }
    void setTurretWreckRenderfile(const char* file) { mTurretWreckRenderfile = file ? file : ""; }
    std::string getTurretWreckPhysicsfile() const { return mTurretWreckPhysicsfile; }
    void setTurretWreckPhysicsfile(const char* file) { mTurretWreckPhysicsfile = file ? file : ""; }

    // State.
    eAiState::Enum getAiState() const { return mAiState; }
    eAiState::Enum getPrevAiState() const { return mPrevAiState; }
    cActorDestroyable* getChaseTarget() const { return mTarget.get(); }
    const Tovk::vec3& getGoal() const { return mGoal; }
    void setGoal(const Tovk::vec3& goal) { mGoal = goal; }
    bool isMoving() const { return mMoving; }
    bool isTurning() const { return mTurning; }
    bool isEnemySeen() const { return mEnemySeen; }
    bool isInAttackRange() const { return mInAttackRange; }
    bool isHolding() const { return mHold; }
    const Tovk::vec3& getAttackPos() const { return mAttackPos; }
    float getAttackTimer() const { return mAttackTimer; }
    float getLostTimer() const { return mLostTimer; }
    float getTurretYaw() const { return mTurretYaw; }
    float getTurretYawWanted() const { return mTurretYawWanted; }
    const Tovk::vec3& getTurretPos() const { return mTurretPos; }
    const Tovk::vec3& getTurretDir() const { return mTurretDir; }
    Tovk::cRenderNodeModel* getTurretNode() const { return mTurretNode; }
    const std::vector<Tovk::vec3>& getPath() const { return mPath; }
    void setPath(const std::vector<Tovk::vec3>& path) { mPath = path; }
    const Tovk::vec3& getRouteDestination() const { return mRouteDestination; }
    const Tovk::vec3* getProtectArea() const { return mProtectArea; }
    int getWaypointUID() const { return mWaypointLink.getUID(); }
    int getProtectAreaUID() const { return mProtectAreaLink.getUID(); }

protected:
    /// The scan of this frame's enemies: sight, attack range, hold and the attacked one.
    void checkForEnemy(float dt);
    void updateAttack(float dt);
    /// Turns the body toward the point at TurnSpeed the shorter way round.
    void turn(float dt, const Tovk::vec3& point);
    void updateTurret(float dt);
    void navigate(float dt);
    void nextPatrolPoint();
    /// Back to the state before the chase.
    void endChase();

    void idle(float dt);
    void driveAi(float dt);
    void patrol(float dt);
    void waitPatrol(float dt);
    void playerClose(float dt);
    void chase(float dt);

    /// The enemies of this unit's side: the zombies for Side 1, else the zombies' prey.
    void collectEnemies(std::vector<cActorDestroyable*>& out) const;

    Tovk::vec3 mGoal;             ///< Where the unit drives to; its placed position from the first create.
    Tovk::vec3 mRouteDestination; ///< Handed to route planning: a patrol point or the target.
    bool mMoving = false;
    eAiState::Enum mAiState = eAiState::Idle;
    eAiState::Enum mPrevAiState = eAiState::Idle;
    bool mTurning = false;
    float mSeeRadius = kSeeRadius;
    float mAttackRange = kAttackRange;
    float mAttackInterval = 2.0f; ///< s between shots.
    bool mLoopPatrol = false;
    Tovk::vec3 mAttackPos;
    bool mEnemySeen = false;
    bool mInAttackRange = false;
    bool mHold = false;
    float mAttackTimer = 2.0f; ///< s to the next shot; counts only while an enemy is in range.
    float mWaitTimer = 0.0f;
    float mTurretLookTimer = 3.0f;
    bool mTurnBeforeDriving = false;
    Tovk::vec3 mProtectArea[2] = {Tovk::vec3(0.0f, 0.0f, 0.0f), Tovk::vec3(1.0f, 0.0f, 1.0f)};
    std::vector<Tovk::vec3> mPatrolPoints;
    std::vector<float> mPatrolWaits;
    std::vector<Tovk::vec3> mPath; ///< Route points still to drive, first first.
    int mPatrolIndex = 0;
    float mNavIdleTimer = 0.0f;
    float mPatrolRefreshTimer = kPatrolRefresh;
    std::string mTurretFileName;
    Tovk::vec3 mTurretAim;
    Tovk::vec3 mTurretPos;
    Tovk::vec3 mTurretDir{0.0f, 0.0f, 1.0f};
    float mTurretYaw = kTurretRestYaw; ///< Radians in body space, [0, 2 pi).
    float mTurretYawWanted = kTurretRestYaw;
    bool mTurretTracks = true;
    Tovk::cRenderNodeModel* mTurretNode = nullptr; ///< Owned.
    std::string mTurretTilePaletteName;
    int mBulletType = 1;
    float mTurretOffset = 0.0f;  ///< Body-space height of the turret pivot.
    float mTurretZOffset = 0.0f; ///< Body-space z of the pivot and of the muzzle point.
    bool mTurnToTarget = false;
    int mDamage = 10;
    float mBulletVelocity = 10.0f;
    Tovk::vec3 mShellSpawnOffset{0.0f, 2.0f, -3.5f}; ///< y: muzzle height; -z: bullet start ahead of it.
    float mNavigationIdleTime = 2.0f;
    Tovk::weak_ptr<cActorDestroyable> mTarget; ///< Chased.
    Tovk::cActorRef mProtectAreaLink;
    Tovk::cActorRef mWaypointLink;
    float mLostTimer = 0.0f; ///< s of the chase without any sighting.
    std::string mWreckageRenderfile;
    std::string mWreckagePhysicsfile;
    std::string mTurretWreckRenderfile;
    std::string mTurretWreckPhysicsfile;
    btTransform mTurretTransform = btTransform::getIdentity();
    bool mGoalPlaced = false; ///< The goal took the placed position.
};
