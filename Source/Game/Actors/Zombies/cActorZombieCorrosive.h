#pragma once

#include "Game/Actors/Zombies/cActorZombie.h"

/// A zombie that stops at a distance from its target and spits slow projectiles at it.
class alignas(16) cActorZombieCorrosive : public cActorZombie
{
    TOVK_OBJECT(cActorZombieCorrosive, cActorZombie)
public:
    static void registerClass();

    static constexpr float kRetryFactor = 0.3f; ///< Of AttackInterval, before a spit while far or rising.
    static constexpr float kAimLift = 1.0f;     ///< Above the target's origin.
    static constexpr float kSpitSpeed = 12.0f;
    static constexpr float kShotFloats[2] = {50.0f, 5.0f};

    cActorZombieCorrosive();

    void move(float dt) override;
    void attack() override;

    float getSpitRange() const { return mSpitRange; }
    float getMuzzleHeight() const { return mMuzzleHeight; }
    float getMuzzleForward() const { return mMuzzleForward; }

protected:
    /// The point in front of the mouth.
    Tovk::vec3 muzzle() const;
    /// The unit direction from the point to just above the target.
    Tovk::vec3 aimFrom(const Tovk::vec3& from, const cActorDestroyable& target) const;

    float mSpitRange = 17.0f; ///< Within it the zombie stands and spits.
    float mMuzzleHeight = 0.2f;
    float mMuzzleForward = 1.35f;
};
