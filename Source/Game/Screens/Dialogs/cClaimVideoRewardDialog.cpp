/*
 * Shows what a watched video earned and pays it out on a single press. The constructor builds the
 * frame, the picture and the button, and show() hangs the dialog on the root widget. The press
 * then grants, saves, tells the listeners and fades out, in that order. Flying gems live on a
 * layer of their own under the root, so their flight does not end when the dialog goes.
 */
#include "Game/Screens/Dialogs/cClaimVideoRewardDialog.h"

#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cGuiPlaySoundAction.h"
#include "Game/Screens/Dialogs/DialogFrame.h"

#include <cstdio>
#include <cstdlib>

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kFrameSize{440.0f, 400.0f};
constexpr float kFrameOpacity = 0.7f;
constexpr const char* kGemImage = "images/MainMenu_Header_Gem.png";
constexpr const char* kPowerupsImage = "images/Shop_Powerup_icons.png";
constexpr const char* kStopperImage = "images/Stopper.png";
constexpr const char* kBoostsImage = "images/MainMenu_Header_Boosts.png";
constexpr const char* kGemSound = "sounds/gempick.wav";
constexpr sGuiVec2 kPowerupTile{246.0f, 160.0f};
constexpr sGuiVec2 kBoostTile{215.0f, 68.0f};
constexpr float kFadeSeconds = 0.2f;
constexpr float kCloseDelay = 0.2f;
constexpr float kGemRise = 150.0f;
constexpr float kGemScatter = 70.0f;
constexpr int kTextSize = 100;

/// Uniform in [-radius, radius).
float scatter(float radius)
{
    // lrand48() yields 0 to 2^31 - 1 and the divisor is 2^31: with a radius of 70, a draw of 0
    // gives -70 and a draw of 2^30 gives 0.
    return -radius + 2.0f * radius * float(lrand48()) / 2147483648.0f;
}

void saveProgress()
{
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
}
} // namespace

cClaimVideoRewardDialog::cClaimVideoRewardDialog(eVideoAdReward::Enum type, int item, int amount)
    : cDockLayout(eDockLayout::FitCenter, {1500.0f, 1000.0f}, true), mRewardType(type), mItem(item),
      mAmount(amount)
{
    setEventHandlerNonManaged(tEventHandler(&WidgetEventHandler_ReturnTrue));
    // Must come before addRewardPicture(), which adds its widgets to mDialog.
    mDialog = AddDialogFrame(this, kFrameSize, kFrameOpacity, "REWARD");
    addRewardPicture();

    auto* claim = new cButtonNormal(cLocalizedString("CLAIM", FromFLOC));
    claim->setPosition({kFrameSize.x / 2.0f, 65.0f});
    claim->mOnPressed.addHandler(this, &cClaimVideoRewardDialog::onButtonPressed);
    mDialog->addChild(claim, 1, kTagClaim);
}

cClaimVideoRewardDialog::~cClaimVideoRewardDialog() = default;

void cClaimVideoRewardDialog::addRewardPicture()
{
    char buffer[kTextSize] = "";
    // Stays null for an unlisted kind, and then just the label is added.
    cWidget* picture = nullptr;
    switch (mRewardType)
    {
    case eVideoAdReward::Gems:
        picture = new cSprite(kGemImage);
        std::snprintf(buffer, sizeof(buffer), "+%d", mAmount);
        break;
    case eVideoAdReward::Powerup:
    {
        auto* sheet = new cAnimSprite(kPowerupsImage, kPowerupTile);
        // The item number is used directly as the tile index, and grant() casts the same number to
        // ePowerups. The order of the tiles and that enum have to agree.
        sheet->setTileIndexInt(mItem);
        picture = sheet;
        std::snprintf(buffer, sizeof(buffer), "+%d", mAmount);
        break;
    }
    case eVideoAdReward::Time:
        picture = new cSprite(kStopperImage);
        std::snprintf(buffer, sizeof(buffer), "-%s", FormatTimeClash(float(mAmount) * 60.0f, false).c_str());
        break;
    case eVideoAdReward::Booster:
    {
        auto* sheet = new cAnimSprite(kBoostsImage, kBoostTile);
        sheet->setTileIndexInt(mItem);
        picture = sheet;
        std::snprintf(buffer, sizeof(buffer), "+%s", FormatTimeClash(float(mAmount) * 60.0f, false).c_str());
        break;
    }
    default:
        // No caller gives another kind: the dialog shows nothing and CLAIM grants nothing.
        break;
    }
    if (picture)
    {
        picture->setPosition({kFrameSize.x / 2.0f, 240.0f});
        mDialog->addChild(picture, 0);
    }
    auto* label = new cLabel(cLocalizedString(buffer, FromFLOC), static_cast<cFont*>(nullptr));
    label->setPosition({kFrameSize.x / 2.0f, 155.0f});
    mDialog->addChild(label, 0);
}

