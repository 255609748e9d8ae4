/*
 * Runs a chain of checkpoints over the world's challenge actors and keeps no state of its own: the
 * visibility flag marks the current checkpoint. showNext records a win in the mode's result, and
 * checkEndGame later turns that result and the remaining time into a finish. The list holds weak
 * pointers to mixed actor types, so each walk casts its entries and skips what is not a
 * checkpoint.
 */
#include "Game/Modes/ChallengeCheckPoints.h"

#include "Core/object/dyn_cast.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/cGameWorldFreeRoam.h"

using namespace Tovk;

namespace ChallengeCheckPoints
{

cActorCheckPoint* find(cGameWorldFreeRoam* world, int uid)
{
    if (!world)
        return nullptr;
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
        if (auto* checkpoint = dyn_cast<cActorCheckPoint>(entry.get());
            checkpoint && checkpoint->getUID() == uid)
            return checkpoint;
    return nullptr;
}

cActorCheckPoint* firstShown(cGameWorldFreeRoam* world)
{
    if (!world)
        return nullptr;
    // List order decides when several checkpoints are visible, as when a challenge has more than
    // one start.
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
        if (auto* checkpoint = dyn_cast<cActorCheckPoint>(entry.get()); checkpoint && checkpoint->isVisible())
            return checkpoint;
    return nullptr;
}

void hideAll(cGameWorldFreeRoam* world)
{
    if (!world)
        return;
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
        if (auto* checkpoint = dyn_cast<cActorCheckPoint>(entry.get()))
            checkpoint->setVisible(false);
}

cActorCheckPoint* showNext(cComponentGameMode& mode, int uid)
{
    if (uid == -1)
    {
        // Only the result is set here; checkEndGame finishes the mode, provided time is still left
        // when it runs.
        mode.setResult(cComponentGameMode::ResultSuccess);
        return nullptr;
    }
    // An unknown uid gives null and leaves the result alone, so callers test the pointer before
    // reading a time from it.
    cActorCheckPoint* checkpoint = find(mode.getWorld(), uid);
    if (checkpoint)
        checkpoint->setVisible(true);
    return checkpoint;
}

void checkEndGame(cComponentGameMode& mode, float timeLeft, float failDelay)
{
    if (!mode.getWorld())
        return;
    if (timeLeft > 0.0f)
    {
        // The state test keeps a success from asking for another finish once the mode has left
        // StateRunning.
        if (mode.getState() == cComponentGameMode::StateRunning &&
            mode.getResult() == cComponentGameMode::ResultSuccess)
            mode.finish(cComponentGameMode::kSuccessFinishDelay);
        return;
    }
    // The clock outranks the result: at 0 seconds a success already recorded is overwritten.
    mode.setResult(cComponentGameMode::ResultFailed);
    hideAll(mode.getWorld());
    mode.finish(failDelay);
}

void updateArrow(cComponentGameMode& mode, float timeLeft, float dt)
{
    cGameWorldFreeRoam* world = mode.getWorld();
    cComponent3dArrow* arrow = mode.getObjIndicator();
    if (!world || !arrow || timeLeft <= 0.0f)
        return;
    const cActorCheckPoint* shown = firstShown(world);
    arrow->setNextPos(shown ? shown->getPosition() : vec3());
    arrow->update(world, dt, false);
}

} // namespace ChallengeCheckPoints
