#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Pickups/PickupBob.h"

#include <atomic>

/// A chest on the map; it stays where it is while the player's chest slots are full.
class cActorLootChest : public cActorDestroyable
{
    TOVK_OBJECT(cActorLootChest, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kMaxHeldChests = 2; ///< More than this and the chest is refused.

    cActorLootChest();

    void setPosition(const Tovk::vec3& position) override;
    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void imDestroyed() override;

    void animate(float dt);
    bool isCollectedBefore() const { return mCollectedBefore; }
    float getBaseHeight() const { return mBob.getBaseHeight(); }

    int getLootChestType() const { return mLootChestType; }
    void setLootChestType(int type) { mLootChestType = type; }

protected:
    PickupBob mBob;
    int mLootChestType = 0;
    bool mCollectedBefore = false;
    bool mCreatedBefore = false;       ///< The saved progress is read only at the first create.
    std::atomic<bool> mTouched{false}; ///< Set by handleHit, possibly on the physics worker; update collects.
};
