/*
 * Builds the main menu panel in one go, then keeps it current by polling. The constructor creates
 * the buttons and badges, attaches the panel to the GUI root and schedules update(), which reads
 * the application and user data singletons and writes what it finds into child widgets. Widgets
 * are looked up by tag instead of being kept in members, so the tags tie the building code to the
 * updating code. Button presses meet in one handler that switches on the tag and mostly forwards
 * to the dock, which is null once the panel has been removed.
 */
#include "Game/Screens/cMainMenuWindow.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiEase.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/WidgetPlacement.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/shell/JniWrappers.h"
#include "Core/state/StateManager.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/BaseScreens.h"
#include "Game/Screens/cMessageBox.h"
#include "Game/Services/cSocialGaming.h"
#include "Game/States/cGSBase.h"
#include "Game/World/IPanelDock.h"

#include <algorithm>

using namespace Tovk;

namespace
{
// In tag order: slot 0 gets kTagPlay (2) and slot 4 gets kTagShop (6). Reordering the pictures
// without the tags would give a button the wrong action.
constexpr const char* kButtonImages[] = {
    "images/MainMenu_Play.png",    "images/MainMenu_OpenChest.png", "images/MainMenu_Garage.png",
    "images/MainMenu_Weapons.png", "images/MainMenu_Shop.png",
};
constexpr const char* kBadgeImage = "images/badge.png";
constexpr const char* kFlareImage = "images/flare.png";
constexpr const char* kNewsImage = "images/MainMenu_News.png";
constexpr const char* kOurGamesImage = "images/MainMenu_OurGames.png";
constexpr const char* kNumbersFont = "fonts/numbers.fnt";
constexpr const char* kChestState = "openbox";
constexpr const char* kGaragePanel = "garage";
constexpr const char* kWeaponsPanel = "weapons";
constexpr const char* kShopPanel = "shop_gems";
constexpr const char* kClaimActionName = "CHEST CLAIM";
constexpr int kControllerBack = 2;

// Horizontal centre of the middle button, in the panel's 1500 x 1000 design space. With the
// spacing below, the five centres fall at 254, 502, 750, 998 and 1246.
constexpr float kRowCentre = 750.0f;
constexpr float kRowSpacing = 248.0f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseHigh = 1.03f;
constexpr float kPulseLow = 0.98f;
constexpr float kPulseEase = 2.0f;
constexpr float kFlareScale = 1.4285715f; ///< The flare's picture is drawn at 0.7 of the button.
// Comes to 2 radians a second, so a full turn takes a little over three seconds.
constexpr float kFlareTurn = 0.2f;        ///< Radians per tenth of a second.
constexpr float kFlareTurnSeconds = 0.1f;
constexpr float kNewsPopSeconds = 0.2f;
constexpr float kNewsPopScale = 1.5f;
constexpr float kNewsPopEase = 2.0f;

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

cGuiFiniteTimeAction* scaleTo(float seconds, float scale, eGuiEaseFunction::Enum ease, float parameter)
{
    return GuiLinearTo(seconds, cWidget::getPropertyScale(), scale, ease, parameter);
}

/// The slow breathing of a button that wants a press.
cGuiAction* pulse()
{
    // One breath lasts 0.6 s: up to 1.03, then down to 0.98. It never rests at 1, so whoever stops
    // the action has to restore the scale. The nullptr ends the sequence's argument list.
    return new cGuiRepeatForever(new cGuiSequence(
        scaleTo(kPulseSeconds, kPulseHigh, eGuiEaseFunction::InOutPower, kPulseEase),
        scaleTo(kPulseSeconds, kPulseLow, eGuiEaseFunction::InOutPower, kPulseEase), nullptr));
}

/// A turning flare behind the button, centred on it.
cSprite* addFlare(cWidget* button, long long tag)
{
    // The scale is 1 / 0.7, which makes up for the smaller drawing. The z order of -1 puts the
    // flare behind the button's own picture, and the relative rotation repeats without a jump
    // because each step starts from the angle that the last one reached.
    auto* flare = new cSprite(kFlareImage);
    flare->setPosition({button->getContentSize().x / 2.0f, button->getContentSize().y / 2.0f});
    flare->setScale(kFlareScale);
    flare->runAction(new cGuiRepeatForever(GuiLinearBy(kFlareTurnSeconds, cWidget::getPropertyRotation(),
                                                       kFlareTurn, eGuiEaseFunction::Linear, 0.0f)));
    button->addChild(flare, -1, tag);
    return flare;
}

/// A badge picture at a point of the parent with a count label at its centre.
cSprite* addBadge(cWidget* parent, const sGuiVec2& position, long long badgeTag, long long countTag,
                  const cLocalizedString& count)
{
    // The label is a child of the badge and is placed in the badge's own coordinates, so it
    // follows when the badge is moved or scaled. The caller gets the badge back to set its first
    // visibility.
    auto* badge = new cSprite(kBadgeImage);
    badge->setPosition(position);
    parent->addChild(badge, 1, badgeTag);
    auto* label = new cLabel(count, kNumbersFont);
    label->setPosition({badge->getContentSize().x / 2.0f, badge->getContentSize().y / 2.0f});
    badge->addChild(label, 1, countTag);
    return badge;
}

StateManager* stateManager()
{
    // Null while there is no engine; callers have to test the result.
    cGameEngine* engine = cGameEngine::mSingleton;
    return engine ? &engine->getStateManager() : nullptr;
}
} // namespace

