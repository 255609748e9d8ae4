/*
 * Shows the player's chest slots in a modal dialog and handles unlocking, rushing and claiming.
 * The state itself lives in cUserData: createChests builds the widgets and tags them by slot
 * number, and the scheduled update finds them by tag and refreshes their texts and visibility. A
 * press reaches onButtonPressed, which turns the tag back into a slot and chooses claim, rush or
 * startUnlocking by the timer and the opening slot. A paid rush ends in claim, which closes the
 * dialog and pushes the state that opens the box.
 */
#include "Game/Screens/Chests/cChestSlotWindow.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiActionCallback.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/state/StateManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/World/IPanelDock.h"

#include <algorithm>
#include <cmath>

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kHeaderImage = "images/Dialogue_header.png";
constexpr const char* kTitleFont = "fonts/font_big.fnt";
constexpr const char* kCloseImage = "images/button_x.png";
constexpr const char* kSlotButtonImage = "images/Button_238_tall.png";
constexpr const char* kBuyButtonImage = "images/Button_200.png";
constexpr const char* kChestsImage = "images/Boxes_NormalRareEpic_closed.png";
constexpr const char* kFlareImage = "images/flare.png";
constexpr const char* kFingerImage = "images/finger.png";
constexpr const char* kFingerAction = "FINGER_ANIM";
constexpr const char* kNotificationTitle = "Chest opened.";
constexpr const char* kNotificationText = "Claim Now!";
constexpr const char* kHintUnlock = "#05FF32TAP UNLOCK#FFFFFF\nTO START UNLOCKING!";
constexpr const char* kHintRush = "TAP #05FF32OPEN NOW#FFFFFF\nTO OPEN #05FF32INSTANTLY!#FFFFFF";

constexpr sGuiVec2 kChestTileSize{234.0f, 220.0f};
// One entry per slot. If the slot count grew without new values here, the added slots would
// silently sit at x = 0.
constexpr float kSlotX[cUserData::kChestSlotCount] = {470.0f, 750.0f, 1030.0f};
constexpr float kButtonY = 405.0f;
constexpr float kTimerY = 495.0f;
constexpr float kChestY = 570.0f;
constexpr float kUnlockFlareY = 540.0f;
constexpr long long kTagFirstFlare = 20; ///< A turning flare behind slot 0..2's chest.
constexpr float kDimScale = 1000.0f;
constexpr sGuiVec2 kDimPosition{160.0f, 240.0f};
constexpr float kDimOpacity = 0.5f;
constexpr sGuiVec2 kBoxSize{900.0f, 400.0f};
constexpr sGuiVec2 kBoxPosition{750.0f, 530.0f};
constexpr float kBoxOpacity = 0.9f;
constexpr float kCloseTouchExtend = 25.0f;
constexpr float kFlareTurn = 0.2f;
constexpr float kFlareTurnSeconds = 0.1f;
constexpr float kRushTextDrop = 25.0f;
// A slot's button turns from UNLOCK into OPEN NOW as it is pressed: the second tap of a double tap
// must not pay for a rush.
constexpr float kSlotPressLockSeconds = 0.5f;
constexpr float kPriceLabelY = 40.0f;
constexpr int kNotificationMargin = 10;
constexpr float kHintWidth = 300.0f;
constexpr float kHintTypeSeconds = 10.0f;
// A fixed span, not the length of the text: half way through the run 150 characters are allowed,
// so a shorter hint is complete well before the end.
constexpr float kHintCharsPerRun = 300.0f;
constexpr sGuiVec2 kHintOffset{270.0f, 60.0f};
constexpr sGuiVec2 kFingerOffset{0.0f, 20.0f};
constexpr float kFingerLow = 0.3f;
constexpr float kFingerSeconds = 0.3f;

struct sChestKind
{
    const char* name;
    sGuiColor3f color;
};

// Indexed by the chest kind, so the order of the rows matters; createChests checks the range
// before reading.
constexpr sChestKind kKinds[] = {
    {"basic", {1.0f, 1.0f, 1.0f}},
    {"rare", {1.0f, 205.0f / 255.0f, 0.0f}},
    {"epic", {1.0f, 35.0f / 255.0f, 1.0f}},
};

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

StateManager* stateManager()
{
    cGameEngine* engine = cGameEngine::mSingleton;
    return engine ? &engine->getStateManager() : nullptr;
}

