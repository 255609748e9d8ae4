/*
 * Carries a challenge from countdown through running and finishing to done, with the HUD its modes
 * share. update drives it: it calls start when the countdown ends, checkEndGame while running, and
 * the world's finishGM when the finishing delay is over. A mode ends its run by setting mResult
 * and calling finish. announceOutcome is left to the derived update; on success it starts a second
 * delay, after which the results panel appears. The HUD dock holds the widgets and mElements keeps
 * weak references, so hideGUI can run more than once.
 */
#include "Game/Modes/cComponentGameMode.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/cGameWorldFreeRoamGui.h"

#include <cfloat>
#include <cstdio>

using namespace Tovk;

namespace
{

constexpr const char* kFontBig = "fonts/font_big.fnt";
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kHeaderImage = "images/Dialogue_header.png";
constexpr const char* kClaimImage = "images/Button_176.png";
constexpr const char* kResultsActionName = "CHALLENGE_COMPLETED";

constexpr sGuiColor3f kCountdownColour{255.0f / 255.0f, 166.0f / 255.0f, 84.0f / 255.0f};
constexpr sGuiColor3f kInfoColour{1.0f, 0.0f, 0.0f};
constexpr sGuiColor3f kBlack{0.0f, 0.0f, 0.0f};

// The reward font draws these codes as the gem and experience glyphs.
constexpr char kGemGlyph = '\x01';
constexpr char kXpGlyph = '\x02';

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;
constexpr eGuiEaseFunction::Enum kSlideEase = eGuiEaseFunction::InversePower;
constexpr float kSlideRate = 2.0f;

void playSound(eSoundTypes::Enum sound)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(sound, 1.0f);
}

} // namespace

void cComponentGameMode::registerClass()
{
    Reflect::begin();
}

cComponentGameMode::cComponentGameMode()
    : mNextObjectId(0), mCountdown(-1.0f), mFirstCompletion(0), mGuiShowDelay(0.0f), mResultsDelay(0.0f)
{
    mChallengeId = -1;
    mReward = 100;
}

cComponentGameMode::cComponentGameMode(cGameWorldFreeRoam* world, sChallengeData challenge)
    : mWorld(world), mChallengeId(challenge.mPortalId), mDifficulty(challenge.mDifficulty),
      mGameMode(challenge.mGameMode)
{
    // Experience goes before gems, and one of the two is paid, not both: 250 XP with 5 gems gives
    // 250 XP, while 0 XP with 5 gems gives the gems.
    mRewardInGems = !(challenge.mXpReward > 0);
    mReward = mRewardInGems ? challenge.mGemReward : challenge.mXpReward;
}

// The arrow is a raw pointer owned by this object, and destroy() leaves it alone, so it is freed
// here.
cComponentGameMode::~cComponentGameMode()
{
    if (mObjIndicator)
    {
        mObjIndicator->destroy();
        delete mObjIndicator;
        mObjIndicator = nullptr;
    }
}

// ---- life cycle ----------------------------------------------------------------------------------

void cComponentGameMode::destroy()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    hideGUI();
    if (cActorVehicle* vehicle = world->getPlayerVehicle(0))
    {
        // A car still held by the countdown has to be let go; once enabledControl has run, it is
        // already free.
        if (!mControlsEnabled)
            vehicle->setStopped(false);
        vehicle->setWeaponEnabled(true);
    }
}

void cComponentGameMode::setup()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    mFinishingDelay = 0.0f;
    if (cActorVehicle* vehicle = world->getPlayerVehicle(0))
    {
        vehicle->setStopped(true);
        vehicle->setWeaponEnabled(false);
    }
    rotateCar();
}

