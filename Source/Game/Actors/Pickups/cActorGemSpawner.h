#pragma once

#include "Game/Actors/Base/cActorVirtualObject.h"

class cComponent3dOverlay;

/// Throws Gems gems out each time its level action runs; a HUD marker shows it until first used.
class cActorGemSpawner : public cActorVirtualObject
{
    TOVK_OBJECT(cActorGemSpawner, cActorVirtualObject)
public:
    static void registerClass();

    static constexpr float kOverlayRangeSquared = 10000.0f;

    cActorGemSpawner();
    ~cActorGemSpawner() override;

    void create(Tovk::cGameWorld* world) override;
    void updateUI(float dt) override;

    void activate(int parameterType, const void* parameter);

    int getGems() const { return mGems; }
    void setGems(int count) { mGems = count; }
    bool isUsed() const { return mUsed; }
    bool isOverlayShown() const { return mOverlayShown; }

protected:
    int mGems = 2;
    cComponent3dOverlay* mOverlay = nullptr; ///< Owned.
    bool mOverlayShown = false;
    bool mUsed = false;
};
