/*
 * Runs a challenge that is won by driving into a goal trigger; nothing here makes the player fail.
 * setup scans the challenge's actors once through initCPs and keeps plain positions, which the
 * beacon and the guide arrow then use from frame to frame. onTriggerEntered decides the outcome as
 * soon as it is called, and update notices the changed state, takes the arrow down and announces
 * the result. completed reports the score before the base does its own part.
 */
#include "Game/Modes/cComponentGMJump.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Game/Actors/Challenges/cActorChallengeMesh.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/cGameWorldFreeRoam.h"

using namespace Tovk;

void cComponentGMJump::registerClass()
{
    Reflect::begin();
}

cComponentGMJump::cComponentGMJump(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge)
{
}

cComponentGMJump::cComponentGMJump() = default;

cComponentGMJump::~cComponentGMJump() = default;

void cComponentGMJump::destroy()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::destroy();
    destroyObjIndicator();
    // The node was made for this world's render world, so it is dropped here while the world still
    // exists instead of being left to the destructor.
    mBeaconNode.reset();
}

void cComponentGMJump::setup()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::setup();
    // A fallback that has to come before initCPs: a challenge without a CameraPos point films the
    // jump from where the player stood at setup.
    mActionCameraPosition = world->getPlayerPos();
    initCPs();
    createObjIndicator();
    cRenderResModel model(kArrowModel, 0);
    model.loadWithGeometry();
    mBeaconNode = std::make_unique<cRenderNodeModel>(world->getRenderWorld(), model);
}

void cComponentGMJump::initCPs()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    // Later actors overwrite earlier ones, so of two rings or two camera points the last in the
    // list is kept.
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
    {
        cActor* actor = entry.get();
        if (auto* point = dyn_cast<cActorSpecialPoint>(actor))
        {
            if (point->getType() == eSpecialPointType::CameraPos)
                mActionCameraPosition = point->getPosition();
        }
        else if (auto* trigger = dyn_cast<cActorChallengeTrigger>(actor))
        {
            mTriggerPosition = trigger->getPosition();
        }
        else if (auto* ring = dyn_cast<cActorChallengeMesh>(actor))
        {
            mRingPosition = ring->getPosition();
            // Measured from the ring's position with the full height of its box: a ring 6 units
            // tall puts the beacon 6 + 4 = 10 units above that position.
            mBeaconHeight = ring->getLocalBoundingBoxSize().y + kBeaconAboveRing;
        }
    }
}

void cComponentGMJump::update(float dt)
{
    if (!mWorld.get())
        return;
    const int before = mLastState; // as the previous frame ended: finish may come between frames
    cComponentGameMode::update(dt);
    if (mState == StateRunning)
    {
        cComponentGameMode::updateGUI(dt);
        // Scaled by dt so that the speed does not depend on the frame rate; a full turn takes
        // about 4.2 s.
        mBeaconAngle += dt * kBeaconSpin;
        if (mBeaconNode)
            mBeaconNode->setTransform(mRingPosition.x, mRingPosition.y + mBeaconHeight, mRingPosition.z,
                                      kBeaconTilt, mBeaconAngle, 0.0f, 1.0f, 1.0f, 1.0f);
    }
    // True on the first update that finds the state changed to finishing, so the outcome is
    // announced once.
    if (mState == StateFinishing && before != StateFinishing)
    {
        destroyObjIndicator();
        announceOutcome();
    }
}

void cComponentGMJump::onTriggerEntered(int kind)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    if (kind == eChallengeTriggerType::Basic)
    {
        // Once the jump has counted, flying through the ring again pays nothing more.
        if (mState != StateRunning)
            return;
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound2D(static_cast<eSoundTypes::Enum>(kGoalSound), 1.0f);
        // Set before finish, so that whatever finish starts already finds the success.
        mResult = ResultSuccess;
        finish(kSuccessFinishDelay);
    }
    else if (kind == eChallengeTriggerType::ActionCam)
    {
        world->activateActionCam(mActionCameraPosition, kActionCameraSeconds);
    }
}

void cComponentGMJump::completed()
{
    if (!mWorld.get())
        return;
    sendResultsScore(1);
    cComponentGameMode::completed();
}

void cComponentGMJump::updateObjIndicator(float dt)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !mObjIndicator)
        return;
    // Read once at setup, so the arrow would not follow a trigger that moved later.
    mObjIndicator->setNextPos(mTriggerPosition);
    mObjIndicator->update(world, dt, false);
}

std::string cComponentGMJump::getDescription()
{
    return "#FF7535Jump through the ring#FFFFFF with your car! The green arrow will show the way.";
}
