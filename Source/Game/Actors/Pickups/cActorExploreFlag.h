#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <atomic>

/// A flag that turns from white to blue once the player reaches it, for good on its map.
class cActorExploreFlag : public cActorDestroyable
{
    TOVK_OBJECT(cActorExploreFlag, cActorDestroyable)
public:
    static void registerClass();

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;

    /// Blue flag when true; white flag and flare when false.
    void setFlagVisible(bool explored);
    bool isReached() const { return mReached; }
    bool isExplored() const { return mExplored; }

protected:
    std::atomic<bool> mReached{false}; ///< Set by handleHit, possibly on the physics worker.
    bool mExplored = false;
    bool mCreatedBefore = false; ///< The saved progress is read only at the first create.
};
