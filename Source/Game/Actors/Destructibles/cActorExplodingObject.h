#pragma once

#include "Game/Actors/Base/cActorTargetable.h"

/// A barrel or tank that catches fire when it is shot to nothing or rammed by the player's car, burns
/// for a moment and blows up, hurting what stands around it but, unless DamagesCar is set, not the
/// player's vehicles. A throwing zombie may carry it; thrown, it goes off on the first thing it hits
/// that is not a zombie, and that blast spares nobody.
///
/// handleHit may run on the physics worker: it writes only the object's own fields and pushes its own
/// body; update, on the main thread, burns the fuse and sets off the blast.
class cActorExplodingObject : public cActorTargetable
{
    TOVK_OBJECT(cActorExplodingObject, cActorTargetable)
public:
    static void registerClass();

    static constexpr int kHealth = 10;
    static constexpr float kLinearDamping = 0.5f;
    static constexpr float kAngularDamping = 0.25f;
    static constexpr float kIgniteImpulse = 100.0f; ///< A car contact above it lights the fuse.
    static constexpr float kKnockFactor = 0.8f;     ///< Share of the contact's impulse sent back.
    static constexpr float kCarFuseSeconds = 1.0f;  ///< Burning after the car knocked it.
    static constexpr int kPickedDamage = 10000;     ///< A tap on the target.
    static constexpr float kBlastForce = 300.0f;
    static constexpr float kJitterRate = 70.1f; ///< Radians per second of the burning shake.
    static constexpr float kJitterAmplitude = 0.035f;
    static constexpr float kShakeStrength = 1.3f;
    static constexpr float kShakeDecay = 6.0f;

    cActorExplodingObject();
    ~cActorExplodingObject() override;

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    /// Health 0 or less, or already lit: nothing, 0. Otherwise max(amount - armour, 1) comes off, and
    /// the object is lit with no fuse when that empties it.
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    /// Blasts do not set it off: only damage and touches do.
    void inExplosionArea(Tovk::vec3, float, float, float, int, bool) override {}
    void imDestroyed() override;
    void picked() override;

    /// Level action: lights it with no fuse.
    void explode(int parameterType, const void* parameter);

    float getExplodeRadius() const { return mExplodeRadius; }
    void setExplodeRadius(float radius) { mExplodeRadius = radius; }
    bool getExplodeOnTouch() const { return mExplodeOnTouch; }
    void setExplodeOnTouch(bool on) { mExplodeOnTouch = on; }
    bool getDamagesCar() const { return mDamagesCar; }
    void setDamagesCar(bool on) { mDamagesCar = on; }
    int getDamage() const { return mDamage; }
    void setDamage(int damage) { mDamage = damage; }
    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }

    bool isLit() const { return mExploding; }
    float getFuse() const { return mFuse; }
    bool hasThrownHit() const { return mThrownHit; }
    int getFlamesMesh() const { return mFlamesMesh; }

private:
    /// The blast itself, once the fuse has burnt down.
    void blowUp();
    void showFlames(bool shown);

    float mExplodeRadius = 10.0f;
    bool mExplodeOnTouch = true; ///< Stored for the level; nothing reads it.
    bool mDamagesCar = false;
    int mDamage = 10;
    int mPortalID = -1;      ///< Stored for the level; nothing reads it.
    float mFuse = 0.0f;      ///< Seconds of burning left.
    bool mExploding = false; ///< Lit: the blast is pending.
    int mFlamesMesh = -1;    ///< Sub-mesh of the flames; -1 without one.
    float mJitterTime = 0.0f;
    bool mThrownHit = false; ///< A thrown object struck something that is not a zombie: the blast hurts all.
    bool mDestroyedRaised = false; ///< "Destroyed" goes out once.
};
