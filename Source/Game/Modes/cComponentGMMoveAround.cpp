/*
 * Counts objects pushed into a target area and ends the challenge in success once enough have
 * arrived. onMovingObjCollision raises the count, checkEndGame compares it with the number needed,
 * and updateGUI shows the difference. The clock runs down beside this but decides nothing: at 0 it
 * stays there and play goes on.
 */
#include "Game/Modes/cComponentGMMoveAround.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>
#include <cstdio>

using namespace Tovk;

void cComponentGMMoveAround::registerClass()
{
    Reflect::begin();
}

// The parameter is a float cut to a whole number, so 7.9 asks for 7 objects; 0 or a negative value
// falls back to the default.
cComponentGMMoveAround::cComponentGMMoveAround(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge),
      mObjectsNeeded(challenge.mModeParam > 0.0f ? static_cast<int>(challenge.mModeParam)
                                                 : kDefaultObjectsNeeded)
{
}

cComponentGMMoveAround::~cComponentGMMoveAround() = default;

void cComponentGMMoveAround::destroy()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::destroy();
    destroyObjIndicator();
}

void cComponentGMMoveAround::setup()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::setup();
    mTimeLeft = kSeconds;
    // Created empty because updateGUI fills them through the same ids once the challenge runs.
    createGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    createGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    createObjIndicator();
}

void cComponentGMMoveAround::onMovingObjCollision()
{
    if (!mWorld.get())
        return;
    // Nothing here tells objects apart, so a second report of the same object would count as
    // another one.
    ++mObjectsDone;
}

void cComponentGMMoveAround::update(float dt)
{
    if (!mWorld.get())
        return;
    const int before = mLastState; // as the previous frame ended: finish may come between frames
    cComponentGameMode::update(dt);
    if (mState == StateRunning)
    {
        // Held at 0, so a run of 75 s records 0 and not -15.
        mTimeLeft = std::max(0.0f, mTimeLeft - dt);
        updateGUI(dt);
    }
    if (mState == StateFinishing && before != StateFinishing)
        announceOutcome();
}

void cComponentGMMoveAround::updateGUI(float)
{
    if (!mWorld.get())
        return;
    // With 5 needed and 3 done, 2 is shown. The value goes below 0 when more objects arrive than
    // were needed.
    const int left = mObjectsNeeded - mObjectsDone;
    if (left > 0)
    {
        updateGUIElement(ElementText0, cLocalizedString("#0077FFOBJECTS LEFT", FromFLOC));
        updateGUIElement(ElementText1, LocalizedStringPrintf("#FFFFFF %d", left));
    }
    else
    {
        updateGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    }
}

void cComponentGMMoveAround::checkEndGame(float)
{
    // Tests for less, not for equality: if two objects arrive between checks and the count goes
    // from 4 to 6 with 5 needed, the challenge is still won.
    if (!mWorld.get() || mObjectsDone < mObjectsNeeded)
        return;
    mResult = ResultSuccess;
    sendResultsScore(mObjectsDone);
    destroyObjIndicator();
    finish(kSuccessFinishDelay);
}

void cComponentGMMoveAround::finish(float delay)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::finish(delay);
    world->clearGMNodes();
}

void cComponentGMMoveAround::completed()
{
    if (!mWorld.get())
        return;
    sendResultsTime(mTimeLeft);
    cComponentGameMode::completed();
}

void cComponentGMMoveAround::updateObjIndicator(float dt)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !mObjIndicator)
        return;
    // Looked up again on each call, so the arrow follows a trigger that moves. The first Basic
    // trigger in the list is used and later ones are ignored.
    vec3 target;
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
        if (auto* trigger = dyn_cast<cActorChallengeTrigger>(entry.get());
            trigger && trigger->getCType() == eChallengeTriggerType::Basic)
        {
            target = trigger->getPosition();
            break;
        }
    mObjIndicator->setNextPos(target);
    mObjIndicator->update(world, dt, false);
}

std::string cComponentGMMoveAround::getDescription()
{
    char text[128];
    std::snprintf(text, sizeof(text),
                  "#FF7535Push %d objects#FFFFFF into the area marked with a #FF7535yellow circle!",
                  mObjectsNeeded);
    return text;
}
