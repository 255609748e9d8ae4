#pragma once

#include "Game/Actors/Zombies/cActorZombie.h"

/// A zombie that, every few seconds of a chase, runs at its target at high speed (the special attack
/// state) and knocks it away with a blow; it hurts only by charging. A warning sign hangs over it
/// while it charges.
class alignas(16) cActorZombieCharger : public cActorZombie
{
    TOVK_OBJECT(cActorZombieCharger, cActorZombie)
public:
    static void registerClass();

    static constexpr float kFirstChargeAfter = 2.5f; ///< s of the chase before the first charge.
    static constexpr float kKnockPerMass = 4.0f;     ///< Impulse along the charger's forward axis.

    cActorZombieCharger();

    void destroy() override;
    void onHitWhileAttackSpecial() override;
    bool updateAttack(float dt) override;
    void updateAttackSpecial(float dt) override;
    void attack() override {}

    /// Deals the charge's damage to the target and plays the blow.
    void hit();

    float getWalkSpeed() const { return mWalkSpeed; }
    float getChargeSpeed() const { return mChargeSpeed; }
    float getChargeDuration() const { return mChargeDuration; }
    float getChargeInterval() const { return mChargeInterval; }
    float getSpecialTimer() const { return mSpecialTimer; }

protected:
    /// Back to the chase at walking speed; the next charge after the interval.
    void endCharge();
    /// Pushes the target's body along the forward axis, at the given point relative to its origin.
    void knock(cActorDestroyable& target, const btVector3& fromBody);

    float mWalkSpeed = 0.0f; ///< The speed drawn by the zombie's constructor.
    float mChargeSpeed = 11.0f;
    float mChargeDuration = 5.0f; ///< s at most.
    float mChargeInterval = 2.5f; ///< s between charges.
};
