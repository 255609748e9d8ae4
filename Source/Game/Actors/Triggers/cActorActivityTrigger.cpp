/*
 * Counts down mRemaining while the player is inside an active trigger and the game is running, and
 * drives the label, the events, the sound and the saved completion from that one value. The
 * presence flags come from the base trigger. Completion can be stored in the player's data for the
 * map; create looks it up there and sets mCompleted, and the first update then removes the
 * trigger. The ground mark is placed apart from this, whenever the position or height offset
 * changes, and blinks from its own clock.
 */
#include "Game/Actors/Triggers/cActorActivityTrigger.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"
#include "Game/World/ePlayState.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by MarkType, so the order must match eActivityMark and the editor's list in
// registerClass.
constexpr const char* kMarkModels[] = {
    "models/gameobjects/cross_searching.r3d",
    "models/gameobjects/cross_activate.r3d",
    "models/gameobjects/cross_reload.r3d",
};
constexpr const char* kFinishedSound = "sounds/activity.wav";
constexpr float kLabelBounce = 1.2f;
constexpr float kLabelBounceSeconds = 1.2f; ///< The bounce's six steps of 0.2 s.

// setMarkType stores its number unchecked, so an unknown one falls back to the searching mark
// here.
const char* markModel(int type)
{
    return type >= 0 && type < 3 ? kMarkModels[type] : kMarkModels[eActivityMark::Search];
}

// Cuts off the fraction: 1.9 s left of 4 s is 52.5 and gives 52. The total must not be zero;
// update calls this only with time remaining, which implies a delay above zero.
int percentDone(float remaining, float total)
{
    return static_cast<int>((1.0f - remaining / total) * 100.0f);
}
} // namespace

void cActorActivityTrigger::registerClass()
{
    Tovk::cAttributes marker;
    marker.groupName = "Marker";
    Tovk::cAttributes markType = marker;
    markType.editorEnum("Search", 0, "Activate", 1, "Reload", 2, nullptr);
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::property("StayTimerEventDelay", &cActorActivityTrigger::getStayTimerEventDelay,
                      &cActorActivityTrigger::setStayTimerEventDelay);
    Reflect::property("ProgressEventPercent", &cActorActivityTrigger::getProgressEventPercent,
                      &cActorActivityTrigger::setProgressEventPercent);
    Reflect::property("ActivityName", &cActorActivityTrigger::getActivityName,
                      &cActorActivityTrigger::setActivityName);
    Reflect::property("GroundMarkHeightOffset", &cActorActivityTrigger::getGroundMarkHeightOffset,
                      &cActorActivityTrigger::setGroundMarkHeightOffset, false, marker);
    Reflect::property("MarkType", &cActorActivityTrigger::getMarkType, &cActorActivityTrigger::setMarkType,
                      false, markType);
    Reflect::property("PortalID", &cActorActivityTrigger::getPortalID, &cActorActivityTrigger::setPortalID);
    Reflect::property("OperateOnce", &cActorActivityTrigger::getOperateOnce,
                      &cActorActivityTrigger::setOperateOnce);
    Reflect::event<&cActorActivityTrigger::mStayTimerFinished>("StayTimerFinished", event);
    Reflect::event<&cActorActivityTrigger::mProgress>("Progress", event);
}

cActorActivityTrigger::cActorActivityTrigger() = default;

cActorActivityTrigger::~cActorActivityTrigger()
{
    delete mGroundMarkNode;
}

void cActorActivityTrigger::setStayTimerEventDelay(float seconds)
{
    mStayTimerEventDelay = seconds;
    mRemaining = seconds;
}

void cActorActivityTrigger::setGroundMarkHeightOffset(float offset)
{
    mGroundMarkHeightOffset = offset;
    updateGroundMarkTransform();
}

void cActorActivityTrigger::setMarkType(int type)
{
    mMarkType = type;
}

void cActorActivityTrigger::setPosition(const Tovk::vec3& position)
{
    cActorTrigger::setPosition(position);
    updateGroundMarkTransform();
}

void cActorActivityTrigger::create(Tovk::cGameWorld* world)
{
    cActorTrigger::create(world);
    if (world)
    {
        mGroundMarkNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), markModel(mMarkType), 0);
        // A private material layered over the mark's own, so that only this mark blinks.
        mGroundMarkMaterial = Tovk::cRenderResMaterial("", 0);
        mGroundMarkMaterial.loadDefault();
        mGroundMarkMaterial.setUniform("localTime", 0.0f, 1.0f, 0.0f, 0.0f, true);
        mGroundMarkNode->setMaterial(mGroundMarkMaterial);
    }
    updateGroundMarkTransform();

    cGameWorldApocalypse* game = gameplayWorld(world);
    // A game played from the editor ignores the saved completions, so the trigger is there on each
    // run. Elsewhere the lookup does not depend on OperateOnce; that flag only decides whether a
    // completion is written.
    const bool fromEditor = game && game->isPlayedFromEditor();
    cUserData* user = cUserData::mSingleton;
    if (world && !world->isEditorMode() && !fromEditor && user &&
        user->isActorInSet(user->getCurrentMap(), mUID))
        mCompleted = true;
}

void cActorActivityTrigger::updateGroundMarkTransform()
{
    if (!mGroundMarkNode)
        return;
    float ground = 0.0f;
    // Only a height-map world in play supplies a ground height. Otherwise the mark lies at the
    // offset above zero; the actor's own y is not used.
    if (mWorld && !mWorld->isEditorMode())
        if (auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld))
            ground = hmap->getGroundHeight(mPosition.x, mPosition.z);
    mGroundMarkNode->setTransform(mPosition.x, ground + mGroundMarkHeightOffset, mPosition.z, 0.0f, 0.0f,
                                  0.0f, 1.0f, 1.0f, 1.0f);
}