void cClaimVideoRewardDialog::show()
{
    FadeInHier(this, 0.0f, kFadeSeconds, true, -1.0f);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kTopZOrder);
}

void cClaimVideoRewardDialog::flyGems()
{
    cGuiManager* gui = cGuiManager::mSingleton;
    cWidget* root = gui ? gui->getRootWidget() : nullptr;
    cWidget* claim = mDialog->getChildByTag(kTagClaim);
    cUserData* progress = cUserData::mSingleton;
    // The credits are made in the loop below, so a return here skips the gems as well as their
    // flight.
    if (!root || !claim || !progress)
        return;
    auto* layer = new cDockLayout(eDockLayout::FitCenter, {1500.0f, 1000.0f}, true);
    root->addChild(layer, kTopZOrder);
    const sGuiVec2 size = claim->getContentSize();
    // The button and the layer have different parents, so the button's centre goes through world
    // space to become a point of the layer.
    const sGuiVec2 centre =
        layer->convertToNodeSpace(claim->convertToWorldSpace({size.x / 2.0f, size.y / 2.0f}));
    const sGuiVec2 start{centre.x, centre.y + kGemRise};
    // Each pass flies and credits one gem. Three gems start at 0, 0.25 and 0.5 s and are credited
    // at 1.0, 1.25 and 1.5 s; an amount of zero or less does nothing.
    for (int i = 0; i < mAmount; ++i)
    {
        auto* gem = new cSprite(kGemImage);
        // The first gem starts exactly above the button, the others up to 70 units away on each
        // axis.
        gem->setPosition(i == 0 ? start
                                : sGuiVec2{start.x + scatter(kGemScatter), start.y + scatter(kGemScatter)});
        gem->setVisible(false);
        layer->addChild(gem, 1);
        const float at = float(i) * kGemInterval;
        AnimateInOutSprite(gem, at, 1.0f, 1.0f);
        gem->runAction(
            new cGuiSequence(new cGuiDelay(at), new cGuiPlaySoundAction(kGemSound, 1.0f, 1.0f), nullptr));
        // A delayed credit is in the saved balance already, so the gem survives the game being closed.
        progress->addCurrency(eCurrencyType::Gems, 1, at + kGemCreditDelay);
    }
    // The layer takes itself off the root after 3 s, and the gems on it go with it.
    layer->runAction(new cGuiSequence(new cGuiDelay(kGemLayerSeconds), new cGuiRemove(), nullptr));
}

void cClaimVideoRewardDialog::grant()
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    switch (mRewardType)
    {
    case eVideoAdReward::Gems:
        // Gems are credited inside flyGems(), one at a time, not here.
        flyGems();
        break;
    case eVideoAdReward::Powerup:
        progress->addPowerup(ePowerups::Enum(mItem), mAmount);
        break;
    case eVideoAdReward::Time:
        // Minutes to seconds: 30 takes 1800 off the timer.
        progress->decChestTimerPortion(mAmount * 60, 0.0f);
        break;
    case eVideoAdReward::Booster:
        progress->addPassiveItem(ePassiveItem::Enum(mItem), mAmount * 60);
        break;
    default:
        break;
    }
}

void cClaimVideoRewardDialog::onButtonPressed(cButton*)
{
    // The fade-out takes 0.4 s; a second press in that time must not grant the reward again.
    if (mClaimed)
        return;
    // Set before anything is granted, so a press that arrives while the steps below run is turned
    // away too.
    mClaimed = true;
    grant();
    // Saving after grant() puts the reward into the saved state.
    saveProgress();
    // Keeps the dialog alive if a listener drops the last reference to it. An instance that nobody
    // counts gets an empty holder, because releasing a counted one would delete it.
    const shared_ptr<cClaimVideoRewardDialog> hold(getUseCount() > 0 ? this : nullptr);
    mOnFinished.raiseNow(this);
    FadeOutHier(this, kCloseDelay, kFadeSeconds, true, true);
}
