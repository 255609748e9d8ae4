#pragma once

#include "Game/Actors/Base/cActorVirtualObject.h"

/// An invisible level object that explodes, sparing the player's vehicle, each time a level link
/// calls its activate action.
class cActorExplosion : public cActorVirtualObject
{
    TOVK_OBJECT(cActorExplosion, cActorVirtualObject)
public:
    static void registerClass();

    cActorExplosion();

    /// Explodes now; nothing outside a gameplay world.
    virtual void activate(int parameterType, const void* parameter);

    float getRadius() const { return mRadius; }
    void setRadius(float radius) { mRadius = radius; }
    float getForce() const { return mForce; }
    void setForce(float force) { mForce = force; }
    int getDamage() const { return mDamage; }
    void setDamage(int damage) { mDamage = damage; }
    /// eExplosionParticleType: 0 small, 1 medium, 2 smoke.
    int getExplosionSize() const { return mExplosionSize; }
    void setExplosionSize(int size) { mExplosionSize = size; }

protected:
    float mRadius = 20.0f;
    float mForce = 300.0f;
    int mDamage = 500;
    int mExplosionSize = 1;
};
