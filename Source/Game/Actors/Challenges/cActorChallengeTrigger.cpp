/*
 * Tells the running challenge of a free-roam world when the player enters or leaves a box. Contact
 * gathered in mInsideThisFrame is compared in update with mInsideLastFrame, and a change raises
 * mEnter or mLeave and then calls activate or deactivate, which hand mCType to the mode. In a
 * world of another class, or with no challenge running, those two calls do nothing.
 */
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"

namespace
{
constexpr float kDefaultBoxSize = 10.0f;

cComponentGameMode* runningMode(Tovk::cGameWorld* world)
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(world);
    return freeRoam ? freeRoam->getRunningChallenge() : nullptr;
}

bool playing(Tovk::cGameWorld* world)
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(world);
    return freeRoam && freeRoam->getPlayState() == ePlayState::Running;
}
} // namespace

void cActorChallengeTrigger::registerClass()
{
    Tovk::cAttributes type;
    type.groupName = "Gamelogic";
    type.editorEnum("Basic", eChallengeTriggerType::Basic, "ActionCam", eChallengeTriggerType::ActionCam,
                    nullptr);
    Reflect::begin();
    Reflect::property("PortalID", &cActorChallengeTrigger::getPortalID, &cActorChallengeTrigger::setPortalID);
    Reflect::property("CType", &cActorChallengeTrigger::getCType, &cActorChallengeTrigger::setCType, false,
                      type);
}

cActorChallengeTrigger::cActorChallengeTrigger()
{
    mScaleMod = Tovk::vec3(kDefaultBoxSize, kDefaultBoxSize, kDefaultBoxSize);
}

void cActorChallengeTrigger::create(Tovk::cGameWorld* world)
{
    mSpotModelFilename = kSpotModel;
    cActorTrigger::create(world);
    createDebugRender();
}

void cActorChallengeTrigger::createDebugRender()
{
    if (!mWorld || !mWorld->showsEditorModels())
        return;
    // A repeated call replaces the old cube; deleting null the first time is harmless.
    delete mDebugRenderNode;
    mDebugRenderNode = new Tovk::cRenderNodeModel(mWorld->getRenderWorld(), kDebugModel, 0);
    // With the default mScaleMod of 10 and an mScale of 2, the cube is scaled by 20 on each axis.
    mDebugRenderNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y,
                                   mOrientation.z, mOrientation.w, mScale * mScaleMod.x, mScale * mScaleMod.y,
                                   mScale * mScaleMod.z);
}

void cActorChallengeTrigger::update(float)
{
    if (mEditorNode)
        mEditorNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);

    if (!mActive)
    {
        // Both flags are dropped, so a trigger switched on again with the car inside sees a fresh
        // entry.
        mInsideLastFrame = false;
        mInsideThisFrame = false;
        return;
    }
    if (mWorld && mWorld->isEditorMode())
        return;

    // Unlike a plain trigger, leaving counts only while playing too: a challenge that ends while the
    // car stands in its box is told nothing.
    const bool inside = mInsideThisFrame;
    const bool allowed = playing(mWorld);
    if (inside && !mInsideLastFrame && allowed)
    {
        mEnter.raise(mWorld);
        activate(0, nullptr);
    }
    else if (!inside && mInsideLastFrame && allowed)
    {
        mLeave.raise(mWorld);
        deactivate(0, nullptr);
    }
    if (inside && mOneHit)
        mActive = false;
    // Moves on in any play state, so a crossing outside Running is dropped, not raised late.
    mInsideLastFrame = inside;
    // Contact has to be recorded again before the next update, or that update takes the player as
    // gone.
    mInsideThisFrame = false;
}

void cActorChallengeTrigger::activate(int, const void*)
{
    if (cComponentGameMode* mode = runningMode(mWorld))
        mode->onTriggerEntered(mCType);
}

void cActorChallengeTrigger::deactivate(int, const void*)
{
    if (cComponentGameMode* mode = runningMode(mWorld))
        mode->onTriggerExit(mCType);
}
