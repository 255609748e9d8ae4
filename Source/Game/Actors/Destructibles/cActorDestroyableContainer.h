#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/World/Effects/cComponent3dOverlay.h"

/// A crate that breaks when the player's vehicle drives into it or a blast reaches it; the gameplay
/// world then drops its reward by ResourceCount and ContainerSize. The player's grave, which the
/// free-roam world leaves where the player died holding the experience lost, is one too: it breaks
/// only during play, and is given up after five more deaths.
///
/// handleHit may run on the physics worker: the break is only the damage that update turns into the
/// death on the main thread.
class cActorDestroyableContainer : public cActorDestroyable
{
    TOVK_OBJECT(cActorDestroyableContainer, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kHealth = 10;
    static constexpr int kBreakDamage = 1000;
    static constexpr float kBreakReachSquared = 400.0f; ///< The player within 20 of the touching car.
    static constexpr int kGraveDeaths = 5;
    static constexpr int kScriptedSize = 3; ///< The size that destroyme gives.
    static constexpr const char* kGraveIcon = "images/overlay_grave.png";

    cActorDestroyableContainer();
    ~cActorDestroyableContainer() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void updateUI(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    /// Breaks it whatever the blast's damage; a grave outside play, a carried or a broken one stays.
    void inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override;
    void imDestroyed() override;
    void checkVirtuality() override;

    /// Level action: size 3, and the container breaks unless it is broken already.
    void destroyme(int parameterType, const void* parameter);

    /// Shows or removes the grave's screen marker.
    void setNeedsOverlay(bool on);
    /// One more death of the player: at none left the grave is given up without breaking.
    void decPlayerDeathCounter();

    int getResourceCount() const { return mResourceCount; }
    void setResourceCount(int count) { mResourceCount = count; }
    int getContainerSize() const { return mContainerSize; }
    void setContainerSize(int size) { mContainerSize = size; }
    bool isGrave() const { return mIsGrave; }
    void setIsGrave(bool on) { mIsGrave = on; }
    bool needsOverlay() const { return mNeedsOverlay; }
    int getPlayerDeathCounter() const { return mPlayerDeathCounter; }
    bool isLevelPlaced() const { return mLevelPlaced; }
    void setLevelPlaced(bool on) { mLevelPlaced = on; }
    cComponent3dOverlay& getOverlay() { return mOverlay; }

private:
    void breakOpen();

    int mResourceCount = 3;
    int mContainerSize = 0;
    bool mIsGrave = false;
    bool mNeedsOverlay = false;
    cComponent3dOverlay mOverlay;
    int mPlayerDeathCounter = kGraveDeaths;
    bool mLevelPlaced = true; ///< Cleared by the world for a grave; nothing reads it.
};
