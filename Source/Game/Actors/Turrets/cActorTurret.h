#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <vector>

namespace Tovk
{
class cRenderNodeModel;
}
class cGameWorldApocalypse;

/// The shot kinds of a sentry, from its WeaponType two by two.
namespace eTurretShot
{
enum Enum
{
    MachineGun = 0,
    Shotgun = 1,
    Rocket = 2,
    Tesla = 3,
};
} // namespace eTurretShot

/// A sentry placed in a level. Switched on, it unfolds, turns its head toward the best zombie in its
/// field of fire (a triangle 30 ahead and 36 wide) and fires volleys until its ammunition is gone;
/// then it folds up and waits for a reload. Below a quarter of its ammunition an indicator bobs above
/// it. While active it keeps the units within 30 of it out of virtualization.
///
/// Main thread only.
class cActorTurret : public cActorDestroyable
{
    TOVK_OBJECT(cActorTurret, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kWeaponTypeCount = 8;
    static constexpr float kAreaRadius = 30.0f; ///< Non-virtual area and virtualization radius.
    static constexpr float kFieldLength = 30.0f;
    static constexpr float kFieldHalfWidth = 18.0f;
    static constexpr float kMinReachExtra = 4.0f; ///< Added to the squared muzzle distance.
    static constexpr float kFacingWeight = 15.0f;
    static constexpr float kAimedYaw = 0.1f;
    static constexpr float kTurnSpeed = 3.0f;     ///< Radians per second at a target.
    static constexpr float kIdleTurnSpeed = 1.0f; ///< While looking around.
    static constexpr float kFoldSpeed = 0.7f;     ///< Head pitch per second.
    static constexpr float kRiseSpeed = 0.25f;    ///< Units per second.
    static constexpr float kRestPitch = 0.4f;
    static constexpr float kRestRise = -0.5f;
    static constexpr float kLowAmmo = 0.25f; ///< Fraction at which the indicator shows.
    static constexpr float kIndicatorHeight = 3.0f;
    static constexpr float kIndicatorScale = 1.5f;
    static constexpr float kIndicatorBob = 0.3f;
    static constexpr float kIndicatorBobRate = 4.5f;
    static constexpr float kRestYaw = 3.1415f;
    static constexpr float kIdleLookAfter = 2.0f; ///< s without a target before the head looks around.
    static constexpr float kIdleLookEvery = 3.0f;
    static constexpr int kShotgunTargets = 3;

    cActorTurret();
    ~cActorTurret() override;

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    /// The stand's node and the head's.
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    // Added slots.
    virtual void handleWeapon(float dt);
    virtual void updateIdleState(float dt);

    /// Switches on and keeps the units around it live.
    void activateTurret();
    /// Refills, then switches on.
    void reload(int parameterType, const void* parameter);
    /// The level action "activate".
    void activate(int, const void*) { activateTurret(); }
    void shoot(cActorDestroyable* target);

    int getWeaponType() const { return mWeaponType; }
    /// Derives the shot kind (types above 7 fire as a machine gun) and rebuilds the head.
    void setWeaponType(int type);
    bool getActive() const { return mActive; }
    void setActive(bool on) { mActive = on; }
    bool getEmptyStart() const { return mEmptyStart; }
    void setEmptyStart(bool on) { mEmptyStart = on; }
    int getWeaponDamage() const { return mWeaponDamage; }
    void setWeaponDamage(int damage) { mWeaponDamage = damage; }
    int getTurretAmmo() const { return mTurretAmmo; }
    /// Also the maximum.
    void setTurretAmmo(int ammo)
    {
        mTurretAmmo = ammo;
        mMaxTurretAmmo = ammo;
    }
    /// The ammunition alone; the maximum stays.
    void setCurrentAmmo(int ammo) { mTurretAmmo = ammo; }
    int getTurretRpm() const { return mTurretRpm; }
    void setTurretRpm(int rpm) { mTurretRpm = rpm; }
    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }

    int getShotKind() const { return mShotKind; }
    int getMaxTurretAmmo() const { return mMaxTurretAmmo; }
    /// TurretAmmo / maximum; 0 for a maximum of 0.
    float getAmmoFraction() const;
    float getHeadPitch() const { return mHeadPitch; }
    float getRiseOffset() const { return mRiseOffset; }
    float getTurretYaw() const { return mTurretYaw; }
    float getTurretTargetYaw() const { return mTurretTargetYaw; }
    float getFireInterval() const { return mFireInterval; }
    float getMuzzleForward() const { return mMuzzleForward; }
    const Tovk::vec3& getTurretDir() const { return mTurretDir; }
    const Tovk::vec3& getTurretPos() const { return mTurretPos; }
    bool isIdleLooking() const { return mIdleLooking; }
    Tovk::cRenderNodeModel* getTurretNode() const { return mTurretNode; }
    Tovk::cRenderNodeModel* getAmmoIndicator() const { return mAmmoIndicator; }
    bool isAmmoIndicatorShown() const { return mAmmoIndicatorShown; }

    /// The head model of a weapon type.
    static const char* modelOf(int weaponType);

protected:
    /// The head model for WeaponType, its muzzle, flash and head sub-meshes.
    void createTurret();
    void updateTurret(float dt);
    void updateAmmoIndicator(float dt);
    /// The targets in reach, best first. `field` limits them to the triangle ahead; maxDistanceSquared
    /// limits their distance (0: no limit).
    void collectCandidates(cGameWorldApocalypse& game, bool field, float maxDistanceSquared,
                           std::vector<cActorDestroyable*>& out) const;
    /// Fires a volley at the best candidates once the head faces the first.
    void fireVolley(const std::vector<cActorDestroyable*>& candidates);
    /// The body's frame: position, forward (z) and side (x), both of unit length.
    void bodyFrame(Tovk::vec3& position, Tovk::vec3& forward, Tovk::vec3& side) const;
    void showMuzzleFlash(float seconds);
    /// A random yaw for the idle look.
    virtual float idleYaw() const;

    int mWeaponType = 0; ///< Not a level default: levels set it when they place a turret.
    bool mActive = false;
    bool mEmptyStart = false;
    int mWeaponDamage = 100;
    int mTurretAmmo = 150; ///< Volleys left.
    int mTurretRpm = 50;   ///< Volleys per minute.
    int mPortalID = -1;
    float mFireTimer = 0.0f;
    float mFireInterval = 0.1f; ///< 60 / TurretRpm after create.
    int mShotKind = eTurretShot::MachineGun;
    int mMaxTurretAmmo = 150;
    Tovk::cRenderNodeModel* mTurretNode = nullptr;    ///< Owned head.
    Tovk::cRenderNodeModel* mAmmoIndicator = nullptr; ///< Owned.
    bool mAmmoIndicatorShown = false;
    float mTurretYaw = kRestYaw;
    float mTurretTargetYaw = kRestYaw;
    float mMuzzleForward = 1.8f;
    float mMuzzleHeight = 1.0f;
    float mBlinkPhase = 0.0f; ///< Drawn in [0, 2) at construction.
    float mHeadPitch = kRestPitch;
    float mRiseOffset = kRestRise;
    Tovk::vec3 mHeadLocalPos;
    Tovk::vec3 mTurretLocalPos;
    Tovk::vec3 mTurretDir{0.0f, 0.0f, 1.0f};
    Tovk::vec3 mTurretPos;
    float mIdleTime = 0.0f;
    float mMuzzleFlashTimer = 0.05f;
    int mMuzzleFlashMesh = -1;
    int mHeadMesh = -1;
    bool mIdleLooking = false;
    bool mCreatedBefore = false; ///< EmptyStart counts only at the first creation.
};
