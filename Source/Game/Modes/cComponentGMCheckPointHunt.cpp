#include "Game/Modes/cComponentGMCheckPointHunt.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>
#include <set>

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

} // namespace ChallengeCheckPoints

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
        if (start)
            mTimeLeft = checkpoint->getCPTime();
    }
}

void cComponentGMCheckPointHunt::setNextCP(int uid)
{
    if (!mWorld.get() || mState != StateRunning)
        return;
    if (uid == -1)
    {
        mResult = ResultSuccess;
        return;
    }
    if (cActorCheckPoint* checkpoint = ChallengeCheckPoints::find(mWorld.get(), uid))
    {
        checkpoint->setVisible(true);
        mTimeLeft = checkpoint->getCPTime();
    }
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
        mTimeLeft = std::max(0.0f, mTimeLeft - dt);
        updateGUI(dt);
    }
    if (mState == StateFinishing && before != StateFinishing)
    {
        destroyObjIndicator();
        if (mResult == ResultFailed)
            showInfo("CHALLENGE FAILED!");
        else if (mResult == ResultSuccess)
            createResults();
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
    if (!mWorld.get())
        return;
    if (mTimeLeft > 0.0f)
    {
        if (mState == StateRunning && mResult == ResultSuccess)
            finish(kSuccessFinishDelay);
        return;
    }
    mResult = ResultFailed;
    ChallengeCheckPoints::hideAll(mWorld.get());
    finish(kFailFinishDelay);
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
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !mObjIndicator || mTimeLeft <= 0.0f)
        return;
    const cActorCheckPoint* shown = ChallengeCheckPoints::firstShown(world);
    mObjIndicator->setNextPos(shown ? shown->getPosition() : vec3());
    mObjIndicator->update(world, dt, false);
}

std::string cComponentGMCheckPointHunt::getDescription()
{
    return "#FF7535Find#FFFFFF and reach #FF7535all checkpoints#FFFFFF in time! The green arrow will show "
           "the "
           "way.";
}