void addTurningFlare(cWidget* parent, const sGuiVec2& at, long long tag)
{
    // Removes the flare that holds this tag first, so adding one again does not stack two.
    parent->removeChildByTag(tag);
    auto* flare = new cSprite(kFlareImage);
    flare->setPosition(at);
    // The turn is relative to the current angle, so the endless repeats add up to a steady
    // rotation of 2 per second instead of jumping back.
    flare->runAction(new cGuiRepeatForever(GuiLinearBy(kFlareTurnSeconds, cWidget::getPropertyRotation(),
                                                       kFlareTurn, eGuiEaseFunction::Linear, 0.0f)));
    parent->addChild(flare, 0, tag);
}

/// Types the hint out: the number of characters drawn grows with the action's progress.
void typeOut(cWidget* widget, float progress)
{
    // The action hands over a plain widget; one that is not a multi-line label is left alone.
    if (auto* label = dyn_cast<cMultiLabel>(widget))
        label->setVisibleCharCount(unsigned(kHintCharsPerRun * progress));
}

void startTyping(cMultiLabel* label)
{
    // Hides the text right away, so it is not drawn whole before the action's first step.
    label->setVisibleCharCount(0);
    label->runAction(new cGuiActionCallback("hint", &typeOut, kHintTypeSeconds));
}

void cancelChestNotifications()
{
    if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton)
        device->cancelLocalNotifications(cChestSlotWindow::kNotificationId);
}
} // namespace

// The price in gems grows more slowly than the time: 3600 seconds give about 136.1 / 10.5, cut to
// 12, while 28800 seconds, eight times as long, give 45. A minute comes to 1, which is also the
// lowest price.
int getRushPrice(int seconds)
{
    // A negative time would make the power undefined; it costs what a chest that is ready costs.
    const float time = float(std::max(seconds, 0));
    return std::max(1, int(powf(time, 0.6f) / 10.5f));
}

// Builds all widgets and fills them in, but the dialog is not in the widget tree until show adds
// it to the root.
cChestSlotWindow::cChestSlotWindow(IPanelDock* dock, bool closeForShop)
    : cDockLayout(eDockLayout::FitCenter, kDesignSize, true), mDock(dock), mCloseForShop(closeForShop)
{
    // Modal: whatever no button of the dialog takes ends here.
    setEventHandlerNonManaged(tEventHandler(&WidgetEventHandler_ReturnTrue));

    cGuiManager* gui = cGuiManager::mSingleton;
    // A white image scaled up, coloured black and half transparent dims what lies behind the
    // dialog. Order -1 keeps it below the other children.
    auto* dim = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    dim->setScale(kDimScale);
    dim->setColor({0.0f, 0.0f, 0.0f});
    dim->setOpacity(kDimOpacity);
    dim->setPosition(kDimPosition);
    addChild(dim, -1, kTagDimmer);

    auto* box = new cSprite9Patch(kDialogImage, kBoxSize);
    box->setOpacity(kBoxOpacity);
    box->setActive(true);
    box->setPosition(kBoxPosition);
    addChild(box, 0);
    auto* header = new cSprite(kHeaderImage);
    header->setPosition({kBoxSize.x / 2.0f, kBoxSize.y});
    box->addChild(header, 0);
    auto* title = new cLabel(text("CHESTS"), kTitleFont);
    title->setPosition({kBoxSize.x / 2.0f, kBoxSize.y});
    box->addChild(title, 100);
    auto* closeButton = new cButtonNormal(kCloseImage, text(""));
    closeButton->setTouchExtend({kCloseTouchExtend, kCloseTouchExtend, kCloseTouchExtend, kCloseTouchExtend});
    closeButton->setPosition({kBoxSize.x, kBoxSize.y});
    // The controller's back button closes it as the back key does.
    closeButton->setShortcut(eGuiKey::Back, kControllerBack);
    closeButton->mOnPressed.addHandler(this, &cChestSlotWindow::onButtonPressed);
    box->addChild(closeButton, 1, kTagClose);

    // Read before the first update, which would otherwise see a changed count and build the chests
    // a second time.
    if (const cUserData* progress = cUserData::mSingleton)
        mChestCount = progress->getChestCount(false);
    createChests();
    schedule(this, &cChestSlotWindow::update, kUpdateSeconds, false);
    // Called by hand because createChests leaves buttons and timers hidden and the scheduled call
    // comes later.
    update(0.0f);
}

// The hint layer refers to this dialog's button, chest and timer through addFakeChild, so it must
// not stay on screen after the dialog is gone.
cChestSlotWindow::~cChestSlotWindow()
{
    if (cTutorialLayer* hint = mHintLayer.get())
        hint->removeFromParent();
}

