#pragma once

#include "Game/Actors/Units/cActorAiVehicle.h"

#include <atomic>

/// A hostile foot soldier on the AI unit: little health, fast fire, the body turns toward its
/// target, and a touch of a vehicle kills it at once.
///
/// Main thread only. handleHit may run on the physics worker: it only records the deadly touch,
/// which update applies.
class alignas(16) cActorEnemySoldier : public cActorAiVehicle
{
    TOVK_OBJECT(cActorEnemySoldier, cActorAiVehicle)
public:
    static void registerClass();

    static constexpr int kHealth = 7;
    static constexpr int kTouchDamage = 1000; ///< What a vehicle's touch deals.

    cActorEnemySoldier();
    ~cActorEnemySoldier() override;

    void update(float dt) override;
    /// The body becomes kinematic and stays awake.
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    /// Records a touch of a vehicle (side codes 1, 2, 3, 8 or 9).
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    /// No camera shake for a soldier.
    void imDestroyed() override;

    bool isRunOverPending() const { return mRunOver.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> mRunOver{false};
};
