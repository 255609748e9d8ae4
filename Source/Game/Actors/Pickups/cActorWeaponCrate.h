#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Pickups/PickupBob.h"

#include <atomic>

/// A one-off weapon pickup: a floating, spinning weapon over a ground marker that disappears when the
/// player's vehicle touches it. The world's handler for it gives nothing further.
///
/// Main thread only; handleHit only records the touch for update.
class cActorWeaponCrate : public cActorDestroyable
{
    TOVK_OBJECT(cActorWeaponCrate, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kHealth = 10;
    static constexpr int kPickDamage = 1000;
    static constexpr const char* kDefaultModel = "vehicles/Weapons/machine_gun_mk3.r3d";
    static constexpr const char* kMarkerModel = "models/gameobjects/landmine.r3d";

    cActorWeaponCrate();

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void imDestroyed() override;

    /// The model file for the weapon type; the machine gun for an unknown type.
    static const char* modelFor(int type);

    int getWeaponType() const { return mWeaponType; }
    /// Rebuilds the model at once.
    void setWeaponType(int type);
    bool isMarkerPlaced() const { return mMarkerPlaced; }
    float getBaseHeight() const { return mBob.getBaseHeight(); }

private:
    void rebuildModel();
    void animate(float dt);

    int mWeaponType = 0;
    PickupBob mBob; ///< About the y it was placed at.
    bool mMarkerPlaced = false;
    std::atomic<bool> mTouched{false};
};
