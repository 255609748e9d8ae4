#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <atomic>

/// A pickup with a one-shot effect and a level from 1 to 3. It stands in the level, where the player's
/// vehicle drives into it, or the gameplay world spawns it from a template when the player uses a
/// stored power-up, with health 0 so that it fires at once. Each kind does its work in activated(),
/// which the death runs once.
///
/// handleHit may run on the physics worker: it only records that the vehicle drove in, and update
/// deals the damage that kills the power-up.
class cActorPowerup : public cActorDestroyable
{
    TOVK_OBJECT(cActorPowerup, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kHealth = 5000;
    static constexpr int kPickDamage = 5001;  ///< Dealt when the vehicle drives in.
    static constexpr float kPickSpeed = 1.0f; ///< Horizontal speed the vehicle must exceed.
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 3;

    cActorPowerup();
    ~cActorPowerup() override;

    /// Without a model it is an invisible logic actor.
    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    /// Runs the effect, the first time only.
    void imDestroyed() override;

    /// The effect; nothing in the base.
    virtual void activated() {}

    int getLevel() const { return mLevel; }
    void setLevel(int level) { mLevel = level; }
    bool isActivated() const { return mActivated; }

protected:
    /// Row 0 to 2 of a kind's level table for levels 1 to 3; -1 for any other level.
    int levelRow() const { return mLevel >= kMinLevel && mLevel <= kMaxLevel ? mLevel - kMinLevel : -1; }

    int mLevel = 1;
    bool mActivated = false;
    std::atomic<bool> mDrivenInto{false}; ///< Set by handleHit, possibly on the physics worker.
};

/// Fills the vehicle's ammunition by a share of its maximum.
class cActorPowerupAmmo : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupAmmo, cActorPowerup)
public:
    static void registerClass();
    void activated() override;
};

/// Zombies near the player turn away from it for a few seconds.
class cActorPowerupAvoid : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupAvoid, cActorPowerup)
public:
    static void registerClass();
    static constexpr const char* kBadgeImage = "images/badge.png";
    void activated() override;
};

/// Drops a bait bomb beside itself.
class cActorPowerupBait : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupBait, cActorPowerup)
public:
    static void registerClass();
    static constexpr const char* kBaitTemplate = "baitBomb";
    static constexpr const char* kBaitModel = "models/gameobjects/landmine.r3d";
    void activated() override;
};

/// A blast around itself that spares the player's vehicles.
class cActorPowerupExplosion : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupExplosion, cActorPowerup)
public:
    static void registerClass();
    void activated() override;
};

/// Throws grenades up and around itself.
class cActorPowerupGrenadeBox : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupGrenadeBox, cActorPowerup)
public:
    static void registerClass();
    void activated() override;
};

/// An implosion that pulls the zombies around it together for a while.
class cActorPowerupImplosion : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupImplosion, cActorPowerup)
public:
    static void registerClass();
    static constexpr float kRadius = 13.0f;
    void activated() override;
};

/// Starts chain lightning on the three nearest zombies.
class cActorPowerupRadialElectric : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupRadialElectric, cActorPowerup)
public:
    static void registerClass();
    static constexpr int kTargets = 3;
    static constexpr float kShockSeconds = 0.1f;
    void activated() override;

    float getRadius() const { return mRadius; }

private:
    float mRadius = 10.0f; ///< Zombies closer than this are hit.
};

/// Leaves a time bubble where it was taken.
class cActorPowerupTimeBubble : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupTimeBubble, cActorPowerup)
public:
    static void registerClass();
    static constexpr const char* kBubbleTemplate = "timeBubble";
    void activated() override;
};
