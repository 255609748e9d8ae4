#pragma once

#include "Game/Actors/Powerups/cActorPowerup.h"
#include "Game/Audio/cSoundInstance.h"

/// A spinning blade on the ground: for a few seconds it pulls the zombies around it in and cuts those
/// within its radius every tenth of a second, then the world removes it.
class cActorPowerupDeathTrap : public cActorPowerup
{
    TOVK_OBJECT(cActorPowerupDeathTrap, cActorPowerup)
public:
    static void registerClass();

    static constexpr const char* kTrapModel = "models/powerups/blade_trap.r3d";
    static constexpr const char* kBladeMesh = "blade_trap";
    static constexpr const char* kBladeSound = "sounds/blade.wav";
    static constexpr float kBladeVolume = 0.7f;
    static constexpr float kBladeTurnRate = 700.0f; ///< Degrees per second.
    static constexpr float kPullRate = 5.0f;        ///< Units per second towards the trap.
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kCutDistance = 2.0f;
    static constexpr float kCutForce = 500.0f;

    ~cActorPowerupDeathTrap() override;

    void activated() override;
    /// Once activated the trap's own road replaces the destroyable's update.
    void update(float dt) override;
    void destroy() override;

    float getRadius() const { return mRadius; }
    float getRemainingTime() const { return mRemainingTime; }
    int getDamage() const { return mDamage; }
    float getBladeAngle() const { return mBladeAngle; }
    bool isBladeSounding() const { return mBladeSound.isPlaying(); }

private:
    void placeModel();
    void pullZombies(float dt);
    void cutZombies(float dt);
    void stopBladeSound();

    float mRadius = 9.0f;
    float mRemainingTime = 0.0f; ///< s; set from the level when the trap starts.
    int mDamage = 400;           ///< A tenth of it every tick.
    float mTickTimer = kTickSeconds;
    float mBladeAngle = 0.0f; ///< Degrees.
    cSoundInstance mBladeSound;
    int mBladeMesh = -1;
};
