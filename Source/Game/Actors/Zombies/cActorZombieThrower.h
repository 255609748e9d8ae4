#pragma once

#include "Game/Actors/Zombies/cActorZombie.h"

#include <atomic>
#include <vector>

/// A zombie that, once it has seen an enemy, looks for loose props within 20 units, picks one up on
/// touching it, carries it over its head and throws it at the player from up to about 30 units. A
/// prop it does not get closer to is given up for good. It keeps its body however far the vehicles
/// are, so that it can touch props.
class alignas(16) cActorZombieThrower : public cActorZombie
{
    TOVK_OBJECT(cActorZombieThrower, cActorZombie)
public:
    static void registerClass();

    static constexpr float kSeeRadius = 30.0f;
    static constexpr float kHoldSeconds = 1.5f;    ///< After a pickup, before a throw.
    static constexpr float kThrowCooldown = 2.0f;  ///< After a throw; only the boss waits for it.
    static constexpr float kCarryTurnSpeed = 1.2f; ///< While carrying.
    static constexpr float kWalkTurnSpeed = 4.0f;
    static constexpr float kSearchSquared = 400.0f; ///< Props within 20 units.
    static constexpr float kStillSquared = 1.5f;    ///< A prop's squared speed at most, to be fetched.
    static constexpr float kProgressSeconds = 1.0f;
    static constexpr float kMinProgress =
        0.25f;                                ///< Squared units closer per second, or the prop is given up.
    static constexpr float kLiftRate = 10.0f; ///< Of the pickup blend per second.
    static constexpr float kThrowReachSquared = 900.0f; ///< Plus the target's radius.
    static constexpr float kThrowSpeed = 30.0f;

    cActorZombieThrower();

    void update(float dt) override;
    /// May run on the physics worker: records a prop it could pick up, for update.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void imDestroyed() override;
    void updatePhysicsLOD(float) override {}
    void walkToPlayer() override;
    void idleWalk() override;
    bool updateAttack(float dt) override;
    void checkForEnemy(float dt) override;
    void move(float dt) override;

    cActorDestroyable* getCarriedObject() const { return mCarriedObject.get(); }
    bool isSeeking() const { return mSeeking; }
    float getHoldTimer() const { return mHoldTimer; }
    float getThrowCooldown() const { return mThrowCooldown; }
    float getLift() const { return mLift; }
    bool isIgnoring(const cActorDestroyable* prop) const;

protected:
    static bool isPlayerCode(int sideCode)
    {
        return sideCode == eSideCode::PlayerVehicle || sideCode == eSideCode::PlayerOnFoot;
    }
    /// Takes the prop over the head: its body stops colliding until the throw.
    void pickUp(cActorDestroyable& prop, float holdSeconds, bool playCarry);
    /// The prop that handleHit recorded, if it is still in the world.
    cActorDestroyable* takeRecordedPickup();
    /// Looks for a prop to fetch, and gives up one it does not get closer to; false when the update
    /// ends here because another thrower carries the prop.
    bool seekProp(float dt);
    void carryStep(float dt);

    Tovk::weak_ptr<cActorDestroyable> mCarriedObject;
    float mHoldTimer = kHoldSeconds;
    float mThrowCooldown = 0.0f;
    bool mSeeking = false; ///< Has seen an enemy, and now looks for things to throw.
    Tovk::vec3 mPickupPosition;
    float mLift = 0.0f; ///< 0 to 1, from the pickup position to the carry position.
    float mProgressTimer = kProgressSeconds;
    float mLastDistance = -1000.0f; ///< Squared, to the fetched prop at the last progress check.
    std::vector<Tovk::weak_ptr<cActorDestroyable>> mIgnoredObjects;
    int mLeftArmMesh = -1;
    std::atomic<cActorDestroyable*> mRecordedPickup{nullptr};
};
