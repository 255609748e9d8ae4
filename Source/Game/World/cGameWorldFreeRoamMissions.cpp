/*
 * Handles the free-roam buttons, the end of a running challenge on restart or exit, and the
 * mission slots shown at the top left. Mission data lives in the mission manager; refreshMissions
 * mirrors it into per-slot widgets and hands a completed slot to closeCompletedMission, which pays
 * the reward and empties the slot. An emptied slot stays free until missionSpot fills it, and a
 * later refresh then builds new widgets for it. Notices for all of this go through
 * showFloatingText.
 */
#include "Game/World/cGameWorldFreeRoam.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Modes/cComponentGMTowerDefense.h"
#include "Game/World/cGameWorldFreeRoamGui.h"

#include <algorithm>
#include <cstdio>

using namespace Tovk;

namespace
{

constexpr const char* kMissionBackground = "images/mission_bg.png";
constexpr const char* kMissionSound = "sounds/missionprogress.wav";
constexpr const char* kBigFont = "fonts/font_big.fnt";
constexpr int kTagNothing = 211;

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;

struct sRewardWord
{
    int kind;
    const char* word;
};
constexpr sRewardWord kRewardWords[] = {
    {eMissionReward::Experience, "XP"},
    {eMissionReward::Gems, "GEM"},
    {eMissionReward::Powerup, "POWERUP"},
    {eMissionReward::Chest, "CHEST"},
};

// A kind without a row gives an empty word rather than null, which keeps the %s in rewardText
// valid.
const char* rewardWord(int kind)
{
    for (const sRewardWord& row : kRewardWords)
        if (row.kind == kind)
            return row.word;
    return "";
}

// One round fades to 0.2 and back to 1 in 0.4 s, so ten rounds last 4 s and leave the widget fully
// opaque. The caller hands the returned action to a sequence or a widget.
cGuiFiniteTimeAction* blinkTenTimes()
{
    return new cGuiRepeat(
        10, new cGuiSequence(GuiLinearTo(0.2f, cWidget::getPropertyOpacity(), 0.2f, kLinear, 0.0f),
                             GuiLinearTo(0.2f, cWidget::getPropertyOpacity(), 1.0f, kLinear, 0.0f), nullptr));
}

std::string rewardText(int amount, int kind)
{
    char text[64];
    std::snprintf(text, sizeof(text), "REWARD %d %s", amount, rewardWord(kind));
    return text;
}

} // namespace

// ---- buttons and flow ----------------------------------------------------------------------------

void cGameWorldFreeRoam::onButtonPressed(cButton* button)
{
    if (!button)
        return;
    cWidget* root = guiRoot();
    switch (button->getTag())
    {
    case kTagResultsPopupButton:
    {
        // The reward flies out of the amount label when there is one, otherwise out of the root's
        // centre. The place has to be read here, while the label is still attached to the popup.
        sGuiVec2 from = FreeRoamGui::centre(root);
        cWidget* amount = root ? root->getChildByTagRec(kTagResultsPopupAmount) : nullptr;
        if (amount && root)
            from = root->convertToNodeSpace(amount->convertToWorldSpaceAR({0.0f, 0.0f}));
        button->removeFromParent();
        bulletTimeEnd();
        bulletTimeStart(1.0f);
        if (mResultsPopupIsGems)
            gemPickAnim2D(from, mResultsPopupAmount);
        else
            xpAnim2D(from, mResultsPopupAmount);
        if (root)
        {
            root->removeChildByTag(kTagResultsPopup);
            root->removeChildByTag(kTagResultsPopupSprite1);
            root->removeChildByTag(kTagResultsPopupSprite2);
        }
        if (amount)
            amount->removeFromParent();
        setResultsPopupReward(0, 0);
        refreshPowerupIndicator();
        return;
    }
    case kTagNothing:
        return;
    case kTagAdWatchButton:
    {
        cApplication* application = cApplication::mSingleton;
        // The game is paused before the ad is requested. The offer panel goes away in either case,
        // so a press without an available ad simply ends the offer.
        if (application && application->isRewardedVideoAdAvailable())
        {
            pauseGame(false);
            application->showRewardedVideoAd(mAdOfferReward[0], mAdOfferReward[1], mAdOfferReward[2]);
        }
        if (mAdOfferPanel)
            mAdOfferPanel->removeFromParent();
        mAdOfferPanel = nullptr;
        return;
    }
    case kTagAdCloseButton:
        // Only the offer's time is cleared here; the panel itself is left attached.
        mAdOfferTime = 0.0f;
        return;
    default:
        cGameWorldApocalypse::onButtonPressed(button);
        return;
    }
}

