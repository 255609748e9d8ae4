#pragma once

#include "Core/gui/widgets/cViewport3D.h"
#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/weak_ptr.h"
#include "Game/World/cGameWorldHmap.h"
#include "Game/World/ePanelCameraTarget.h"

#include <memory>

namespace Tovk
{
class cRenderNode;
class cRenderNodeCamera;
class cRenderNodeLight;
class cWidget;
struct sGuiEvent;
} // namespace Tovk

class cActorGarageVehicle;

/// The garage behind the base scene's menus: the player's vehicle on the level's start point, the
/// selected weapon on its stand, and an orbit camera that the player turns by dragging and that coasts
/// to a stop when let go.
class cGameWorldBase : public cGameWorldHmap
{
public:
    static constexpr float kVehicleCameraDistance = 10.0f;
    static constexpr float kStandCameraDistance = 8.0f;
    static constexpr float kStartPitch = 15.0f;        ///< Degrees.
    static constexpr float kStartYawOffset = 35.0f;    ///< Degrees, before the start point's own yaw.
    static constexpr float kDegreesPerDragUnit = 0.2f; ///< Yaw and pitch per GUI unit dragged.
    static constexpr float kMaxPitch = 90.0f;          ///< Degrees.
    static constexpr float kMaxYawVelocity = 200.0f;   ///< Degrees per second.
    static constexpr float kYawDeceleration = 50.0f;   ///< Degrees per second per second once let go.
    static constexpr float kYawVelocityFollow =
        10.0f; ///< Per second: how fast the coast speed follows the drag.
    static constexpr float kCameraBlendTime = 0.5f; ///< s of a setCameraParams blend.
    static constexpr float kWobbleRate = 0.3f;      ///< Wobble time per second.
    static constexpr float kCameraFov = 45.0f;      ///< Degrees, every frame.
    static constexpr float kCameraStartFov = 60.0f; ///< Degrees, until the first frame.
    static constexpr float kCameraAspect = 1.5f;
    static constexpr float kCameraNear = 1.0f;
    static constexpr float kCameraFar = 300.0f;
    static constexpr float kCameraOffsetY = -0.1f;    ///< Vertical projection shift at start.
    static constexpr int kReloadKey = 114;            ///< Key that shows the vehicle again from its data.
    static constexpr int kMinShadowLevelOfDetail = 3; ///< The reloaded sun light stays from this level on.

    static constexpr Tovk::vec3 kTargetAboveStart{0.0f, 2.0f, 0.0f};
    static constexpr Tovk::vec3 kWeaponStand{-17.1f, 5.53f, -11.84f};
    static constexpr Tovk::vec3 kEffectAboveStart{0.0f, 3.0f, 0.0f};
    static constexpr Tovk::vec3 kDefaultStartPosition{0.0f, 0.5f, 0.0f};

    cGameWorldBase(const char* levelFile, float shadowSplit, float lightmapRadius);
    ~cGameWorldBase() override;

    void update(float dt) override;
    /// Creates the level's components, its actor nodes (mesh nodes stay unmade), its environment and
    /// the walk map.
    void createLevel() override;

    /// Shows the vehicle of that id (of id 0 when none has it) on the start point.
    void changeCar(int vehicleId, bool flag);
    void applyCarTuning(bool full);
    /// Shows the weapon of that id on the stand; -1 and no model for an unknown id.
    void changeWeapon(int weaponId);
    void setCameraTarget(ePanelCameraTarget::Enum target);
    /// Blends the camera distance and the vertical projection shift to these values over 0.5 s.
    void setCameraParams(float distance, float offset);
    /// A burst of particles above the start point, removed when it has played.
    void spawnEffect();

    /// Drag turns the camera; the reload key shows the vehicle again. Always handled.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    /// Development: follows changes of the vehicle data, the garage environment and the garage model.
    void reloadResource(const char* path);

