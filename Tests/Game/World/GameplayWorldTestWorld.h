#pragma once
// The gameplay world on the engine rig, with the members the controls and HUD tests read opened up,
// and the player's progress it reads its button positions and vehicle from.

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "WorldTestClasses.h"

#include <memory>

namespace worldtest
{

class tGameplayWorld : public cGameWorldApocalypse
{
public:
    tGameplayWorld() : cGameWorldApocalypse(nullptr) {}

    /// The in-game menu is the free-roam world's; this one records that it was asked for.
    void createIngameMenu() override;
    /// The HUD dock as setup makes it, for the tests that need the HUD's widgets.
    void makeHudDock();

    int mMenusMade = 0;

    using cGameWorldApocalypse::mBrakeId;
    using cGameWorldApocalypse::mCameraDragId;
    using cGameWorldApocalypse::mCameraDragX;
    using cGameWorldApocalypse::mCameraDragY;
    using cGameWorldApocalypse::mCameraMode;
    using cGameWorldApocalypse::mControlMode;
    using cGameWorldApocalypse::mCurrentPanel;
    using cGameWorldApocalypse::mCurrentVehicleId;
    using cGameWorldApocalypse::mGarageTopPanel;
    using cGameWorldApocalypse::mHudDock;
    using cGameWorldApocalypse::mIdleTime;
    using cGameWorldApocalypse::mIngameMenu;
    using cGameWorldApocalypse::mPaused;
    using cGameWorldApocalypse::mPlayState;
    using cGameWorldApocalypse::mSteerLeftId;
    using cGameWorldApocalypse::mSteerRightId;
    using cGameWorldApocalypse::mStickGroup;
    using cGameWorldApocalypse::mStickId;
    using cGameWorldApocalypse::mStickX;
    using cGameWorldApocalypse::mStickY;
    using cGameWorldApocalypse::mThrottleId;
    using cGameWorldApocalypse::mTopInfoPanel;
    using cGameWorldApocalypse::mYawOffset;
    using cGameWorldApocalypse::mYawReturning;
};

/// A touch record as the shell delivers it.
Tovk::sGuiEvent touchEvent(int type, int id, float x, float y);
Tovk::sGuiEvent keyEvent(int type, int key);

/// The engine, the player's progress with the given button positions in scheme 0, and the world.
class tGameplayRig
{
public:
    explicit tGameplayRig(const char* prefix);
    ~tGameplayRig();

    /// Sends a GUI event through the viewport's handler.
    void send(Tovk::sGuiEvent event);
    void touch(int type, int id, Tovk::sGuiVec2 at) { send(touchEvent(type, id, at.x, at.y)); }

    tEngineRig engineRig;
    std::unique_ptr<cGameData> gameData; ///< Vehicles 0 and 3; the player owns vehicle 0.
    std::unique_ptr<cUserData> progress;
    Tovk::shared_ptr<tGameplayWorld> world;
};

} // namespace worldtest
