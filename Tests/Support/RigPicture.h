#pragma once

#include "Core/math/vec3.h"
#include "Support/ScreenPixels.h"

class cGameWorldFreeRoam;

namespace testsupport
{

class GameplayWorldRig;

/// The drive's camera as a picture's actors are placed by it: its eye, the way it looks and its right.
struct CameraAxes
{
    Tovk::vec3 eye;
    Tovk::vec3 forward;
    Tovk::vec3 side;
};

/// The rig's drive made and started for a picture of its actors: the back buffer at the rig's window
/// size, every actor kept real, the loading finished and 30 frames run.
cGameWorldFreeRoam& startPictureDrive(GameplayWorldRig& rig);

/// The axes of the drive's camera; a failure of the running test when the drive has none.
CameraAxes cameraAxes(cGameWorldFreeRoam& world);

/// The next whole frame of the rig's world as the game's share screenshot takes it, in RGBA order, also
/// written to <build>/Tests/pictures/<name>.png for a look. The draws that the rig's last frame recorded
/// (the rig hands none to the graphics layer) are run out of the way first, so the picture holds one
/// frame only. Empty when no frame delivered a screenshot.
ScreenPixels shootRig(GameplayWorldRig& rig, const char* name);

} // namespace testsupport
