#pragma once

#include "Game/Actors/Zombies/cActorZombieBoss.h"

/// A rare creature of the open map: once anything targetable comes within 30 units it runs away from
/// it at five times its speed for 10 s, dropping a gem every half second, and then vanishes in a
/// burst of snow, without the zombie death road.
class alignas(16) cActorZombieYeti : public cActorZombieBoss
{
    TOVK_OBJECT(cActorZombieYeti, cActorZombieBoss)
public:
    static void registerClass();

    static constexpr float kNoticeRadius = 30.0f;
    static constexpr float kFleeSeconds = 10.0f;
    static constexpr float kGemInterval = 0.5f;
    static constexpr float kFleeSpeedFactor = 5.0f;
    static constexpr int kHealth = 100000;

    cActorZombieYeti();

    void fallDamage() override {}
    /// Runs away from the target; always true.
    bool updateAttack(float dt) override;
    void checkForEnemy(float dt) override;

    bool isFleeing() const { return mFleeing; }
    float getFleeTime() const { return mFleeTime; }

protected:
    bool mFleeing = false;
    float mFleeTime = kFleeSeconds; ///< s left of the flight.
    float mGemTimer = kGemInterval; ///< s to the next gem.
};
