#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/world/cActorMesh.h"

class cActorDestroyable;
namespace Tovk
{
class cRenderNodeMote;
}

/// What a finished projectile does when the gameplay world applies its impact.
namespace eImpactKind
{
enum Enum
{
    Rocket = 0,
    Ball = 1,
    Tesla = 2,
    Grenade = 3,
    SurvivalGrenade = 4,
};
} // namespace eImpactKind

/// Everything that flies and is no instant-hit bullet. A projectile only flies and says when it is
/// done and what it hit; the gameplay world applies the impact and removes it.
class cActorProjectile : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorProjectile, Tovk::cActorMesh)
public:
    static void registerClass();

    cActorProjectile();
    ~cActorProjectile() override;

    /// Balls: done beyond range from the start or when the fuse runs out.
    void update(float dt) override;

    /// The hit actor while it lives, else null.
    Tovk::cActor* getActorHit();
    /// The time bubble's slow-down of the body's velocity; homing projectiles have none to slow.
    void slowDown(float factor, bool on);

    int mDamage = 10;
    float mBlastRadius = 5.0f;
    int mExtraValue = 5; ///< The factory's second int (the tesla's shock chain).
    bool mDone = false;
    float mFuse = 3.0f;   ///< Seconds left.
    float mRange = 20.0f; ///< Farthest distance from the start.
    int mKind = eImpactKind::Rocket;
    Tovk::weak_ptr<Tovk::cActor> mActorHit;
    Tovk::weak_ptr<cActorDestroyable> mOwner; ///< Credited with the damage; never hurt directly.
    Tovk::vec3 mStartPos;
    Tovk::vec3 mSavedVelocity; ///< The body's velocity before a slow-down.
    bool mSlowed = false;

protected:
    /// Done, with what was touched; safe in a contact report on the physics worker.
    void recordHit(Tovk::cActor* other);
    /// Takes the actor that a contact recorded as the hit actor; main thread.
    void takeRecordedHit();

    /// A contact report may come on the physics worker, where no weak pointer may be made, so it
    /// leaves the touched actor here and the main thread turns it into mActorHit.
    Tovk::cActor* mRecordedHit = nullptr;
};

/// A rocket that homes on its target's position, or on the last one it saw. Arriving at the target
/// point leaves no direction to fly: the rocket is done there and never turns to a direction of
/// zero length.
class cActorRocketProjectile : public cActorProjectile
{
    TOVK_OBJECT(cActorRocketProjectile, cActorProjectile)
public:
    static void registerClass();

    cActorRocketProjectile();
    ~cActorRocketProjectile() override;

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;

    Tovk::weak_ptr<cActorDestroyable> mTarget;
    Tovk::cRenderNodeMote* mSmokeTrail = nullptr; ///< Owned.
    Tovk::vec3 mTargetPoint{0.0f, 1000.0f, 0.0f};
    float mSpeed = 60.0f; ///< Units per second.
};

/// An electric orb that homes on its target.
class cActorTeslaProjectile : public cActorProjectile
{
    TOVK_OBJECT(cActorTeslaProjectile, cActorProjectile)
public:
    static void registerClass();

    cActorTeslaProjectile();
    ~cActorTeslaProjectile() override;

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;

    Tovk::weak_ptr<cActorDestroyable> mTarget;
    Tovk::vec3 mTargetPoint{0.0f, 1000.0f, 0.0f};
    float mSpeed = 60.0f;
};

/// A ballistic ball under its own gravity; done at its first contact.
class cActorSlowProjectile : public cActorProjectile
{
    TOVK_OBJECT(cActorSlowProjectile, cActorProjectile)
public:
    static void registerClass();

    static constexpr short kGroup = 64;
    static constexpr short kMask = 18;

    ~cActorSlowProjectile() override;

    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;

    /// The body's own gravity; nothing without a body.
    void setGravity(const Tovk::vec3& gravity);

    float mGrenadeRadius = 5.0f; ///< Explosion radius of the grenades.

protected:
    /// The mesh with its body, swept against tunnelling, in the projectiles' group.
    void createBall(Tovk::cGameWorld* world, short mask);
    /// The grenades' own blast at the projectile's position, with a decal; then done.
    void explode(bool spareVehicle);
};

/// A grenade that lands and goes off.
class cActorGrenadeProjectile : public cActorSlowProjectile
{
    TOVK_OBJECT(cActorGrenadeProjectile, cActorSlowProjectile)
public:
    static void registerClass();

    cActorGrenadeProjectile();
    ~cActorGrenadeProjectile() override;

    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;

    bool mLanded = false;

private:
    /// Drops the body and lays the grenade on the ground below it.
    void restOnGround();
};

/// The survival mode's grenade, with a fuse of its own.
class cActorSurvivalGrenade : public cActorSlowProjectile
{
    TOVK_OBJECT(cActorSurvivalGrenade, cActorSlowProjectile)
public:
    static void registerClass();

    ~cActorSurvivalGrenade() override;

    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
};