void cActorActivityTrigger::update(float dt)
{
    if (mCompleted)
    {
        deleteMe();
        return;
    }
    if (mActive && mWorld && !mWorld->isEditorMode())
    {
        cGameWorldApocalypse* game = gameplayWorld(mWorld);
        if (!game || game->getPlayState() != ePlayState::Running)
        {
            if (mInsideLastFrame)
                hideActivityUI(false);
            return;
        }
        // The test for time remaining also keeps a finished or deactivated trigger from finishing
        // again on a later update.
        if (mInsideThisFrame && mRemaining > 0.0f)
        {
            const int before = percentDone(mRemaining, mStayTimerEventDelay);
            mRemaining -= dt;
            const int after = percentDone(mRemaining, mStayTimerEventDelay);
            // Raised only on the step that crosses the mark. With a 4 s delay and 50 percent,
            // going from 2.1 s to 1.9 s left moves from 47 to 52 and raises it; the next step
            // starts at 52 and does not. A setting of 0 never raises it, since the count already
            // starts there.
            if (before < mProgressEventPercent && mProgressEventPercent <= after)
                mProgress.raise(mWorld);
            showActivityUI(mActivityName.c_str(), 1.0f - mRemaining / mStayTimerEventDelay);
            if (mRemaining <= 0.0f)
            {
                hideActivityUI(false);
                mStayTimerFinished.raise(mWorld);
                if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
                    audio->playSound2D(kFinishedSound, 0);
                cUserData* user = cUserData::mSingleton;
                if (mOperateOnce && user)
                    user->addActorToSet(user->getCurrentMap(), mUID);
                // A trigger that stays gets its full time back at once, so a player who remains
                // inside begins the next round without leaving.
                if (mRemoveWhenFinished)
                    mWorld->releaseActor(this);
                else
                    mRemaining = mStayTimerEventDelay;
            }
        }
        else if (!mInsideThisFrame && mInsideLastFrame)
        {
            // The time stays, so the progress resumes when the player comes back.
            hideActivityUI(false);
        }
    }

    // The clock wraps every second and is cut to two steps: 0.3 gives 0 and 0.7 gives 0.5, so each
    // state of the mark lasts half a second.
    mBlinkClock += dt;
    mBlinkClock -= std::floor(mBlinkClock);
    if (mGroundMarkMaterial.getHandle())
        mGroundMarkMaterial.setUniform("localTime", std::floor(2.0f * mBlinkClock) * 0.5f, 1.0f, 0.0f, 0.0f,
                                       true);

    // Comes last, so the presence flags tested above are those from before this base update.
    cActorTrigger::update(dt);
}

void cActorActivityTrigger::showActivityUI(const char* name, float fraction)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    Tovk::cDockLayout* layer = game ? game->getHudDock() : nullptr;
    if (!layer)
        return;
    // One label is made on first use and kept; hiding only makes it invisible, so each call has to
    // show it again.
    if (!mActivityLabel)
    {
        mActivityLabel = new Tovk::cLabel(Tovk::cLocalizedString(""), static_cast<Tovk::cFont*>(nullptr));
        layer->addChild(mActivityLabel, 1);
    }
    mActivityLabel->setOpacity(1.0f);
    mActivityLabel->setPosition(Tovk::sGuiVec2{layer->mSafeAreaMax.x * 0.5f, layer->mSafeAreaMax.y * 0.5f});
    mActivityLabel->setVisible(true);
    // The last step can overshoot: 0.1 s past a 4 s delay is 102 percent, shown as 100.
    const int percent = std::clamp(static_cast<int>(fraction * 100.0f), 0, 100);
    mActivityLabel->setText(Tovk::LocalizedStringPrintf("%s %d%%", name ? name : "", percent));
}

void cActorActivityTrigger::hideActivityUI(bool)
{
    if (!mActivityLabel)
        return;
    AnimateBounceScale(mActivityLabel, kLabelBounce);
    // The delay lets the bounce play out before the label vanishes, so it has to follow any change
    // in the bounce's length.
    mActivityLabel->runAction(new Tovk::cGuiSequence(new Tovk::cGuiDelay(kLabelBounceSeconds),
                                                     Tovk::GuiSet(Tovk::cWidget::getPropertyVisible(), false),
                                                     nullptr));
}

void cActorActivityTrigger::deleteMe()
{
    // Cleared first, so another update before the actor is gone does not ask for its removal
    // again.
    mCompleted = false;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->destroyActor(this);
    else if (mWorld)
        mWorld->releaseActor(this);
}

void cActorActivityTrigger::reset()
{
    cActorTrigger::reset();
    mRemaining = mStayTimerEventDelay;
}

void cActorActivityTrigger::activate(const char*)
{
    mActive = true;
    mRemaining = mStayTimerEventDelay;
}

void cActorActivityTrigger::deactivate(const char*)
{
    mActive = false;
    mRemaining = 0.0f;
}

void cActorActivityTrigger::destroy()
{
    cActorTrigger::destroy();
    delete mGroundMarkNode;
    mGroundMarkNode = nullptr;
    // The layer holds the label, so it is detached here and not deleted.
    if (mActivityLabel)
        mActivityLabel->removeFromParent();
    mActivityLabel = nullptr;
}
