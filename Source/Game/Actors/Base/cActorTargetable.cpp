/*
 * Shows a bobbing finger over an actor while it is marked as a target. update follows the mark,
 * creating or removing the sprite and advancing the bob, while updateHpSlider, run from the
 * world's health-bar list, turns the actor's position and the bob into a place on screen.
 */
#include "Game/Actors/Base/cActorTargetable.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/World/cGameWorldApocalypse.h"

namespace
{
constexpr const char* kFingerImage = "images/finger.png";
} // namespace

void cActorTargetable::registerClass()
{
    Reflect::begin();
}

cActorTargetable::~cActorTargetable()
{
    removeTargetSprite();
}

void cActorTargetable::update(float dt)
{
    cActorDestroyable::update(dt);
    if (!mTargeted)
    {
        removeTargetSprite();
        return;
    }
    if (!mFingerSprite)
        createTargetSprite();
    // Creation can fail, as in an editor world or without a viewport; it is then tried again every
    // frame while the mark lasts.
    if (!mFingerSprite)
        return;
    // A full sweep of 13 units at 20 per second takes 0.65 seconds. The direction turns only after
    // a limit is passed, so the bob may overshoot by one step.
    if (mFingerBobRising)
    {
        mFingerBob += kBobSpeed * dt;
        if (mFingerBob > kBobTop)
            mFingerBobRising = false;
    }
    else
    {
        mFingerBob -= kBobSpeed * dt;
        if (mFingerBob < kBobBottom)
            mFingerBobRising = true;
    }
}

void cActorTargetable::createTargetSprite()
{
    if (!mWorld || mWorld->isEditorMode())
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game || !game->getViewPort())
        return;
    removeTargetSprite();
    mFingerSprite = new Tovk::cSprite(kFingerImage);
    mFingerSprite->setScale(kFingerScale);
    game->getViewPort()->addChild(mFingerSprite, 0);
    // The world's health-bar list runs updateHpSlider each frame, which moves the finger.
    game->addToHpComponentUpdateList(this);
    mFingerBobRising = false;
    mFingerBob = kBobStart;
}

void cActorTargetable::updateHpSlider(float)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (!mFingerSprite || !game || !game->getCamera() || !gui)
        return;
    float sx = 0.0f;
    float sy = 0.0f;
    const bool inFront = game->getCamera()->project(mPosition.x, mPosition.y, mPosition.z, &sx, &sy);
    const Tovk::sGuiVec2 window = gui->getWindowSize();
    // With a height of 720, sy of 0.5 and a bob of 10, y is 10 - 20 + 360 = 350.
    mFingerSprite->setPosition(
        Tovk::sGuiVec2{kFingerOffsetX + window.x * sx, mFingerBob + kFingerOffsetY + window.y * sy});
    // A point behind the camera still gets a position, so the finger must be hidden there.
    mFingerSprite->setVisible(inFront);
}

void cActorTargetable::removeTargetSprite()
{
    if (mFingerSprite)
        mFingerSprite->removeFromParent();
    // Lets update, destroy and the destructor all call this repeatedly without harm.
    mFingerSprite = nullptr;
}

void cActorTargetable::destroy()
{
    cActorDestroyable::destroy();
    removeTargetSprite();
}