// Can run again while the dialog is open: each widget with a slot tag is removed before its
// replacement is added. Without user data every slot counts as empty and no slot as opening.
void cChestSlotWindow::createChests()
{
    removeChildByTag(kTagBuy);
    const cUserData* progress = cUserData::mSingleton;
    const int opening = progress ? progress->getChestOpeningSlot() : -1;
    bool anyChest = false;
    for (int s = 0; s < cUserData::kChestSlotCount; ++s)
    {
        const int kind = progress ? progress->getChestContent(s) : sChestSlot::Empty;
        anyChest = anyChest || kind != sChestSlot::Empty;
        const float x = kSlotX[s];

        removeChildByTag(kTagFirstButton + s);
        auto* button = new cButtonNormal(kSlotButtonImage, text("BUY"));
        button->setPosition({x, kButtonY});
        button->setVisible(false);
        button->mOnPressed.addHandler(this, &cChestSlotWindow::onButtonPressed);
        addChild(button, 1, kTagFirstButton + s);

        removeChildByTag(kTagFirstChest + s);
        auto* chest = new cAnimSprite(kChestsImage, kChestTileSize);
        // The tiles are shifted by one against the kinds, so kind 0 shows tile 1.
        chest->setTileIndexInt(kind + 1);
        chest->setPosition({x, kChestY});
        addChild(chest, 1, kTagFirstChest + s);
        // Removed for every slot, so one that is no longer opening loses its flare. Order 0 puts
        // the flare behind the chest at order 1.
        removeChildByTag(kTagFirstFlare + s);
        if (s == opening)
            addTurningFlare(this, {x, kChestY}, kTagFirstFlare + s);

        // A kind outside the table gets an empty label in the default colour instead of an index
        // past the array.
        const bool known = kind >= 0 && kind < int(std::size(kKinds));
        auto* kindLabel = new cLabel(text(known ? kKinds[kind].name : ""), static_cast<cFont*>(nullptr));
        if (known)
            kindLabel->setColor(kKinds[kind].color);
        // Relative to the chest, where 117 is half the tile's width of 234. As a child of the
        // chest, the label goes away with it.
        kindLabel->setPosition({117.0f, 215.0f});
        kindLabel->setScale(0.8f);
        chest->addChild(kindLabel, 2);

        removeChildByTag(kTagFirstTimer + s);
        auto* timer = new cLabel(text(""), static_cast<cFont*>(nullptr));
        timer->setPosition({x, kTimerY});
        timer->setVisible(false);
        addChild(timer, 2, kTagFirstTimer + s);
    }
    // The single large button is for the case where all slots are empty; the slot buttons stay
    // hidden then.
    if (anyChest)
        return;
    auto* buy = new cButtonNormal(kBuyButtonImage, text("BUY"));
    buy->setPosition({750.0f, 400.0f});
    buy->mOnPressed.addHandler(this, &cChestSlotWindow::onButtonPressed);
    addChild(buy, 1, kTagBuy);
}

void cChestSlotWindow::update(float dt)
{
    // Counts the lock down and stops at zero, where presses are accepted again.
    mSlotPressLock = std::max(mSlotPressLock - dt, 0.0f);
    const cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    const int held = progress->getChestCount(false);
    if (held != mChestCount)
    {
        // Stored before the rebuild, so the next update finds no difference and leaves the new
        // widgets in place.
        mChestCount = held;
        createChests();
    }
    for (int s = 0; s < cUserData::kChestSlotCount; ++s)
        updateSlot(s);
}