void cComponentGameMode::update(float dt)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    if (mState == StateCountdown)
    {
        mCountdown -= dt;
        // Nothing is shown while more than kCountdownSeconds are left. The cast drops the
        // fraction, so 1.9 shows 1, and 0.7 gives 0, which show321GO prints as GO. The car may
        // therefore move during the last second, while the weapons wait for start().
        if (mCountdown < kCountdownSeconds)
        {
            if (mCountdown <= 0.0f)
                start();
            else
            {
                const int shown = static_cast<int>(mCountdown);
                show321GO(shown);
                if (shown < 1 && !mControlsEnabled)
                    enabledControl();
            }
        }
        if (mObjIndicator)
            updateObjIndicator(dt);
    }
    else if (mState == StateFinishing)
    {
        mFinishingDelay -= dt;
        if (mFinishingDelay <= 0.0f)
        {
            // The state is final before finishGM runs, so whoever asks the mode during that call
            // gets StateDone.
            mState = StateDone;
            // A success is already in the progress; only a loss counts as a failed attempt.
            if (mResult != ResultSuccess)
                failed();
            world->finishGM();
        }
        else if (mResultsDelay > 0.0f)
        {
            // Counted while some finishing delay is left. If that delay ends first, the mode is
            // done and createResultsGUI is not called.
            mResultsDelay -= dt;
            if (mResultsDelay <= 0.0f)
            {
                createResultsGUI();
                mResultsDelay = 0.0f;
            }
        }
    }
    // A separate test, not an else: when start() has just run above, the first end check happens
    // in the same update.
    if (mState == StateRunning)
    {
        checkEndGame(dt);
        if (mObjIndicator)
            updateObjIndicator(dt);
        if (mGuiShowDelay > 0.0f)
        {
            mGuiShowDelay -= dt;
            if (mGuiShowDelay <= 0.0f)
                setIngameGUIVis(true, false);
        }
    }
    // Copied last, so a derived update that reads mLastState before calling this one gets the
    // state the previous frame ended with.
    mLastState = mState;
    mLastResult = mResult;
}

void cComponentGameMode::start()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    mCountdown = 0.0f;
    mState = StateRunning;
    if (cActorVehicle* vehicle = world->getPlayerVehicle(0))
        vehicle->setWeaponEnabled(true);
    destroy321GO();
}

void cComponentGameMode::finish(float delay)
{
    if (!mWorld.get())
        return;
    mFinishingDelay = delay;
    mState = StateFinishing;
    // A delay of exactly 0 means a loss, whatever was set before: finish(0) after ResultSuccess
    // turns into ResultFailed, completed() is skipped, and the next update ends the mode. A mode
    // that wins has to pass a delay above 0.
    if (delay == 0.0f)
        mResult = ResultFailed;
    hideGUI();
    // Read here and not later, so a mode has to set mResult before it calls finish.
    if (mResult == ResultSuccess)
        completed();
}

void cComponentGameMode::gameOver(float delay)
{
    if (!mWorld.get())
        return;
    mResult = ResultFailed;
    finish(delay);
}

// Not called by the base's update; a derived update calls it on the frame that enters
// StateFinishing. A second call would add another info label or restart the results delay. A
// result that is neither failure nor success shows nothing.
void cComponentGameMode::announceOutcome()
{
    if (mResult == ResultFailed)
        showInfo(kFailedText);
    else if (mResult == ResultSuccess)
        createResults();
}

void cComponentGameMode::completed()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    world->updateGMPortalReward(mChallengeId);
    world->finishGMSuccess();
}

void cComponentGameMode::failed()
{
    if (!mWorld.get())
        return;
    if (cUserData* progress = cUserData::mSingleton)
        progress->challengeFailed(progress->getCurrentMap(), mChallengeId);
}

void cComponentGameMode::enabledControl()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    if (cActorVehicle* vehicle = world->getPlayerVehicle(0))
        vehicle->setStopped(false);
    // Keeps update from coming back here on each remaining frame of the countdown, and tells
    // destroy that the car is already free.
    mControlsEnabled = true;
}

void cComponentGameMode::handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll)
{
    if (cGameWorldFreeRoam* world = mWorld.get())
        world->handleZombieDied(zombie, runOver, noRagdoll, true);
}

