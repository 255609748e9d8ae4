#pragma once
// The drive's world for the controls and HUD tests: the real free-roam world on the test ground, with
// the members these tests read opened up, and the player's progress it reads its buttons from.

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Support/GameplayWorldRig.h"

namespace worldtest
{

class tGameplayWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    using cGameWorldFreeRoam::mBrakeId;
    using cGameWorldFreeRoam::mCameraDragId;
    using cGameWorldFreeRoam::mCameraDragX;
    using cGameWorldFreeRoam::mCameraDragY;
    using cGameWorldFreeRoam::mCameraMode;
    using cGameWorldFreeRoam::mControlMode;
    using cGameWorldFreeRoam::mCurrentPanel;
    using cGameWorldFreeRoam::mCurrentVehicleId;
    using cGameWorldFreeRoam::mGarageTopPanel;
    using cGameWorldFreeRoam::mHudDock;
    using cGameWorldFreeRoam::mIdleTime;
    using cGameWorldFreeRoam::mIngameMenu;
    using cGameWorldFreeRoam::mPaused;
    using cGameWorldFreeRoam::mPlayState;
    using cGameWorldFreeRoam::mSteerLeftId;
    using cGameWorldFreeRoam::mSteerRightId;
    using cGameWorldFreeRoam::mStickGroup;
    using cGameWorldFreeRoam::mStickId;
    using cGameWorldFreeRoam::mStickX;
    using cGameWorldFreeRoam::mStickY;
    using cGameWorldFreeRoam::mThrottleId;
    using cGameWorldFreeRoam::mTopInfoPanel;
    using cGameWorldFreeRoam::mYawOffset;
    using cGameWorldFreeRoam::mYawReturning;
};

/// A touch record as the shell delivers it.
Tovk::sGuiEvent touchEvent(int type, int id, float x, float y);
Tovk::sGuiEvent keyEvent(int type, int key);

/// The drive after its setup, the player owning vehicle 0, every control button unused (x < 0)
/// until a test places it and calls createControls again; the world stands before play.
class tGameplayRig
{
public:
    explicit tGameplayRig(const char* prefix);

    /// Sends a GUI event through the viewport's handler.
    void send(Tovk::sGuiEvent event);
    /// A touch at a point of the HUD dock.
    void touch(int type, int id, Tovk::sGuiVec2 at);

    testsupport::GameplayWorldRig rig;
    cUserData* progress = nullptr;
    tGameplayWorld* world = nullptr;
};

} // namespace worldtest