IPanel* cMainMenuWindow::makePanel(IPanelDock& dock)
{
    // The raw pointer is not the only link to the panel: the constructor has already put it under
    // the GUI root by the time this returns.
    return new cMainMenuWindow(&dock);
}

// The order matters. The bottom row and the news button must exist before the more-games button is
// placed under the latter, and the panel is attached before the welcome box and the reward dialog
// are asked for, so that they open over a finished menu. Without an engine no updates run, and
// without a GUI root the panel stays unattached.
cMainMenuWindow::cMainMenuWindow(IPanelDock* dock)
    : cDockLayout(eDockLayout::FitCenter, {1500.0f, 1000.0f}, true), mDock(dock)
{
    createBottomRow();
    createNewsButtons(GetTopPanelSize());
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getMainQueue().schedule(this, &cMainMenuWindow::update, kUpdateSeconds, false);
    if (cWidget* news = getChildByTag(kTagNews))
    {
        auto* more = new cButtonNormal(kOurGamesImage, text(""));
        more->setAnchorPoint({0.0f, 1.0f});
        // Hangs 40 units below the news button's lower edge; the top-left anchor keeps both left
        // edges in line.
        const sGuiVec2 below = AtBottom(news);
        more->setPosition({below.x, below.y - 40.0f});
        more->mOnPressed.addHandler(this, &cMainMenuWindow::onButtonPressed);
        addChild(more, 0, kTagOurGames);
    }

    FadeInHier(this, 0.1f, 0.2f, true, -1.0f);
    setEventHandler(this, &cMainMenuWindow::eventHandler);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kPanelZ);
    showWelcome();
    if (cApplication* app = cApplication::mSingleton)
        app->showClaimVideoAdRewardDialog();
}

cMainMenuWindow::~cMainMenuWindow() = default;

void cMainMenuWindow::createBottomRow()
{
    // The buttons are anchored at their bottom centre, so this is the height of their lower edges,
    // 3 units above the safe area's limit.
    const float bottom = mSafeAreaMin.y + 3.0f;
    for (int slot = 0; slot < 5; ++slot)
    {
        auto* button = new cButtonNormal(kButtonImages[slot], text(""));
        button->setAnchorPoint({0.5f, 0.0f});
        button->setPosition({kRowCentre + float(slot - 2) * kRowSpacing, bottom});
        button->mOnPressed.addHandler(this, &cMainMenuWindow::onButtonPressed);
        addChild(button, 2, kTagPlay + slot);
    }
    const cUserData* progress = cUserData::mSingleton;
    // The lookups from here on rely on the loop above: pulsePlay(), addGarageBadge() and
    // addChestWidgets() use the button they are given without a null test.
    if (progress && progress->isNewFreeroamMap(kFirstFreeRoamMap))
        pulsePlay(getChildByTag(kTagPlay));
    addGarageBadge(getChildByTag(kTagGarage));
    addChestWidgets(getChildByTag(kTagOpenChest));
}

void cMainMenuWindow::pulsePlay(cWidget* play)
{
    // Runs for as long as the panel lives. Nothing looks this flare up again, hence the tag of -1,
    // unlike the claim flare, which has to be removable.
    play->runAction(pulse());
    addFlare(play, -1);
}

