#pragma once

#include "Support/ScreenPixels.h"

namespace testsupport
{

class GameplayWorldRig;

/// The next whole frame of the rig's world as the game's share screenshot takes it, in RGBA order, also
/// written to <build>/Tests/pictures/<name>.png for a look. The draws that the rig's frames recorded
/// before (the rig hands none to the graphics layer) are run out of the way first, so the picture
/// holds one frame only. Empty when no frame delivered a screenshot.
ScreenPixels shootRig(GameplayWorldRig& rig, const char* name);

} // namespace testsupport
