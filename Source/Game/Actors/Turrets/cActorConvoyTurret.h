#pragma once

#include "Core/math/quat.h"
#include "Core/object/weak_ptr.h"
#include "Core/world/cActor.h"

#include <LinearMath/btTransform.h>

#include <string>

namespace Tovk
{
class cRenderNodeModel;
}
class cActorDestroyable;
class cActorVehicle;

/// A gunner's machine gun mounted on a convoy vehicle: it rides its carrier's chassis, turns toward
/// its aim and, once engaged, fires at the containers, exploding objects and zombies along the line
/// to its target point, or at the point itself. Nothing in the game engages it or gives it a
/// carrier yet, so a placed one shows its model.
///
/// Main thread only.
class alignas(16) cActorConvoyTurret : public Tovk::cActor
{
    TOVK_OBJECT(cActorConvoyTurret, Tovk::cActor)
public:
    static void registerClass();

    static constexpr float kRange = 30.0f;
    static constexpr float kLineReach = 4.0f; ///< From the line to the target point.
    static constexpr float kTurnSpeed = 6.0f;
    static constexpr float kAimedYaw = 0.1f;
    static constexpr float kRecoil = 0.2f;
    static constexpr float kRecoilReturn = 4.0f; ///< Units per second.
    static constexpr int kDamage = 500;

    cActorConvoyTurret();
    ~cActorConvoyTurret() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    void setEngage(bool on) { mEngaged = on; }
    void setTurretTargetPos(const Tovk::vec3& point) { mTargetPos = point; }
    void setTurretLocalPos(const Tovk::vec3& position) { mLocalPos = position; }
    void setTurretLocalOri(const Tovk::quat& orientation) { mLocalOri = orientation; }
    void setCarrier(cActorVehicle* carrier);

    std::string getTurretRenderModelFilename() const { return mModelFile; }
    void setTurretRenderModelFilename(const char* file) { mModelFile = file ? file : ""; }

    bool isEngaged() const { return mEngaged; }
    float getYaw() const { return mYaw; }
    float getFireInterval() const { return mFireInterval; }
    float getGunnerOffset() const { return mGunnerOffset; }
    Tovk::cRenderNodeModel* getNode() const { return mNode; }

private:
    /// The nearest candidate near the line to the target point, or null.
    cActorDestroyable* findTarget() const;
    void shoot(cActorDestroyable* target);
    btTransform mountTransform() const;

    std::string mModelFile;
    Tovk::cRenderNodeModel* mNode = nullptr; ///< Owned.
    int mMuzzleFlashMesh = -1;
    int mBulletPosMesh = -1;
    int mGunnerMesh = -1;
    float mMuzzleHeight = 1.0f;
    float mMuzzleForward = 1.0f;
    float mFireInterval = 0.15f;
    float mFireTimer = 0.0f;
    float mMuzzleFlashTime = 0.05f;
    float mMuzzleFlashTimer = 0.0f;
    float mGunnerOffset = 0.0f; ///< Recoil of the gunner along z; back to 0 over time.
    float mYaw = 0.0f;
    bool mEngaged = false;
    Tovk::vec3 mTargetPos;
    Tovk::vec3 mLocalPos;
    Tovk::quat mLocalOri{0.0f, 0.0f, 0.0f, 1.0f};
    Tovk::vec3 mTurretPos;
    Tovk::vec3 mTurretDir{0.0f, 0.0f, 1.0f};
    Tovk::weak_ptr<cActorVehicle> mCarrier;
};
