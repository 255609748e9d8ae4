#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

/// A land mine against zombies: a blinking flare marks it, a zombie whose centre comes within
/// ProxyRadius (plus a zombie's own 0.9, measured flat) lights it, and SetOffTime later it blows up,
/// sparing the player's vehicle. A mine shot down to no health is inert and stays, blinking.
class cActorMine : public cActorDestroyable
{
    TOVK_OBJECT(cActorMine, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kHealth = 2;
    static constexpr float kCheckInterval = 0.1f;       ///< s between proximity checks.
    static constexpr float kZombieReachSquared = 0.81f; ///< A zombie's 0.9, squared.
    static constexpr float kBlinkSeconds = 0.3f;        ///< On, then off.
    static constexpr float kBlastForce = 400.0f;
    static constexpr float kShakeStrength = 1.2f;
    static constexpr float kShakeDecay = 5.0f; ///< Per second.

    cActorMine();

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;
    /// A mine that has lost its health stays where it is.
    void imDestroyed() override {}

    int getDamage() const { return mDamage; }
    void setDamage(int damage) { mDamage = damage; }
    float getProxyRadius() const { return mProxyRadius; }
    void setProxyRadius(float radius) { mProxyRadius = radius; }
    float getExplosionRadius() const { return mExplosionRadius; }
    void setExplosionRadius(float radius) { mExplosionRadius = radius; }
    float getSetOffTime() const { return mSetOffTime; }
    void setSetOffTime(float seconds) { mSetOffTime = seconds; }

    bool isTriggered() const { return mTriggered; }
    bool isFlareOn() const { return mFlareOn; }
    float getBlinkTimer() const { return mBlinkTimer; }
    int getFlareMesh() const { return mFlareMesh; }

protected:
    void checkProxy(float dt);
    void explode();
    void blink(float dt);

    int mDamage = 500;
    float mProxyRadius = 1.5f;
    float mExplosionRadius = 3.0f;
    float mSetOffTime = 0.0f; ///< s between the trigger and the blast.
    float mProxyTimer = 0.0f; ///< Drawn in [0, 0.1) so that many mines do not check together.
    float mFuseTimer = 0.0f;
    float mBlinkTimer = 0.0f;
    bool mTriggered = false;
    bool mFlareOn = false;
    int mFlareMesh = -1;
};
