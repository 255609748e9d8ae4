/*
 * Reuses the moving challenge object with its goal and arrow switched off, and adds a health bar
 * that create puts in the game's viewport outside editor mode.
 */
#include "Game/Actors/Challenges/cActorChallengeDefObject.h"

#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/object/cClassRegistration.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/World/cGameWorldApocalypse.h"

void cActorChallengeDefObject::registerClass()
{
    Reflect::begin();
}

cActorChallengeDefObject::cActorChallengeDefObject()
{
    // With this false, the inherited update never calls reachGoal.
    mArmed = false;
    mSpinnerEnabled = false;
    mTargetable = true;
    mSide = 1;
}

void cActorChallengeDefObject::create(Tovk::cGameWorld* world)
{
    cActorCHMovingObject::create(world);
    createHpSlider();
}

void cActorChallengeDefObject::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    // Calls past the direct base on purpose: its version would also test for a challenge trigger.
    cActorDestroyable::handleHit(info, other);
}

void cActorChallengeDefObject::createHpSlider()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game || game->isEditorMode())
        return;
    // The old bar is detached first, so a repeated call does not leave two in the viewport.
    if (mHpSlider)
        mHpSlider->removeFromParent();
    mHpSlider = nullptr;
    if (!game->getViewPort())
        return;
    auto* bar = new Tovk::cSlider(kHealthBarImage, Tovk::sGuiRectangle{0.0f, 16.0f, 128.0f, 16.0f},
                                  Tovk::sGuiRectangle{0.0f, 0.0f, 128.0f, 16.0f}, Tovk::eSliderType::Fill);
    game->getViewPort()->addChild(bar, kHealthBarZ);
    mHpSlider = bar;
    game->addToHpComponentUpdateList(this);
}