void cGameWorldFreeRoam::restart()
{
    // A challenge that is still starting is stopped first. After that, a running one is finished,
    // and only without one is the player rescued, so a restart inside a challenge never does both.
    stopChallengeStart();
    if (mRunningChallenge)
        finishGM();
    else
        rescue();
    resumeGame();
}

void cGameWorldFreeRoam::handleExit()
{
    // The mode is finished before the base class handles the exit, while the world it runs in is
    // still in place.
    if (mRunningChallenge)
        finishGM();
    cGameWorldApocalypse::handleExit();
}

void cGameWorldFreeRoam::setCamPos(vec3& eye, vec3& target)
{
    // During a DEFENSE challenge that is not finishing the camera looks along the turret's aim.
    auto* defense = dynamic_cast<cComponentGMTowerDefense*>(mRunningChallenge);
    // The cast gives null both without a challenge and for other modes, so both fall through to
    // the base camera.
    if (defense && defense->getState() != cComponentGameMode::StateFinishing)
    {
        defense->setCampos(eye, target);
        return;
    }
    cGameWorldApocalypse::setCamPos(eye, target);
}

// ---- missions ------------------------------------------------------------------------------------

void cGameWorldFreeRoam::refreshMissions()
{
    cMissionManager* missions = cMissionManager::mSingleton;
    cWidget* root = guiRoot();
    if (!missions || !root)
        return;
    // Widgets are made once per slot and reused on later calls; only the text, the position and
    // the pulse are brought up to date. An empty slot is skipped.
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);
    for (int i = 0; i < cMissionManager::kSlotCount; ++i)
    {
        cMission* mission = missions->getMission(i);
        if (!mission)
            continue;
        const float row = static_cast<float>(i);
        // The change flag is consumed here and kept as a pulse, so one change causes one bounce
        // however often the refresh runs.
        if (mission->mChanged)
        {
            mMissionPulse[i] = true;
            mission->mChanged = false;
        }
        if (!mMissionBackgrounds[i])
        {
            auto* background = new cAnimSprite(kMissionBackground, {192.0f, 36.0f});
            background->setTileIndexInt(i);
            background->setAnchorPoint({0.0f, 0.5f});
            background->setPosition({edges.left + 5.0f, edges.top - 20.0f - 35.0f * row});
            root->addChild(background, 1);
            mMissionBackgrounds[i] = background;
        }
        if (!mMissionLabels[i])
        {
            auto* label = new cLabel(cLocalizedString(""), static_cast<const char*>(nullptr));
            label->setPosition({edges.left + 40.0f, edges.top - 20.0f - 36.0f * row});
            // The label starts transparent. For an active mission the blinking, which begins after
            // half a second, brings it to full opacity.
            label->setOpacity(0.0f);
            root->addChild(label, 1);
            if (mission->mActive)
                label->runAction(new cGuiSequence(new cGuiDelay(0.5f), blinkTenTimes(), nullptr));
            mMissionLabels[i] = label;
        }
        cLabel* label = mMissionLabels[i];
        // Progress may overshoot the goal: goal 10 with progress 12 gives 0 left, not -2.
        const int left = std::max(mission->mGoal - mission->mProgress, 0);
        label->setLocalizedText(cMissionManager::getMissionText(mission->mType, left).c_str());
        // Half the text width is added because the position is the label's middle. A text 120 wide
        // is placed 100 from the edge and so starts at 40, and it has to be placed again whenever
        // the text changes.
        label->setPosition({edges.left + 40.0f + label->getContentSize().x * 0.5f, label->getPosition().y});
        if (mMissionPulse[i])
        {
            AnimateBounceScale(label, 1.2f);
            mMissionPulse[i] = false;
            // With nothing left to do the progress sound is skipped.
            if (left >= 1)
                if (cAudioEngine* audio = cAudioEngine::mSingleton)
                    if (cSoundSource* sound = audio->playSound2D(kMissionSound, 0))
                        sound->setVolume(0.3f);
        }
        if (mission->mCompleted)
            closeCompletedMission(i, *mission);
    }
}