void cMainMenuWindow::addGarageBadge(cWidget* garage)
{
    const cGameData* data = cGameData::mSingleton;
    const cUserData* progress = cUserData::mSingleton;
    if (!data || !progress)
        return;
    // Counts vehicles that can be raised right now: not yet at the top level, and with a higher
    // level already available. With 5 levels (0 to 4), a vehicle at 2 with 3 available counts,
    // while one at 4 does not.
    int upgradable = 0;
    for (int i = 0; i < data->getNumPlayerVehicles(); ++i)
    {
        const cVehicleData* vehicle = data->getVehicleByIndex(i);
        if (!vehicle)
            continue;
        const int level = progress->getVehicleLevel(vehicle->mId);
        if (level < vehicle->getLevelCount() - 1 &&
            progress->getVehicleLastAvailableLevel(vehicle->mId) > level)
            ++upgradable;
    }
    // No badge is created for a count of zero. The count is taken once, while the panel is built;
    // update() does not refresh it, so the badge and its label need no tags of their own.
    if (upgradable < 1)
        return;
    const sGuiVec2 size = garage->getContentSize();
    addBadge(garage, {size.x - 30.0f, size.y - 40.0f}, -1, -1, LocalizedStringPrintf("%d", upgradable));
}

void cMainMenuWindow::addChestWidgets(cWidget* openChest)
{
    const cUserData* progress = cUserData::mSingleton;
    const int held = progress ? progress->getChestCount(false) : 0;
    const sGuiVec2 size = openChest->getContentSize();
    // Created even when no chest is held, and merely hidden, because updateHeldChests() only
    // shows, hides and relabels a badge that it can find by tag.
    cSprite* badge = addBadge(openChest, {size.x - 50.0f, size.y - 10.0f}, kTagChestBadge, kTagChestCount,
                              LocalizedStringPrintf("%d", held));
    badge->setVisible(held >= 1);

    // Starts empty; updateChestCountdown() fills in the time or the claim text.
    auto* countdown = new cLabel(text(""), static_cast<cFont*>(nullptr));
    countdown->setPosition({size.x / 2.0f, 20.0f});
    openChest->addChild(countdown, 1, kTagChestCountdown);
}

void cMainMenuWindow::createNewsButtons(float topBarHeight)
{
    auto* news = new cButtonNormal(kNewsImage, text(""));
    news->setAnchorPoint({0.0f, 1.0f});
    // Anchored at its top left corner, so the offsets place the upper edge 50 units below the top
    // bar and the left edge 5 units inside the safe area.
    news->setPosition({mSafeAreaMin.x + 5.0f, mSafeAreaMax.y - topBarHeight - 20.0f - 30.0f});
    // The focus cursor passes the corner buttons by.
    news->setStateEnabled(eWidgetFlags::Focusable, false);
    news->mOnPressed.addHandler(this, &cMainMenuWindow::onButtonPressed);
    addChild(news, 0, kTagNews);
    // Hidden and blank until updateNewsBadge() sees a count other than zero.
    cSprite* badge = addBadge(news, {103.0f, 136.0f}, kTagNewsBadge, kTagNewsCount, text(""));
    badge->setVisible(false);
}

void cMainMenuWindow::showWelcome()
{
    cUserData* progress = cUserData::mSingleton;
    // Without user data there is nowhere to record the flag, so the box is left out rather than
    // shown on each visit.
    if (!progress || (progress->getTutorialFlags() & kWelcomeShownFlag))
        return;
    auto* box =
        new cMessageBox(text("WELCOME"),
                        text("WELCOME TO #05FF32DUSKTRAIL RUN!#FFFFFF HIT #05FF32PLAY#FFFFFF TO START "
                             "ROAMING THE LANDSCAPE AND OVERCOME ITS CHALLENGES!"),
                        eMessageBoxType::Centered, 0.0f, true);
    // The box has a close button, so show() adds no "OK" button. The flag is set as soon as the
    // box is up, not when it is closed, and the OR keeps the other tutorial bits.
    box->show();
    progress->setTutorialFlags(progress->getTutorialFlags() | kWelcomeShownFlag);
}

