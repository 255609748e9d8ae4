#pragma once

#include "Core/world/cActorEvent.h"
#include "Game/Actors/Base/cActorTargetable.h"
#include "Game/Audio/cSoundInstance.h"

/// A siren the player sets off by tapping it as a target or ramming it hard with the car: it raises
/// "Activated", wails for five seconds and draws every zombie within 25 units to itself. An exploding
/// one then blows up. It runs once.
///
/// handleHit may run on the physics worker and only records the hard hit; update starts the siren.
class cActorNoiseMaker : public cActorTargetable
{
    TOVK_OBJECT(cActorNoiseMaker, cActorTargetable)
public:
    static void registerClass();

    static constexpr float kSirenSeconds = 5.0f;
    static constexpr float kSirenStopBeforeBlast = 0.5f; ///< s before the blast the siren goes quiet.
    static constexpr float kHardHitImpulse = 1000.0f;
    static constexpr float kLureRadiusSquared = 625.0f; ///< Zombies within 25 units.
    static constexpr float kNonVirtualRadius = 25.0f;
    static constexpr float kExplodingVirtualRadius = 50.0f;
    static constexpr float kSirenVolume = 0.7f;
    static constexpr float kBlastForce = 300.0f;
    static constexpr float kBlastLift = 0.1f;
    static constexpr float kShakeStrength = 1.3f;
    static constexpr float kShakeDecay = 6.0f;
    static constexpr const char* kSirenSound = "sounds/siren.wav";

    cActorNoiseMaker();
    ~cActorNoiseMaker() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    /// Kept only while the noise maker can be targeted.
    void setTargeted(bool targeted) override;
    /// Starts the siren, once.
    void picked() override;

    bool getExploding() const { return mExploding; }
    void setExploding(bool on) { mExploding = on; }
    float getExplodeRadius() const { return mExplodeRadius; }
    void setExplodeRadius(float radius) { mExplodeRadius = radius; }
    int getDamage() const { return mDamage; }
    void setDamage(int damage) { mDamage = damage; }

    bool isRunning() const { return mRunning; }
    float getSirenTimer() const { return mSirenTimer; }
    bool isSirenPlaying() const { return mSiren.isPlaying(); }
    bool hasHardHit() const { return mHardHit; }
    Tovk::cActorEvent& getActivatedEvent() { return mActivated; }
    int getFlareMesh() const { return mFlareMesh; }
    /// Finds the flare in the current model again, after the model was changed, and shows it while the
    /// siren runs.
    void refreshFlare();

protected:
    void showFlare(bool shown);
    void stopSiren();
    /// The blast of an exploding noise maker when its siren has run out.
    void blowUp();
    /// Every zombie within reach is sent at the noise maker, or let go of it.
    void lureZombies(bool lure);

    Tovk::cActorEvent mActivated;
    bool mRunning = false;
    float mSirenTimer = kSirenSeconds;
    bool mExploding = false;
    float mExplodeRadius = 12.0f;
    int mDamage = 1000;
    bool mHardHit = false; ///< Set by handleHit; update starts the siren.
    int mFlareMesh = -1;
    cSoundInstance mSiren;
};

/// A noise maker without a body, spawned by the bait power-up: it starts at once and explodes.
class cActorBait : public cActorNoiseMaker
{
    TOVK_OBJECT(cActorBait, cActorNoiseMaker)
public:
    static void registerClass();

    ~cActorBait() override;

    void create(Tovk::cGameWorld* world) override;
};