std::string cComponentGameMode::getDescription()
{
    return "PLEASE WRITE DESCRIPTION!";
}

bool cComponentGameMode::isPlayableMode(int mode)
{
    // The range test leans on the order of the enum, from Survival to RingJump; NoMode is ruled
    // out by itself in case it lies between them.
    return mode >= eMapGameMode::Survival && mode <= eMapGameMode::RingJump && mode != eMapGameMode::NoMode;
}

bool cComponentGameMode::isCountingDown(const cGameWorldFreeRoam* world)
{
    const cComponentGameMode* mode = world ? world->getRunningChallenge() : nullptr;
    return mode && mode->getState() == StateCountdown;
}

int cComponentGameMode::getNextObjectID()
{
    return mNextObjectId++;
}

void cComponentGameMode::rotateCar()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cActorVehicle* vehicle = world->getPlayerVehicle(0);
    if (!vehicle)
        return;
    // The first CarPos point is used and the search ends there; without one the car stays where it
    // is.
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
    {
        auto* point = dyn_cast<cActorSpecialPoint>(entry.get());
        if (!point || point->getType() != eSpecialPointType::CarPos)
            continue;
        vec3 position = point->getPosition();
        // The point marks the ground place and the vehicle's own height is added: y 2 with a spawn
        // height of 0.5 puts the car at 2.5.
        if (const cVehicleData* data = vehicle->getVehicleData())
            position.y += data->mSpawnHeight;
        vehicle->setMatrix(position, point->getOrientation());
        // The car has just jumped to a new place, so the chase camera is reset along with it.
        if (cCarCamera2* camera = world->getChaseCamera())
            camera->cameraToBasePos();
        return;
    }
}

// ---- countdown -----------------------------------------------------------------------------------

void cComponentGameMode::show321GO(int value)
{
    cWidget* dock = hudDock();
    if (!dock)
        return;
    // This method runs on every shown countdown frame, so the sound is tied to a change of value;
    // otherwise it would start again each frame.
    if (value != mShown321Value)
    {
        mShown321Value = value;
        playSound(value < 1 ? eSoundTypes::CountdownGo : eSoundTypes::Countdown);
    }
    char text[16];
    if (value < 1)
        std::snprintf(text, sizeof(text), "GO");
    else
        std::snprintf(text, sizeof(text), "%d", value);
    // The label is made on the first call and reused after that, or each frame would stack another
    // one on the dock.
    if (cLabel* label = mCountdownLabel.get())
    {
        label->setText(cLocalizedString(text));
        return;
    }
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(dock);
    auto* label = new cLabel(cLocalizedString(text), kBigFont);
    label->setPosition({750.0f, 0.5f * (edges.bottom + edges.top)});
    label->setColor(kCountdownColour);
    dock->addChild(label, 1);
    mCountdownLabel = label;
}

void cComponentGameMode::destroy321GO()
{
    if (cLabel* label = mCountdownLabel.get())
        label->removeFromParent();
    mCountdownLabel = nullptr;
}

// ---- HUD elements --------------------------------------------------------------------------------

cWidget* cComponentGameMode::hudDock() const
{
    cGameWorldFreeRoam* world = mWorld.get();
    return world ? world->getHudDock() : nullptr;
}

cWidget* cComponentGameMode::getGUIElement(int kind) const
{
    return kind >= 0 && kind < kElementCount ? mElements[kind].get() : nullptr;
}

void cComponentGameMode::setElement(int kind, cWidget* widget)
{
    if (kind < 0 || kind >= kElementCount)
        return;
    // A mode that makes an element twice replaces the first one.
    if (cWidget* old = mElements[kind].get(); old && old != widget)
        old->removeFromParent();
    mElements[kind] = widget;
}