void cMainMenuWindow::onButtonPressed(cButton* button)
{
    const long long tag = button ? button->getTag() : -1;
    // A missing button becomes -1 and stops here too. Tags inside the range that have no case,
    // such as those of badges, end in the default branch.
    if (tag < kTagPlay || tag > kTagNews)
        return;
    switch (tag)
    {
    case kTagPlay:
        if (mDock)
            mDock->play();
        break;
    case kTagOpenChest:
    {
        cUserData* progress = cUserData::mSingleton;
        const int opening = progress ? progress->getChestOpeningSlot() : -1;
        StateManager* states = stateManager();
        // A chest leaves its slot only for a chest-opening state that exists, so that none is lost
        // while that screen is missing; a claim that fails (an empty slot) opens nothing either.
        const bool canOpen = states && states->getStateClass(kChestState);
        // The order of the tests matters. A slot of 0 or more implies that progress is not null,
        // and claimChestSlot() comes last because it changes the player's data: it may run only
        // when the state can be pushed and the timer has run out. If a test fails, the chest
        // dialog is opened instead, provided there is a dock and the hook is set.
        if (canOpen && opening >= 0 && progress->getChestTimer(opening) <= 0 &&
            progress->claimChestSlot(opening))
            states->pushState(kChestState, "");
        else if (mDock && cGSBase::msScreens.openChestDialog)
            cGSBase::msScreens.openChestDialog(*mDock);
        break;
    }
    case kTagGarage:
        if (mDock && !isMissingBaseScreen(mDock, kGaragePanel))
            mDock->changePanel(kGaragePanel);
        break;
    case kTagWeapons:
        if (mDock && !isMissingBaseScreen(mDock, kWeaponsPanel))
            mDock->changePanel(kWeaponsPanel);
        break;
    case kTagShop:
        if (mDock && !isMissingBaseScreen(mDock, kShopPanel))
            mDock->changePanel(kShopPanel);
        break;
    case kTagAchievements:
        if (cSocialGaming* social = cSocialGaming::mSingleton)
            social->showDashboard(eSGScreen::Achievements);
        break;
    case kTagOurGames:
        if (cApplication* app = cApplication::mSingleton)
            app->showOurGames();
        break;
    case kTagNews:
        if (cApplication* app = cApplication::mSingleton)
            app->showNews();
        break;
    default:
        break;
    }
}

void cMainMenuWindow::update(float)
{
    updateNewsBadge();
    updateChestCountdown();
    updateHeldChests();
}

void cMainMenuWindow::updateNewsBadge()
{
    const cApplication* app = cApplication::mSingleton;
    const int count = app ? app->getNewsBadge() : 0;
    cWidget* news = getChildByTag(kTagNews);
    cWidget* badge = news ? news->getChildByTag(kTagNewsBadge) : nullptr;
    if (badge)
    {
        // Visibility follows the true count, while the label stops at 9: with 12 unseen items it
        // reads 9.
        badge->setVisible(count != 0);
        if (auto* label = badge->getChildByTag<cLabel>(kTagNewsCount))
            label->setText(LocalizedStringPrintf("%d", std::min(count, kMaxBadgeCount)));
        // Pops only when the number grows. The raw count is compared, so going from 9 to 12 pops
        // although the label stays the same. As the stored count starts at 0, unseen news also
        // pops on a new panel's first update.
        if (count > mLastNewsCount)
        {
            // Grows from nothing to 1.5 and settles at 1, 0.2 s each way.
            badge->setScale(0.0f);
            badge->runAction(new cGuiSequence(
                new cGuiEaseInOut(kNewsPopEase,
                                  scaleTo(kNewsPopSeconds, kNewsPopScale, eGuiEaseFunction::Linear, 0.0f)),
                new cGuiEaseInOut(kNewsPopEase,
                                  scaleTo(kNewsPopSeconds, 1.0f, eGuiEaseFunction::Linear, 0.0f)),
                nullptr));
        }
    }
    // Stored even when the badge was not found, and also when the count falls, so that a later
    // rise from the lower number pops again.
    mLastNewsCount = count;
}

void cMainMenuWindow::updateChestCountdown()
{
    cWidget* openChest = getChildByTag(kTagOpenChest);
    auto* label = openChest ? openChest->getChildByTag<cLabel>(kTagChestCountdown) : nullptr;
    if (!label)
        return;
    const cUserData* progress = cUserData::mSingleton;
    const int opening = progress ? progress->getChestOpeningSlot() : -1;
    // A missing user record gives a slot of -1, so the first test also guards the pointer used in
    // the second and in the code below.
    if (opening < 0 || progress->getChestContent(opening) < 0)
    {
        label->setText(text(""));
        // Reached on every update while no chest is being opened, so it has to be harmless when no
        // pulse is running.
        stopClaimPulse(openChest);
        return;
    }
    const int seconds = progress->getChestTimer(opening);
    if (seconds > 0)
    {
        label->setText(LocalizedStringPrintf("%s", FormatTimeClash(float(seconds), true).c_str()));
        return;
    }
    label->setText(text("CLAIM!"));
    label->setPosition({118.0f, 150.0f});
    // The claim state is seen again ten times a second; without this test each update would add
    // another pulse and another flare.
    if (!openChest->getActionByTag(kActionChestClaim))
        startClaimPulse(openChest);
}