// Brings the texts and visibility of one slot in line with the user data. It reads that data
// unchecked, so it must be called from update, which has tested it.
void cChestSlotWindow::updateSlot(int s)
{
    const cUserData* progress = cUserData::mSingleton;
    auto* timerLabel = getChildByTag<cLabel>(kTagFirstTimer + s);
    auto* button = getChildByTag<cButtonNormal>(kTagFirstButton + s);
    if (!timerLabel || !button)
        return;
    const int opening = progress->getChestOpeningSlot();
    const bool held = progress->getChestContent(s) != sChestSlot::Empty;
    const bool unlocking = s == opening;
    // While one chest is unlocking, the other slots hide their button and timer, so a second one
    // cannot be started. With slot 1 opening, slots 0 and 2 show the chest alone; with no slot
    // opening, every held chest has its button.
    const bool shown = held && (unlocking || opening < 0);
    timerLabel->setVisible(shown);
    button->setVisible(shown);

    const int timer = progress->getChestTimer(s);
    if (!held)
        timerLabel->setTextIfChanged(text(""));
    else if (timer == 0)
        timerLabel->setTextIfChanged(text("UNLOCKED"));
    else
        timerLabel->setTextIfChanged(
            LocalizedStringPrintf("%s", FormatTimeClash(float(timer), unlocking).c_str()));

    if (!held)
        return;
    // Drops the price label of the last pass; without this a new one would pile up on every
    // update, and the price would stay on after the button turned to CLAIM.
    button->removeAllChildren();
    if (timer > 0 && unlocking)
    {
        button->setTextIfChanged(text("OPEN NOW"));
        button->setTextOffset({0.0f, kRushTextDrop});
        auto* price =
            new cLabel(LocalizedStringPrintf("\x01%d", getRushPrice(timer)), static_cast<cFont*>(nullptr));
        price->setPosition({button->getContentSize().x / 2.0f, kPriceLabelY});
        button->addChild(price, 1);
    }
    else if (timer > 0)
        button->setTextIfChanged(text("UNLOCK"));
    else
    {
        button->setTextIfChanged(text("CLAIM!"));
        button->setTextOffset({0.0f, 0.0f});
        // Update comes through here again and again while the chest waits, so the flag lets the
        // highlight animation start just once per dialog.
        if (!mHighlighted)
        {
            mHighlighted = true;
            AnimateColorHighlight(button);
        }
    }
}

// Puts the dialog above the other children of the root widget. The hint follows last, so that its
// layer is shown after the dialog has been added.
void cChestSlotWindow::show()
{
    FadeInHier(this, 0.0f, kFadeSeconds, true, -1.0f);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kTopZOrder);
    showFirstTimeHint();
}

void cChestSlotWindow::showFirstTimeHint()
{
    cUserData* progress = cUserData::mSingleton;
    // The hint needs a held chest and no slot opening, as its text asks for a tap on UNLOCK. The
    // flag set below keeps it from coming back.
    if (!progress || (progress->getTutorialFlags() & kUnlockHintFlag) != 0 ||
        progress->getChestCount(false) < 1 || progress->getChestOpeningSlot() >= 0)
        return;
    int first = 0;
    while (first < cUserData::kChestSlotCount && progress->getChestContent(first) == sChestSlot::Empty)
        ++first;
    cWidget* button = getChildByTag(kTagFirstButton + first);
    if (!button)
        return;

    auto* hint = new cTutorialLayer(eDockLayout::FitCenter, kDesignSize);
    // The layer takes the slot's button, chest and timer as fake children, while this dialog goes
    // on finding them by tag as its own.
    hint->addFakeChild(button, true);
    hint->addFakeChild(getChildByTag(kTagFirstChest + first), true);
    hint->addFakeChild(getChildByTag(kTagFirstTimer + first), true);
    hint->show();
    // Kept so that startUnlocking can change the hint's text and the destructor can remove the
    // layer.
    mHintLayer = hint;

    const sGuiVec2 at = button->getPosition();
    auto* message = new cMultiLabel(text(kHintUnlock), kHintWidth, static_cast<cFont*>(nullptr));
    message->setAlignment(eMultiLabelAlign::Center);
    message->setMaxWidthIsContentWidth(true);
    message->setPosition({at.x + kHintOffset.x, at.y + kHintOffset.y});
    hint->addChild(message, 1, kTagHintText);
    startTyping(message);

    auto* finger = new cSprite(kFingerImage);
    finger->setPosition({at.x + kFingerOffset.x, at.y + kFingerOffset.y});
    // Fades to 0.3 and back to full in 0.6 seconds, without end. The closing null marks the end of
    // the sequence's argument list and has to stay last.
    finger->runAction(kFingerAction, new cGuiRepeatForever(new cGuiSequence(
                                         GuiLinearTo(kFingerSeconds, cWidget::getPropertyOpacity(),
                                                     kFingerLow, eGuiEaseFunction::Linear, 0.0f),
                                         GuiLinearTo(kFingerSeconds, cWidget::getPropertyOpacity(), 1.0f,
                                                     eGuiEaseFunction::Linear, 0.0f),
                                         nullptr)));
    hint->addChild(finger, 1);

    // Adds one bit and keeps the flags of other tutorials.
    progress->setTutorialFlags(progress->getTutorialFlags() | kUnlockHintFlag);
    // Enough to open the first chest at once, as the hint goes on to show.
    if (progress->getCurrency(eCurrencyType::Gems) == 0)
        progress->addCurrency(eCurrencyType::Gems, 1, 0.0f);
}

