#pragma once

#include "Game/Actors/Zombies/cActorZombie.h"

#include <atomic>

/// A person to be rescued. The rescue area spawns and steers it: it follows the actor it is given
/// (the player's car) and, when it follows nobody, runs home; it flags when the player's vehicle has
/// run it over and when it has arrived home. It never looks for enemies.
///
/// Main thread only. handleHit may run on the physics worker; it only sets the run-over flag.
class alignas(16) cActorRescueNpc : public cActorZombie
{
    TOVK_OBJECT(cActorRescueNpc, cActorZombie)
public:
    static void registerClass();

    static constexpr float kFollowSpeed = 2.0f;
    static constexpr float kRunHomeSpeed = 6.0f;
    static constexpr float kHomeReachSquared = 6.25f; ///< 2.5 units.
    static constexpr float kStartDelay = 0.5f;

    cActorRescueNpc();
    ~cActorRescueNpc() override;

    /// A hit by the player's vehicle while alive marks it run over.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    bool updateAttack(float dt) override;
    void checkForEnemy(float) override {}
    void move(float dt) override;

    /// Follows the actor, walking.
    void setTarget(cActorDestroyable* actor);
    void clearTarget() { mTarget = nullptr; }
    bool hasTarget() const { return mTarget.get() != nullptr; }
    /// Faces the followed actor at once, unless it has been run over.
    void turnToTarget();

    const Tovk::vec3& getHomePoint() const { return mHomePoint; }
    void setHomePoint(const Tovk::vec3& point) { mHomePoint = point; }
    bool isRunOver() const { return mRunOver.load(std::memory_order_relaxed); }
    bool hasArrived() const { return mArrived; }
    float getStartDelay() const { return mStartDelay; }
    void setStartDelay(float seconds) { mStartDelay = seconds; }

private:
    Tovk::vec3 mHomePoint;
    std::atomic<bool> mRunOver{false};
    bool mArrived = false;
    float mStartDelay = kStartDelay;
};
