#pragma once

class cActorCheckPoint;
class cComponentGameMode;
class cGameWorldFreeRoam;

/// What the modes that run along a chain of the challenge's checkpoints share: finding them, the end
/// of a chain against the clock and the arrow that points at the shown one.
namespace ChallengeCheckPoints
{
/// The challenge's checkpoint with that uid, or null.
cActorCheckPoint* find(cGameWorldFreeRoam* world, int uid);
/// The first shown checkpoint of the challenge, or null.
cActorCheckPoint* firstShown(cGameWorldFreeRoam* world);
/// Hides every checkpoint of the challenge.
void hideAll(cGameWorldFreeRoam* world);
/// The chain goes on to the checkpoint with that uid: -1 wins the mode, another uid shows that
/// checkpoint. Returns the checkpoint shown, or null.
cActorCheckPoint* showNext(cComponentGameMode& mode, int uid);
/// While time is left, a reached last checkpoint finishes the running mode as a success; once the
/// time is out the mode fails after failDelay seconds with every checkpoint hidden.
void checkEndGame(cComponentGameMode& mode, float timeLeft, float failDelay);
/// Points the mode's arrow at the shown checkpoint while time is left.
void updateArrow(cComponentGameMode& mode, float timeLeft, float dt);
} // namespace ChallengeCheckPoints
