/*
 * Takes passengers along a chain of checkpoints, against a clock or without one. initCPs shows the
 * first checkpoint and counts them all as passengers; setNextCP then moves the time and the
 * destination on at each stop. A delivery is passed on through mDelivered: setNextCP raises it,
 * and update lets spawnNPC put the passenger beside the car and clear it. The end test and the
 * arrow are left to the shared ChallengeCheckPoints helpers, which are given this mode's time
 * left.
 */
#include "Game/Modes/cComponentGMTaxi.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Npcs/cActorNpc.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Modes/ChallengeCheckPoints.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Tovk;

namespace
{
// Compared exactly: a mode parameter of -1 turns the clock off, and any other value, 0 included,
// leaves it on.
constexpr float kUntimed = -1.0f;

} // namespace

void cComponentGMTaxi::registerClass()
{
    Reflect::begin();
}

cComponentGMTaxi::cComponentGMTaxi(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge), mTimed(challenge.mModeParam != kUntimed)
{
}

cComponentGMTaxi::~cComponentGMTaxi() = default;

void cComponentGMTaxi::destroy()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::destroy();
    destroyObjIndicator();
}

void cComponentGMTaxi::setup()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::setup();
    mDelivered = false;
    mElapsed = 0.0f;
    mTimeLeft = kStartSeconds;
    mDestination = vec3();
    mPassengers = 1;
    // Has to follow the resets above, since it replaces the time and the destination with those of
    // the first checkpoint and the passengers with the number of checkpoints.
    initCPs();
    createGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    createGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    createObjIndicator();
}

void cComponentGMTaxi::initCPs()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    int count = 0;
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
    {
        auto* checkpoint = dyn_cast<cActorCheckPoint>(entry.get());
        if (!checkpoint)
            continue;
        // The start is the first checkpoint in list order; the later ones are just counted.
        if (count == 0)
        {
            checkpoint->setVisible(true);
            mTimeLeft = checkpoint->getCPTime();
            mDestination = checkpoint->getPosition();
        }
        ++count;
    }
    mPassengers = count;
}

void cComponentGMTaxi::setNextCP(int uid)
{
    if (!mWorld.get() || mState != StateRunning)
        return;
    // Raised before showNext, so that a delivery which also ends the challenge still has its
    // passenger waiting when update sees the finish.
    mDelivered = true;
    --mPassengers;
    // When showNext returns null, the time and the destination keep their last values.
    if (const cActorCheckPoint* checkpoint = ChallengeCheckPoints::showNext(*this, uid))
    {
        mTimeLeft = checkpoint->getCPTime();
        mDestination = checkpoint->getPosition();
    }
}

void cComponentGMTaxi::update(float dt)
{
    if (!mWorld.get())
        return;
    const int before = mLastState; // as the previous frame ended: finish may come between frames
    cComponentGameMode::update(dt);
    if (mState == StateRunning)
    {
        // Without the clock mTimeLeft stays at what the checkpoint gave, so waiting does not bring
        // it down to 0.
        if (mTimed)
            mTimeLeft = std::max(0.0f, mTimeLeft - dt);
        mElapsed += dt;
        spawnNPC();
        updateGUI(dt);
    }
    // Entered once, on the change to finishing. If no delivery is pending, as when the time simply
    // runs out, spawnNPC does nothing here.
    if (mState == StateFinishing && before != StateFinishing)
    {
        destroyObjIndicator();
        // The passenger of the last destination gets out as the challenge ends.
        spawnNPC();
        announceOutcome();
    }
}

void cComponentGMTaxi::spawnNPC()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !mDelivered)
        return;
    const float dx = kPassengerMinOffset + Tovk::randomFraction() * kPassengerOffsetRange;
    const float dz = kPassengerMinOffset + Tovk::randomFraction() * kPassengerOffsetRange;
    // The remainder is the index, so kPassengerKinds must not be larger than the number of names
    // in kNpcVariants.
    const char* name = kNpcVariants[lrand48() % kPassengerKinds];
    const vec3 player = world->getPlayerPos();
    cActor* actor = world->spawnActorByTemplate(name, vec3(player.x + dx, player.y, player.z + dz));
    if (auto* npc = dyn_cast<cActorNpc>(actor))
    {
        npc->setWanderAreaScale(vec3(kPassengerArea, kPassengerArea, kPassengerArea));
        npc->setRemoveTimer(kPassengerSeconds);
        npc->findNewTarget();
    }
    // Cleared even when the spawn gave no NPC, so that a failed spawn is not repeated in each
    // following frame.
    mDelivered = false;
}

void cComponentGMTaxi::updateGUI(float)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    if (mTimed)
    {
        updateGUIElement(ElementText0, LocalizedStringPrintf("#0077FF%s", "TIME LEFT"));
        updateGUIElement(ElementText1,
                         LocalizedStringPrintf("%s", FormatTimeShortSecOnly(mTimeLeft).c_str()));
        return;
    }
    const vec3 player = world->getPlayerPos();
    const float dx = player.x - mDestination.x;
    const float dy = player.y - mDestination.y;
    const float dz = player.z - mDestination.z;
    // The straight-line distance, height included, with the fraction cut off: offsets of 30, 0 and
    // 40 show 50m, and 50.9 would show 50m too.
    const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy + dz * dz));
    updateGUIElement(ElementText0, LocalizedStringPrintf("#0077FF%s", "DISTANCE"));
    updateGUIElement(ElementText1, LocalizedStringPrintf("%dm", distance));
}

void cComponentGMTaxi::checkEndGame(float)
{
    ChallengeCheckPoints::checkEndGame(*this, mTimeLeft, kFailFinishDelay);
}

void cComponentGMTaxi::completed()
{
    if (!mWorld.get())
        return;
    // The time over all legs, because mTimeLeft starts anew at each checkpoint: legs of 20 s and
    // 15 s send 35.
    sendResultsTime(mElapsed);
    cComponentGameMode::completed();
}

void cComponentGMTaxi::updateObjIndicator(float dt)
{
    ChallengeCheckPoints::updateArrow(*this, mTimeLeft, dt);
}

std::string cComponentGMTaxi::getDescription()
{
    // mPassengers falls with each delivery, so after the first of two the text turns singular. A
    // count of 0 takes this form too.
    if (mPassengers < 2)
        return "Transport the #FF7535passenger#FFFFFF to his #FF7535destination!#FFFFFF The green arrow will "
               "show "
               "the way.";
    // The text takes about 110 characters with its colour codes; snprintf would cut off a wording
    // that outgrew the buffer.
    char text[128];
    std::snprintf(
        text, sizeof(text),
        "Transport #FF7535%d passengers#FFFFFF to their #FF7535destinations!#FFFFFF The green arrow will "
        "show the way.",
        mPassengers);
    return text;
}
