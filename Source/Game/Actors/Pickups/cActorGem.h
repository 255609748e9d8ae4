#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <atomic>

/// A gem: collected by touch after its first second, or by itself when auto-collect runs out.
class cActorGem : public cActorDestroyable
{
    TOVK_OBJECT(cActorGem, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kPickupHealth = 999999;
    static constexpr int kCollectDamage = 1000000;
    static constexpr float kTouchAge = 1.0f; ///< Seconds before a touch collects.

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void imDestroyed() override;

    void setAutoCollect(bool on) { mAutoCollect = on; }
    bool getAutoCollect() const { return mAutoCollect; }
    float getAge() const { return mAge; }

protected:
    float mAutoCollectTimer = 1.0f; ///< Seconds.
    bool mAutoCollect = true;
    float mAge = 0.0f;                 ///< Seconds in the world.
    std::atomic<bool> mTouched{false}; ///< Set by handleHit, possibly on the physics worker; update collects.
};
