#pragma once

#include "Game/Actors/Powerups/cActorPowerup.h"

/// Fires waves of eight shots along the ground in every direction, one wave every 0.6 s, and is
/// removed when its waves are spent.
class cActorPowerupRadialShoot : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupRadialShoot, cActorPowerup)
public:
    static void registerClass();

    static constexpr int kRays = 8;
    static constexpr float kRayStep = 0.785f; ///< rad between two rays.
    static constexpr float kWaveSeconds = 0.6f;
    static constexpr float kTrailSpeed = 140.0f; ///< Units per second a trail flies.

    void activated() override;
    void update(float dt) override;

    int getWavesLeft() const { return mWavesLeft; }
    float getRange() const { return mRange; }
    float getRayWidth() const { return mRayWidth; }
    int getDamage() const { return mDamage; }

private:
    /// One wave: eight rays, each hitting every zombie on it or raising dust at its end.
    void shoot();

    int mWavesLeft = 0;
    float mWaveTimer = 0.0f;
    float mRange = 10.0f;
    float mRayWidth = 1.0f; ///< Ground-plane distance from the ray that still counts as on it.
    int mDamage = 250;
};