void cComponentGameMode::createGUIElement(int kind, const cLocalizedString& text)
{
    cWidget* dock = hudDock();
    if (!dock)
        return;
    // The text lines hang from the top edge and the warning is measured from the bottom: with
    // edges at 480 and 0 the y values are 375, 340 and 250.
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(dock);
    switch (kind)
    {
    case ElementText0:
        createGUIElement(kind, text, {750.0f, edges.top - 105.0f});
        return;
    case ElementText1:
        createGUIElement(kind, text, {750.0f, edges.top - 140.0f});
        return;
    case ElementWarning:
        createGUIElement(kind, text, {dock->getContentSize().x * 0.5f, edges.bottom + 250.0f});
        return;
    default:
        return;
    }
}

void cComponentGameMode::createGUIElement(int kind, const cLocalizedString& text, sGuiVec2 position)
{
    cWidget* dock = hudDock();
    if (!dock)
        return;
    cMultiLabel* label = nullptr;
    switch (kind)
    {
    case ElementText0:
    case ElementText1:
        label = new cMultiLabel(text, 500.0f, kBigFont);
        label->setScale(0.5f);
        label->setAnchorPoint({0.5f, 0.0f});
        break;
    case ElementWarning:
        label = new cMultiLabel(text, 700.0f, kFontBig);
        label->setAnchorPoint({0.5f, 1.0f});
        // Starts hidden; updateGUI blinks it while mWarningTime is above zero.
        label->setVisible(false);
        break;
    default:
        if (kind >= 0 && kind < 4)
            mElementCreated[kind] = true;
        return;
    }
    label->setPosition(position);
    dock->addChild(label, 1);
    setElement(kind, label);
    mElementCreated[kind] = true;
}

void cComponentGameMode::createGUIElement(int kind, const char* image, sGuiVec2 position)
{
    if (kind != ElementPicture)
        return;
    cWidget* dock = hudDock();
    if (!dock)
        return;
    auto* sprite = new cSprite(image);
    sprite->setScale(0.5f);
    sprite->setAnchorPoint({0.5f, 0.0f});
    sprite->setPosition(position);
    dock->addChild(sprite, 1);
    setElement(kind, sprite);
    mElementCreated[kind] = true;
}

void cComponentGameMode::updateGUIElement(int kind, const cLocalizedString& text)
{
    if (!mWorld.get() || (kind != ElementText0 && kind != ElementText1))
        return;
    // After hideGUI the slot is null and nothing is written, so a mode may go on sending text once
    // it is finishing.
    if (auto* label = dyn_cast<cMultiLabel>(mElements[kind].get()))
        label->setText(text);
}

void cComponentGameMode::updateGUI(float dt)
{
    if (!mWorld.get())
        return;
    cWidget* warning = mElements[ElementWarning].get();
    if (!warning)
        return;
    if (mWarningTime <= 0.0f)
    {
        warning->setVisible(false);
        return;
    }
    mBlinkAccumulator += dt;
    if (mBlinkAccumulator >= kWarningBlinkSeconds)
    {
        // Subtracting keeps the overshoot, so the blinking does not drift: with an interval of
        // 0.25, 0.24 plus a frame of 0.03 leaves 0.02 for the next round. One call flips the
        // warning once at most, even after a long frame.
        mBlinkAccumulator -= kWarningBlinkSeconds;
        warning->setVisible(!warning->getVisible());
    }
}

void cComponentGameMode::hideGUI()
{
    if (!mWorld.get())
        return;
    // The slots are cleared as well as the widgets removed, so a second call from destroy after
    // finish finds nothing to do. The panel from createResultsGUI is in no slot and stays up.
    for (weak_ptr<cWidget>& element : mElements)
    {
        if (cWidget* widget = element.get())
            widget->removeFromParent();
        element = nullptr;
    }
    destroy321GO();
}

void cComponentGameMode::setIngameGUIVis(bool visible, bool all)
{
    if (!mWorld.get())
        return;
    // Hiding passes all as true and takes each widget in the list; showing passes false and brings
    // back those marked in mElementCreated. ElementResults is not in the list, so it is left
    // alone.
    for (int kind : {ElementText0, ElementText1, ElementPicture, ElementWarning})
        if (cWidget* widget = mElements[kind].get(); widget && (all || mElementCreated[kind]))
            widget->setVisible(visible);
}

