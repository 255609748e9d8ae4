#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Pickups/PickupBob.h"

#include <atomic>

/// What a collectable gives.
namespace eCollectableType
{
enum Enum
{
    Gem = 0,
    Time1min = 1,
    Time2min = 2,
    Time5min = 3,
};
} // namespace eCollectableType

/// A bobbing, spinning level pickup; a collected gem never shows again on its map.
class cActorCollectable : public cActorDestroyable
{
    TOVK_OBJECT(cActorCollectable, cActorDestroyable)
public:
    static void registerClass();

    cActorCollectable();

    void setPosition(const Tovk::vec3& position) override;
    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    float getVirtualRadiusExtra() override { return 0.0f; }
    void imDestroyed() override;

    void animate(float dt);
    bool isCollectedBefore() const { return mCollectedBefore; }
    float getBaseHeight() const { return mBob.getBaseHeight(); }

    int getCollectableType() const { return mCollectableType; }
    void setCollectableType(int type) { mCollectableType = type; }

protected:
    PickupBob mBob;
    int mCollectableType = eCollectableType::Gem;
    bool mCollectedBefore = false;
    bool mCreatedBefore = false;       ///< The saved progress is read only at the first create.
    std::atomic<bool> mTouched{false}; ///< Set by handleHit, possibly on the physics worker; update collects.
};