void cGameWorldFreeRoam::closeCompletedMission(int slot, const cMission& mission)
{
    cMissionManager* missions = cMissionManager::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    // The old widgets are left to remove themselves: the label blinks for 4 s and the background
    // waits the same 4 s. Clearing the pointers right away lets a new mission in this slot get its
    // own widgets meanwhile.
    if (mMissionLabels[slot])
        mMissionLabels[slot]->runAction(new cGuiSequence(blinkTenTimes(), new cGuiRemove(), nullptr));
    if (mMissionBackgrounds[slot])
        mMissionBackgrounds[slot]->runAction(
            new cGuiSequence(new cGuiDelay(4.0f), new cGuiRemove(), nullptr));
    mMissionLabels[slot] = nullptr;
    mMissionBackgrounds[slot] = nullptr;
    // The reward is copied before closeMission, because the reference points at the mission of the
    // very slot being closed.
    const int kind = mission.mRewardKind;
    const int amount = mission.mRewardCount;
    if (missions)
        missions->closeMission(slot);
    // Makes the label of the slot's next mission bounce when it first appears.
    mMissionPulse[slot] = true;
    showFloatingText("MISSION COMPLETE", kBigFont, 150.0f);
    showFloatingText(rewardText(amount, kind).c_str(), nullptr, 185.0f);
    if (!progress)
        return;
    switch (kind)
    {
    case eMissionReward::Experience:
        progress->addCurrency(eCurrencyType::Experience, amount, 0.0f);
        break;
    case eMissionReward::Gems:
        progress->addCurrency(eCurrencyType::Gems, amount, 0.0f);
        break;
    case eMissionReward::Chest:
        progress->addChest(sChestSlot::Normal, 0.0f);
        break;
    default:
        break;
    }
}

bool cGameWorldFreeRoam::missionSpot(cActorMissionSpot*)
{
    cMissionManager* missions = cMissionManager::mSingleton;
    if (!missions)
        return false;
    // The first empty slot wins. True means a mission was handed out; with every slot taken the
    // player gets a notice and the result is false.
    for (int i = 0; i < cMissionManager::kSlotCount; ++i)
    {
        if (missions->getMission(i))
            continue;
        missions->renewMission(i);
        const cMission* mission = missions->getMission(i);
        showFloatingText("NEW MISSION", kBigFont, 150.0f);
        if (mission)
            showFloatingText(rewardText(mission->mRewardCount, mission->mRewardKind).c_str(), nullptr,
                             185.0f);
        return true;
    }
    showFloatingText("NO MORE SLOTS", kBigFont, 150.0f);
    return false;
}

void cGameWorldFreeRoam::showFloatingText(const char* text, const char* font, float belowTop)
{
    cWidget* root = guiRoot();
    if (!root)
        return;
    auto* label = new cLabel(cLocalizedString(text), font);
    // Callers choose belowTop so that two notices stack, with the headline at 150 and the reward
    // at 185. Each stays for 2 s, fades for 1 s and then removes itself, so nobody has to keep the
    // pointer.
    label->setPosition({750.0f, FreeRoamGui::edges(root).top - belowTop});
    root->addChild(label, 1);
    label->runAction(new cGuiSequence(new cGuiDelay(2.0f),
                                      GuiLinearTo(1.0f, cWidget::getPropertyOpacity(), 0.0f, kLinear, 0.0f),
                                      new cGuiRemove(), nullptr));
}
