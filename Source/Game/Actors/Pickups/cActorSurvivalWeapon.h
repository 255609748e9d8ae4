#pragma once

#include "Core/render/cRenderResource.h"
#include "Core/world/cActorEvent.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Pickups/PickupBob.h"

#include <atomic>
#include <memory>

namespace Tovk
{
class cRenderNodeModel;
}

/// The weapon types a stand or crate may show; "Random" draws one the player owns.
namespace ePickupWeaponType
{
enum Enum
{
    MachineGun = 0,
    ShotGun = 1,
    Rocket = 2,
    Tesla = 3,
    Random = 6,
};
} // namespace ePickupWeaponType

/// A weapon stand of the survival challenge: a floating, spinning weapon that the player's vehicle
/// collects by driving into it. It first waits as a ghost behind a filling timer ring, then shows the
/// real weapon with a trigger body; once picked, the world mounts that weapon on the vehicle and the
/// stand waits again for RespawnInterval. A weapon the player has not unlocked stays a ghost.
///
/// Main thread only; handleHit only records the touch for update.
class cActorSurvivalWeapon : public cActorDestroyable
{
    TOVK_OBJECT(cActorSurvivalWeapon, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kHealth = 5000;
    static constexpr int kPickDamage = 10000;
    static constexpr float kDefaultDelay = 3.0f; ///< s.
    static constexpr float kTransparentZOrder = -5.0f;
    static constexpr const char* kDefaultModel = "vehicles/Weapons/machine_gun_mk1.r3d";
    static constexpr const char* kTimerModel = "models/gameobjects/weapon_spawn_timer.r3d";
    static constexpr const char* kTimerUniform = "localTime";

    cActorSurvivalWeapon();
    ~cActorSurvivalWeapon() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void imDestroyed() override;
    /// A stand is never virtual.
    void checkVirtuality() override {}
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    /// The model again, for the player's current weapon level.
    void refreshWeapon() { rebuildModel(); }
    /// The model file the stand shows now: the ghost while waiting, else the weapon's.
    std::string modelName() const;

    int getWeaponType() const { return mWeaponType; }
    /// Rebuilds the model at once.
    void setWeaponType(int type);
    bool getCanRespawn() const { return mCanRespawn; }
    void setCanRespawn(bool on) { mCanRespawn = on; }
    float getRespawnInterval() const { return mRespawnInterval; }
    void setRespawnInterval(float seconds) { mRespawnInterval = seconds; }
    float getFirstSpawnDelay() const { return mFirstSpawnDelay; }
    void setFirstSpawnDelay(float seconds) { mFirstSpawnDelay = seconds; }
    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    Tovk::cActorEvent& getPickedEvent() { return mPicked; }

    bool isWaiting() const { return mWaiting; }
    bool isRandom() const { return mIsRandom; }
    float getRespawnTimer() const { return mRespawnTimer; }
    float getRespawnDuration() const { return mRespawnDuration; }
    float getBaseHeight() const { return mBob.getBaseHeight(); }
    Tovk::cRenderNodeModel* getTimerNode() const { return mTimerNode.get(); }
    const Tovk::cRenderResMaterial& getTimerMaterial() const { return mTimerMaterial; }

private:
    void respawn();
    void rebuildModel();
    void animate(float dt);
    /// A type among 0..3 that the player has unlocked, chosen uniformly; -1 when none is.
    static int randomUnlockedType();
    static bool isUnlocked(int type);

    int mWeaponType = ePickupWeaponType::MachineGun;
    bool mCanRespawn = true; ///< A respawn is pending.
    float mRespawnInterval = kDefaultDelay;
    float mFirstSpawnDelay = kDefaultDelay;
    int mPortalID = -1;
    Tovk::cActorEvent mPicked;

    PickupBob mBob; ///< About the y it was placed at.
    std::unique_ptr<Tovk::cRenderNodeModel> mTimerNode;
    Tovk::cRenderResMaterial mTimerMaterial; ///< The ring's own; its "localTime" x is the fill.
    bool mWaiting = true;                    ///< Not available; the ghost shows.
    float mRespawnTimer = kDefaultDelay;
    float mRespawnDuration = kDefaultDelay;
    bool mIsRandom = false;
    std::atomic<bool> mTouched{false}; ///< A vehicle touched it; set by handleHit, used by update.
};