    // The camera's state, for the menus and for tests.
    float getCameraDistance() const { return mCameraDistance; }
    float getCameraYaw() const { return mCameraYaw; }
    float getCameraPitch() const { return mCameraPitch; }
    float getCameraYawVelocity() const { return mCameraYawVelocity; }
    const Tovk::vec3& getCameraTarget() const { return mCameraTarget; }
    float getCameraOffsetX() const { return mCameraOffsetX; }
    float getCameraOffsetY() const { return mCameraOffsetY; }
    bool isDragging() const { return mDragging; }
    Tovk::cRenderNodeCamera* getCamera() const { return mCamera.get(); }
    Tovk::cViewport3D* getViewport() const { return mViewport.get(); }
    Tovk::cRenderNodeLight* getSunLight() const { return mSunLight; }
    Tovk::cRenderNode* getGarageModel() const { return mGarageModel.get(); }

    const Tovk::vec3& getStartPosition() const { return mStartPosition; }
    const Tovk::quat& getStartOrientation() const { return mStartOrientation; }
    int getVehicleId() const { return mVehicleId; }
    cActorGarageVehicle* getVehicle() const { return mVehicle; }
    int getWeaponId() const { return mWeaponId; }
    Tovk::cRenderNode* getWeaponModel() const { return mWeaponModel.get(); }

private:
    void findStartPoint();
    void setupGarageMaterials();
    void followLevelOfDetail();
    void coastYaw(float dt);
    void blendCamera(float dt);
    void placeCamera();
    void updateLightmapper();
    void updateSceneTime(float dt);

    float mShadowSplit = 0.0f;    ///< World units of the sun's shadow split.
    float mLightmapRadius = 0.0f; ///< World units around the camera target that the lightmapper covers.
    int mLevelOfDetail = -1;      ///< The level of detail seen last.

    std::unique_ptr<Tovk::cRenderNodeCamera> mCamera;
    Tovk::weak_ptr<Tovk::cViewport3D> mViewport;     ///< Owned by the GUI tree.
    Tovk::cRenderNodeLight* mSunLight = nullptr;     ///< The level's.
    std::unique_ptr<Tovk::cRenderNode> mGarageModel; ///< Only made by the development reload.
    std::unique_ptr<Tovk::cRenderNodeLight>
        mReloadedSun; ///< The development reload's sun; replaces the level's.

    cActorGarageVehicle* mVehicle = nullptr; ///< An actor of the world.
    int mVehicleId = 0;
    float mVehicleCentreZ = 0.0f; ///< Negated centre of the vehicle's local box along z.

    int mWeaponId = -1;
    std::unique_ptr<Tovk::cRenderNode> mWeaponModel;

    Tovk::vec3 mStartPosition = kDefaultStartPosition;
    Tovk::quat mStartOrientation{0.0f, 0.0f, 0.0f, 1.0f};

    Tovk::vec3 mCameraTarget;
    float mCameraDistance = kVehicleCameraDistance;
    float mCameraYaw = kStartYawOffset; ///< Degrees.
    float mCameraPitch = kStartPitch;   ///< Degrees, 0 to 90.
    float mCameraYawVelocity = 0.0f;    ///< Degrees per second.
    float mLastCameraYaw = kStartYawOffset;
    bool mDragging = false;
    float mLastTouchX = 0.0f;
    float mLastTouchY = 0.0f;
    float mCameraOffsetX = 0.0f;
    float mCameraOffsetY = kCameraOffsetY;
    float mWobbleTime = 0.0f;
    float mSceneTime = 0.0f;

    float mBlendTime = 0.0f;     ///< s into the distance/offset blend.
    float mBlendDuration = 0.0f; ///< s; no blend while the time has reached it.
    float mBlendFromDistance = 0.0f;
    float mBlendToDistance = 0.0f;
    float mBlendFromOffset = 0.0f;
    float mBlendToOffset = 0.0f;
};
