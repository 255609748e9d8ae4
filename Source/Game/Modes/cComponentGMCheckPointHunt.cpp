/*
 * Runs a timed hunt along linked checkpoints, where each one shown brings its own time limit.
 * setup calls initCPs to show the start of the chain, and setNextCP moves on by uid through the
 * shared ChallengeCheckPoints functions. update counts mTimeLeft down, and the end check reads
 * that value to choose between success and failure. mElapsed runs separately over the whole hunt
 * and is what completed reports.
 */
#include "Game/Modes/cComponentGMCheckPointHunt.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Modes/ChallengeCheckPoints.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>
#include <set>

using namespace Tovk;

void cComponentGMCheckPointHunt::registerClass()
{
    Reflect::begin();
}

cComponentGMCheckPointHunt::cComponentGMCheckPointHunt(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge)
{
}

cComponentGMCheckPointHunt::~cComponentGMCheckPointHunt() = default;

void cComponentGMCheckPointHunt::destroy()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::destroy();
    destroyObjIndicator();
}

void cComponentGMCheckPointHunt::setup()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::setup();
    mElapsed = 0.0f;
    // A fallback that has to be set before initCPs, which replaces it with the time of a starting
    // checkpoint.
    mTimeLeft = kStartSeconds;
    createGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    createGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    initCPs();
    createObjIndicator();
}

void cComponentGMCheckPointHunt::initCPs()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    // The start is the checkpoint no other one leads to. For a chain 1 to 2 to 3 the set holds 2
    // and 3, so only 1 is shown. This takes two passes, because a link to a checkpoint may come
    // later in the list than the checkpoint itself.
    std::set<int> followers;
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
        if (auto* checkpoint = dyn_cast<cActorCheckPoint>(entry.get()))
            if (cActor* next = checkpoint->getNextWaypoint())
                followers.insert(next->getUID());
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
    {
        auto* checkpoint = dyn_cast<cActorCheckPoint>(entry.get());
        if (!checkpoint)
            continue;
        const bool start = followers.count(checkpoint->getUID()) == 0;
        checkpoint->setVisible(start);
        // With several starts all are shown, and the last in list order sets the clock.
        if (start)
            mTimeLeft = checkpoint->getCPTime();
    }
}

void cComponentGMCheckPointHunt::setNextCP(int uid)
{
    // Outside StateRunning a reached checkpoint changes neither the result nor the clock.
    if (!mWorld.get() || mState != StateRunning)
        return;
    // The new time replaces the old, so leftover seconds are not carried over. At the end of the
    // chain null comes back and the clock keeps its value.
    if (const cActorCheckPoint* checkpoint = ChallengeCheckPoints::showNext(*this, uid))
        mTimeLeft = checkpoint->getCPTime();
}

void cComponentGMCheckPointHunt::update(float dt)
{
    if (!mWorld.get())
        return;
    const int before = mLastState; // as the previous frame ended: finish may come between frames
    cComponentGameMode::update(dt);
    if (mState == StateRunning)
    {
        mElapsed += dt;
        // Stops at exactly 0, which the end check takes as time out and the text shows without
        // going negative.
        mTimeLeft = std::max(0.0f, mTimeLeft - dt);
        updateGUI(dt);
    }
    if (mState == StateFinishing && before != StateFinishing)
    {
        // Runs once, on the change to StateFinishing, so the arrow is gone before the outcome is
        // announced.
        destroyObjIndicator();
        announceOutcome();
    }
}

void cComponentGMCheckPointHunt::updateGUI(float)
{
    if (!mWorld.get())
        return;
    updateGUIElement(ElementText0, LocalizedStringPrintf("#0077FF%s", "TIME LEFT"));
    updateGUIElement(ElementText1, LocalizedStringPrintf("%s", FormatTimeShortSecOnly(mTimeLeft).c_str()));
}

void cComponentGMCheckPointHunt::checkEndGame(float)
{
    ChallengeCheckPoints::checkEndGame(*this, mTimeLeft, kFailFinishDelay);
}

void cComponentGMCheckPointHunt::completed()
{
    if (!mWorld.get())
        return;
    sendResultsTime(mElapsed);
    cComponentGameMode::completed();
}

void cComponentGMCheckPointHunt::updateObjIndicator(float dt)
{
    ChallengeCheckPoints::updateArrow(*this, mTimeLeft, dt);
}

std::string cComponentGMCheckPointHunt::getDescription()
{
    return "#FF7535Find#FFFFFF and reach #FF7535all checkpoints#FFFFFF in time! The green arrow will show "
           "the "
           "way.";
}
