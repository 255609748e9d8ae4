#pragma once

#include "Game/Actors/Zombies/cActorZombie.h"

/// A zombie that lights its fuse a second into a chase (the special attack state) and from then on
/// explodes however it dies: on touching its target, under fire or run over. Unlit, it dies like any
/// zombie. It never bites.
class alignas(16) cActorZombieExploder : public cActorZombie
{
    TOVK_OBJECT(cActorZombieExploder, cActorZombie)
public:
    static void registerClass();

    static constexpr float kFuseAfter = 1.0f;    ///< s of the chase before the fuse is lit.
    static constexpr float kRelightAfter = 4.0f; ///< s before a fuse after a lost target.
    static constexpr float kBlastRadius = 8.0f;
    static constexpr float kBlastForce = 370.0f;
    static constexpr float kShakeStrength = 1.3f;
    static constexpr float kShakeDecay = 6.0f; ///< Per second.
    static constexpr int kSelfDamage = 1000;   ///< Touching the target while lit kills it.

    cActorZombieExploder();

    void destroy() override;
    void imDestroyed() override;
    void checkVirtuality() override;
    void onHitWhileAttackSpecial() override;
    bool updateAttack(float dt) override;
    void updateAttackSpecial(float dt) override;
    /// Only restarts the cooldown: the exploder does no melee damage.
    void attack() override;
    void taunt() override;

    void explode();

    float getSpecialTimer() const { return mSpecialTimer; }

protected:
    float mWalkSpeed = 0.0f; ///< MaxVelocity when the fuse was lit.
};