void cComponentGameMode::hideIngameGUI()
{
    setIngameGUIVis(false, true);
}

void cComponentGameMode::showIngameGUI(float delay)
{
    // Any other delay is counted down by update, and just while the mode is running.
    if (delay == 0.0f)
        setIngameGUIVis(true, false);
    else
        mGuiShowDelay = delay;
}

void cComponentGameMode::showInfo(const char* text)
{
    cWidget* dock = hudDock();
    if (!dock)
        return;
    char line[256];
    std::snprintf(line, sizeof(line), "%s", text ? text : "");
    auto* label = new cLabel(cLocalizedString(line), kBigFont);
    label->setPosition({750.0f, FreeRoamGui::edges(dock).bottom + 250.0f});
    label->setColor(kInfoColour);
    dock->addChild(label, 1);
    // The label stands for 1.5 seconds, fades for 1 and removes itself, 2.5 seconds in all. It is
    // in no element slot, so hideGUI does not cut the message short.
    label->runAction(new cGuiSequence(new cGuiDelay(1.5f),
                                      GuiLinearTo(1.0f, cWidget::getPropertyOpacity(), 0.0f, kLinear, 0.0f),
                                      new cGuiRemove(), nullptr));
}

// ---- objective arrow -----------------------------------------------------------------------------

void cComponentGameMode::createObjIndicator()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    // An arrow left from an earlier call would leak once the pointer is overwritten.
    destroyObjIndicator();
    mObjIndicator = new cComponent3dArrow();
    mObjIndicator->create(world, kArrowModel);
}

void cComponentGameMode::destroyObjIndicator()
{
    if (!mObjIndicator)
        return;
    mObjIndicator->destroy();
    delete mObjIndicator;
    // update and the destructor test this pointer, so it has to be null once the arrow is deleted.
    mObjIndicator = nullptr;
}

// ---- results -------------------------------------------------------------------------------------

void cComponentGameMode::createResults()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    world->removeChallengeProgressPanel();
    world->setResultsPopupReward(mRewardInGems ? 1 : 0, mReward);
    world->bulletTimeStart(kResultsBulletTime);
    // Starts the wait that update counts down before it calls createResultsGUI. The finishing
    // delay has to be longer, or the mode is done before the panel appears.
    mResultsDelay = kResultsDelay;
}

std::string cComponentGameMode::rewardText() const
{
    char text[64];
    if (mRewardInGems)
        std::snprintf(text, sizeof(text), "Reward %c%d ", kGemGlyph, mReward);
    else
        std::snprintf(text, sizeof(text), "Reward %c%d", kXpGlyph, mReward);
    return text;
}