// Tells the listeners first and fades out afterwards. The hold is taken only if something already
// owns the dialog; with no other owner, letting go of it at the end would be the last release.
void cChestSlotWindow::close()
{
    // A handler may drop the last hold on the dialog; it must outlive the raise.
    const shared_ptr<cChestSlotWindow> hold(getUseCount() > 0 ? this : nullptr);
    mOnFinished.raiseNow(this);
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
}

// claimChestSlot has the final say: if it refuses, the dialog stays open and nothing else happens.
// On success the pending notification is cancelled too, as it would announce a chest that has
// already been taken.
void cChestSlotWindow::claim(int s)
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress || !progress->claimChestSlot(s))
        return;
    close();
    if (StateManager* states = stateManager())
        states->pushState(kOpenBoxState, "", 0.0f, false);
    cancelChestNotifications();
}

// Relies on onButtonPressed having checked the user data. The price is worked out from the timer
// at this moment, so it can be lower than the one on the label, which dates from the last update.
void cChestSlotWindow::rush(int s)
{
    cUserData* progress = cUserData::mSingleton;
    const int timer = progress->getChestTimer(s);
    if (progress->spendCurrency(eCurrencyType::Gems, getRushPrice(timer)))
    {
        // Takes off one second more than is left, so the countdown is over before claim asks for
        // the chest.
        progress->decChestTimer(timer + 1, 0.0f);
        claim(s);
        return;
    }
    // The payment was refused here, so the timer is untouched and the chest goes on unlocking
    // behind the new window.
    auto* shortOfGems = new cNotEnoughGemsWindow(mDock);
    shortOfGems->show();
    shortOfGems->mOnFinished.addHandler(this, &cChestSlotWindow::onNotEnoughGemsWindowFinished);
}

// Makes this the opening slot, after which updateSlot shows its button as OPEN NOW and hides the
// other slots' buttons. The press lock is set here because the same button would now spend gems.
void cChestSlotWindow::startUnlocking(int s)
{
    cUserData* progress = cUserData::mSingleton;
    progress->setChestOpeningSlot(s);
    mSlotPressLock = kSlotPressLockSeconds;
    if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton)
    {
        // The notification has a fixed id; clearing it first leaves at most one chest reminder
        // pending.
        device->cancelLocalNotifications(kNotificationId);
        // Fires a little after the chest is ready: with 3600 seconds left it is set for 3610.
        device->addLocalNotification(kNotificationId, progress->getChestTimer(s) + kNotificationMargin,
                                     kNotificationTitle, kNotificationText);
    }
    // Uses the same tag as the flares in createChests, so a later rebuild replaces this one
    // instead of adding a second.
    addTurningFlare(this, {kSlotX[s], kUnlockFlareY}, kTagFirstFlare + s);
    if (cTutorialLayer* hint = mHintLayer.get())
        if (auto* message = hint->getChildByTag<cMultiLabel>(kTagHintText))
        {
            // The hint moves on to its second step, and the typing starts again from the first
            // character.
            message->setText(text(kHintRush));
            startTyping(message);
        }
}

void cChestSlotWindow::onButtonPressed(cButton* button)
{
    const long long tag = button ? button->getTag() : -1;
    if (tag == kTagClose)
    {
        close();
        return;
    }
    if (tag == kTagBuy)
    {
        close();
        if (mDock)
            mDock->changePanel(kChestShopPanel);
        return;
    }
    cUserData* progress = cUserData::mSingleton;
    // Undoes kTagFirstButton + s. A tag that belongs to no slot falls outside the range and is
    // ignored below, as is a press on an empty slot or during the lock.
    const int s = int(tag - kTagFirstButton);
    if (!progress || s < 0 || s >= cUserData::kChestSlotCount ||
        progress->getChestContent(s) == sChestSlot::Empty || mSlotPressLock > 0.0f)
        return;
    // The order matters: a finished chest is claimed even if it is still the opening slot. With 90
    // seconds left, the opening slot is rushed, while another slot starts unlocking.
    if (progress->getChestTimer(s) < 1)
        claim(s);
    else if (s == progress->getChestOpeningSlot())
        rush(s);
    else
        startUnlocking(s);
}

void cChestSlotWindow::onNotEnoughGemsWindowFinished(cNotEnoughGemsWindow* window)
{
    // Closes only if the dialog was built to make way for the shop and the player chose to go
    // there; otherwise it stays open with the chest still unlocking.
    if (!mCloseForShop || !window || window->mResult != cNotEnoughGemsWindow::kGoToShop)
        return;
    close();
}
