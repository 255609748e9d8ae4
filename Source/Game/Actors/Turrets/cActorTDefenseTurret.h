#pragma once

#include "Core/math/quat.h"
#include "Core/object/weak_ptr.h"
#include "Core/world/cActor.h"

#include <LinearMath/btTransform.h>

#include <string>
#include <vector>

namespace Tovk
{
class cRenderNodeModel;
}
class cActorDestroyable;
class cActorVehicle;

/// The mounted machine gun of the defence challenge. The player aims it by dragging (moveTurret),
/// fires it while a finger is held (setEngage) and throws grenades at its cross-hair. It chooses no
/// targets: each shot hits the nearest container, exploding object or zombie that its aim ray passes
/// through, or the ground.
///
/// Main thread only.
class alignas(16) cActorTDefenseTurret : public Tovk::cActor
{
    TOVK_OBJECT(cActorTDefenseTurret, Tovk::cActor)
public:
    static void registerClass();

    static constexpr float kMaxYaw = 1.2f;    ///< Radians either side.
    static constexpr float kMinPitch = -1.0f; ///< Radians; negative aims up.
    static constexpr float kMaxPitch = 0.8f;
    static constexpr float kAimRate = 5.0f; ///< Radians per unit of drag.
    static constexpr float kRange = 90.0f;
    static constexpr float kRecoil = 0.1f;           ///< Push-back of the gun per shot.
    static constexpr float kRecoilReturn = 5.0f;     ///< Units per second.
    static constexpr float kGunnerRecoil = -0.2f;    ///< The gunner's z offset per shot.
    static constexpr float kGunnerReturn = 4.0f;     ///< Units per second.
    static constexpr float kMuzzleFlashTime = 0.05f; ///< s.
    static constexpr float kCrossHairReach = 20.0f;  ///< Past the muzzle.
    static constexpr int kDefaultDamage = 200;
    static constexpr int kDefaultRate = 400; ///< Shots a minute.
    static constexpr float kGrenadeSpeed = 12.0f;
    static constexpr int kGrenadeDamage = 1000;
    static constexpr float kGrenadeRadius = 9.0f;

    /// What one trigger pull fires.
    enum eShotKind : int
    {
        MachineGun = 0,
        Scatter = 1, ///< Takes three targets but fires nothing.
    };

    cActorTDefenseTurret();
    ~cActorTDefenseTurret() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    /// Also rebuild the mount from the actor's position and orientation.
    void setPosition(const Tovk::vec3& position) override;
    void setOrientation(const Tovk::quat& orientation) override;

    /// Turns the aim by 5 radians per unit of drag, the yaw held to ±1.2 and the pitch to [-1, 0.8].
    void moveTurret(float dx, float dy);
    void setEngage(bool on) { mEngage = on; }
    /// The point 20 units past the muzzle along the aim.
    Tovk::vec3 getCrossHairPos() const;
    void setTurretLocalPos(const Tovk::vec3& position) { mTurretLocalPos = position; }
    void setTurretLocalOri(const Tovk::quat& orientation) { mTurretLocalOri = orientation; }
    void setCarrier(cActorVehicle* carrier);
    /// A grenade lobbed toward the cross-hair, farther the higher the gun aims.
    void throwGrenade();

    std::string getTurretRenderModelFilename() const { return mModelFile; }
    void setTurretRenderModelFilename(const char* file) { mModelFile = file ? file : ""; }
    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }

    bool isEngaged() const { return mEngage; }
    float getAimYaw() const { return mAimYaw; }
    float getAimPitch() const { return mAimPitch; }
    Tovk::vec3 getTurretDir() const { return mTurretDir; }
    Tovk::vec3 getTurretPos() const { return mTurretPos; }
    float getMuzzleHeight() const { return mMuzzleHeight; }
    float getMuzzleForward() const { return mMuzzleForward; }
    float getFireInterval() const { return mFireInterval; }
    int getDamage() const { return mDamage; }
    void setDamage(int damage) { mDamage = damage; }
    int getRate() const { return mRate; }
    /// Shots a minute; takes effect at create.
    void setRate(int shotsPerMinute) { mRate = shotsPerMinute; }
    int getShotKind() const { return mShotKind; }
    void setShotKind(int kind) { mShotKind = kind; }
    float getGunnerOffset() const { return mGunnerOffset.z; }
    int getMuzzleFlashMesh() const { return mMuzzleFlashMesh; }
    int getGunnerMesh() const { return mGunnerMesh; }
    Tovk::cRenderNodeModel* getNode() const { return mTurretNode; }

private:
    void rebuildBaseTransform();
    void updateTurret(float dt);
    /// The candidates on the aim ray within range, nearest first.
    std::vector<cActorDestroyable*> findTargets() const;
    void shoot(cActorDestroyable* target);

    Tovk::cRenderNodeModel* mTurretNode = nullptr; ///< Owned.
    bool mEngage = false;
    btTransform mBaseTransform; ///< The mount: the carrier's chassis × local, or the actor's own.
    Tovk::vec3 mTurretLocalPos;
    Tovk::quat mTurretLocalOri{0.0f, 0.0f, 0.0f, 1.0f};
    Tovk::vec3 mTurretDir{0.0f, 0.0f, 1.0f};
    Tovk::vec3 mTurretPos;
    Tovk::weak_ptr<cActorVehicle> mCarrier;
    float mAimYaw = 0.0f;
    float mAimPitch = 0.0f;
    float mRange = kRange;
    float mMuzzleHeight = 1.0f;  ///< From the "bulletpos" mesh.
    float mMuzzleForward = 1.0f; ///< From the "bulletpos" mesh.
    float mFireTimer = 0.0f;     ///< s to the next shot.
    float mFireInterval = 0.1f;  ///< 60 / rate after create.
    float mMuzzleFlashTimer = kMuzzleFlashTime;
    int mDamage = kDefaultDamage;
    int mRate = kDefaultRate;
    int mMuzzleFlashMesh = -1;
    int mGunnerMesh = -1; ///< The mesh named "dude".
    int mShotKind = MachineGun;
    float mRecoil = 0.0f;
    Tovk::vec3 mGunnerOffset; ///< The gunner mesh's translation; z is its recoil.
    std::string mModelFile;
    int mPortalID = -1;
};