void cComponentGameMode::createResultsGUI()
{
    cGameWorldFreeRoam* world = mWorld.get();
    cWidget* dock = hudDock();
    if (!world || !dock)
        return;
    playSound(eSoundTypes::ChallengeCompleted);
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(dock);
    const sGuiVec2 centre = FreeRoamGui::centre(dock);

    cGuiManager* gui = cGuiManager::mSingleton;
    auto* cover = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    cover->setColor(kBlack);
    cover->setOpacity(0.5f);
    cover->setScale(1000.0f);
    cover->setPosition({160.0f, 240.0f});
    // The layers on the dock are 0 for the cover, 10 for the dialog, 11 for the header and 20 for
    // the reward, so the cover darkens what lies below without dimming the panel.
    dock->addChild(cover, 0, kTagResultsCover);

    const sGuiVec2 dialogSize{480.0f, 250.0f};
    auto* dialog = new cSprite9Patch(kDialogImage, dialogSize);
    dialog->setOpacity(0.7f);
    dialog->setActive(true);
    dialog->setEventHandlerNonManaged(cWidget::tEventHandler(&WidgetEventHandler_ReturnTrue));
    // The dialog starts 200 units below the bottom edge and the header 200 above the top one; both
    // take half a second to meet around the centre.
    const sGuiVec2 dialogFrom{750.0f, edges.bottom - 200.0f};
    dialog->setPosition(dialogFrom);
    dock->addChild(dialog, 10, kTagResultsDialog);
    dialog->runAction(kResultsActionName, GuiLinearFromTo(0.5f, cWidget::getPropertyPosition(), dialogFrom,
                                                          centre, kSlideEase, kSlideRate));
    // The panel outlives the mode: the world's CLAIM handler pays the reward and takes it down.

    auto* header = new cSprite(kHeaderImage);
    const sGuiVec2 headerFrom{750.0f, edges.top + 200.0f};
    header->setPosition(headerFrom);
    dock->addChild(header, 11, kTagResultsHeader);
    header->runAction(kResultsActionName,
                      GuiLinearFromTo(0.5f, cWidget::getPropertyPosition(), headerFrom,
                                      sGuiVec2{centre.x, centre.y + 150.0f}, kSlideEase, kSlideRate));
    auto* title = new cLabel(cLocalizedString("CHALLENGE COMPLETED!"), kBigFont);
    title->setScale(0.65f);
    title->setPosition(header->getContentSize() * 0.5f);
    header->addChild(title, 100);

    // The label is a child of the dock, not of the dialog, so it does not slide. It stays
    // invisible for the half second the dialog needs to arrive, then fades in over 1 second at its
    // final place.
    auto* reward = new cLabel(cLocalizedString(rewardText().c_str()), static_cast<const char*>(nullptr));
    reward->setAnchorPoint({0.5f, 0.5f});
    reward->setPosition({centre.x, centre.y + 23.0f});
    reward->setOpacity(0.0f);
    dock->addChild(reward, 20, kTagRewardLabel);
    reward->runAction(new cGuiSequence(
        new cGuiDelay(0.5f), GuiLinearTo(1.0f, cWidget::getPropertyOpacity(), 1.0f, kLinear, 0.0f), nullptr));

    auto* claim = new cButtonNormal(kClaimImage, cLocalizedString("CLAIM"));
    // These are the dialog's own coordinates, so the button slides along with it; x is 480 * 0.5 =
    // 240.
    claim->setPosition({dialogSize.x * 0.5f, 60.0f});
    claim->mOnPressed.addHandler(world, &cGameWorldFreeRoam::onButtonPressed);
    dialog->addChild(claim, 1, kTagClaimButton);
}

void cComponentGameMode::destroyResults()
{
    if (cWidget* results = mElements[ElementResults].get())
        results->removeFromParent();
    mElements[ElementResults] = nullptr;
}

void cComponentGameMode::sendResultsScore(int score)
{
    cUserData* progress = cUserData::mSingleton;
    if (!mWorld.get() || !progress)
        return;
    const int map = progress->getCurrentMap();
    // The old best has to be read before setChallengeResults stores the new score, or a first win
    // could look like a repeat. A best of 0 is taken as not completed yet, and a best of 40 gives
    // 0 here.
    mFirstCompletion = progress->getChallengeBestScore(map, mChallengeId) == 0 ? 1 : 0;
    progress->setChallengeResults(map, mChallengeId, 0.0f, score, false);
}

void cComponentGameMode::sendResultsTime(float time)
{
    cUserData* progress = cUserData::mSingleton;
    if (!mWorld.get() || !progress)
        return;
    const int map = progress->getCurrentMap();
    const float best = progress->getChallengeBestTime(map, mChallengeId);
    // Both 0 and FLT_MAX stand for no time so far, so either makes this a first completion; a
    // stored 42.5 does not. As with the score, the best is read before the new time is written.
    mFirstCompletion = (best == 0.0f || best == FLT_MAX) ? 1 : 0;
    progress->setChallengeResults(map, mChallengeId, time, 0, false);
}