void cMainMenuWindow::startClaimPulse(cWidget* openChest)
{
    // The tag is what updateChestCountdown() tests and stopClaimPulse() stops by, so the action
    // must carry it before the next update.
    cGuiAction* action = openChest->runAction(kClaimActionName, pulse());
    action->setTag(kActionChestClaim);
    addFlare(openChest, kTagClaimFlare);
}

void cMainMenuWindow::stopClaimPulse(cWidget* openChest)
{
    openChest->stopActionByTag(kActionChestClaim);
    // The pulse can be stopped at any point between 0.98 and 1.03, so the size is put back by
    // hand. As this runs on every idle update, another scale set on the button would not last.
    openChest->setScale(1.0f);
    openChest->removeChildByTag(kTagClaimFlare);
}

void cMainMenuWindow::updateHeldChests()
{
    cWidget* openChest = getChildByTag(kTagOpenChest);
    cWidget* badge = openChest ? openChest->getChildByTag(kTagChestBadge) : nullptr;
    const cUserData* progress = cUserData::mSingleton;
    if (!badge || !progress)
        return;
    const int held = progress->getChestCount(false);
    // Hidden again once the last chest is taken, so the badge never counts chests that are gone.
    badge->setVisible(held >= 1);
    // The text is left alone at zero, since the badge is hidden then. Unlike the news count, this
    // one is not capped at 9.
    if (held >= 1)
        if (auto* label = badge->getChildByTag<cLabel>(kTagChestCount))
            label->setText(LocalizedStringPrintf("%d", held));
}

bool cMainMenuWindow::eventHandler(cWidget*, sGuiEvent& event)
{
    // The two event types keep their code in different places: the key is integer 0, the
    // controller button integer 1.
    const bool backKey = event.type == eGuiEventType::KeyDown && event.getInt(0) == eGuiKey::Back;
    const bool backButton =
        event.type == eGuiEventType::ControllerButtonDown && event.getInt(1) == kControllerBack;
    if (!backKey && !backButton)
        return false;
    // Returning true afterwards marks the event as handled; everything else is passed on with
    // false.
    openQuitDialog();
    return true;
}

void cMainMenuWindow::openQuitDialog()
{
    auto* box = new cMessageBox(text("EXIT"), text("\nDO YOU REALLY WANT TO QUIT?"),
                                eMessageBoxType::Centered, 50.0f, false);
    // Ties the controller's back button to "NO", so pressing the button that opened the dialog
    // again declines instead of quitting.
    if (cButtonNormal* no = box->addButton(kExitNo, text("NO")))
        no->setShortcut(eGuiKey::None, kControllerBack);
    box->addButton(kExitYes, text("YES"));
    box->mOnFinished.addHandler(this, &cMainMenuWindow::onExitDialogFinished);
    box->show();
}

void cMainMenuWindow::onExitDialogFinished(cMessageBox* box)
{
    // Only an explicit "YES" (2) goes on; "NO" (0) ends here, and the box fades away by itself.
    if (!box || box->mResult != kExitYes)
        return;
    // Has to come before the termination call, which is meant to end the process and leaves no
    // later chance for the application's background handling.
    if (cApplication* app = cApplication::mSingleton)
        app->applicationDidEnterBackground();
    shell::terminateProcessJNI();
}

void cMainMenuWindow::onRemove()
{
    // Drops from z 50 to 6, so a panel opened at the usual height covers this one while it fades.
    // Clearing the dock also turns the play, garage, weapons and shop buttons into no-ops during
    // those 0.3 s.
    if (cWidget* parent = getParent())
        parent->reorderChild(this, kFadedZ);
    // The host may go while the panel fades out, as a drive's world does under its garage.
    mDock = nullptr;
    FadeOutHier(this, 0.0f, kFadeOutSeconds, true, true);
}

bool cMainMenuWindow::eventGpHandler(cWidget* widget, sGuiEvent& event)
{
    if (widget && event.type == eGuiEventType::TouchBegin)
    {
        // Floats 1 and 2 hold the touch point, which is moved into the widget's own space so that
        // it can be compared with 0 and the content size. A touch exactly on the edge counts as
        // inside.
        const sGuiVec2 point = widget->convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
        const sGuiVec2 size = widget->getContentSize();
        if (point.x < 0.0f || point.y < 0.0f || point.x > size.x || point.y > size.y)
            closeGPSettings();
    }
    return true;
}

void cMainMenuWindow::closeGPSettings()
{
    // Looks under the GUI root, not under this panel, because that is where the popup's tag is
    // used.
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->removeChildByTag(kTagGpPopup);
}
