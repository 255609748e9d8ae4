#pragma once

#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoam.h"

namespace testsupport
{

/// The free-roam drive with a game mode of the test's own standing in as its running challenge, so
/// that an actor's calls into the running mode can be counted without entering a portal.
class ChallengeWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    /// Takes the mode over; the one before is deleted.
    void setRunning(cComponentGameMode* mode)
    {
        delete mRunningChallenge;
        mRunningChallenge = mode;
    }
};

} // namespace testsupport
