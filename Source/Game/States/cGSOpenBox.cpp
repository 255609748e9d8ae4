/*
 * Plays the opening of a claimed chest: entering rolls the prizes, builds the animated chest and
 * schedules its opening and the first card. Each accepted tap, key or button calls nextPhase,
 * which finishes the running card and shows the next prize, then one overview of all prizes, and
 * at last leaves or offers the chest slots. Between taps, update moves a card by time through
 * phases 0, 1 and 2 to kIdle. The widgets hang under one screen and are found again by tag, since
 * the GUI tree holds them.
 */
#include "Game/States/cGSOpenBox.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cParticle2D.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/state/StateManager.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/Chests/cChestSlotWindow.h"
#include <algorithm>

using namespace Tovk;

// Rows 0 to 2 show the closed chests and rows 3 to 5 the open ones in the same order of types, so
// a type's open row is its closed row plus 3.
const sChestTile gChestTiles[6] = {
    {60, 80, 290, 270, 0, 0, 260, 207, 100, 100},  {420, 60, 300, 280, 0, 0, 275, 209, 100, 100},
    {840, 20, 340, 300, 0, 0, 307, 203, 100, 100}, {0, 420, 390, 300, -6, 12, 302, 263, 0, 0},
    {400, 340, 380, 380, 5, 49, 297, 267, 0, 0},   {785, 320, 490, 430, 0, 30, 352, 344, 0, 0},
};

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kBackdropImage = "images/Chest_Opening_BG.jpg";
constexpr const char* kChestImage = "images/Boxes_NormalRareEpic.png";
constexpr const char* kFlareImage = "images/chest_opening_flare.png";
constexpr const char* kBadgeImage = "images/badge.png";
constexpr const char* kNumbersFont = "fonts/numbers.fnt";
constexpr const char* kOpeningEffect = "particles/chest_opening.mote";
constexpr const char* kSparklerEffect = "particles/Sparkler.mote";
constexpr const char* kFlareAction = "CHEST_OPENING_FLARE";
// Half the width of kDesignSize, as kClosedY is half its height; they have to change together.
constexpr float kCentreX = 750.0f;
constexpr float kClosedY = 500.0f;
constexpr float kOpenY = 230.0f;
constexpr float kMoveDelay = 0.5f;
constexpr float kMoveSeconds = 0.3f;
constexpr float kEasePower = 2.0f;
constexpr float kBackdropOverscan = 1.01f;
constexpr float kCardFadeSeconds = 0.1f;
constexpr float kChestDrop = -1500.0f;
/// update() steps by this while a tap finishes the running card.
constexpr float kFinishStep = 0.1f;

// The clamp keeps an unexpected type inside the table: type 5 uses row 2 here and row 5 in
// openRow.
const sChestTile& closedRow(int type)
{
    return gChestTiles[std::clamp(type, 0, 2)];
}

const sChestTile& openRow(int type)
{
    return gChestTiles[std::clamp(type, 0, 2) + 3];
}

sGuiVec2 openPosition(int type)
{
    return {kCentreX + openRow(type).dx, kOpenY + openRow(type).dy};
}

// Size and UV offset change together, because the closed and open pictures are cells of different
// sizes in one image.
void showTile(cAnimSprite* chest, const sChestTile& row)
{
    chest->setContentSize({row.width, row.height});
    chest->setUVOffset({row.x, row.y});
    chest->setTileIndexInt(0);
}

cGuiFiniteTimeAction* moveAfter(float delay, float seconds, const sGuiVec2& to, eGuiEaseFunction::Enum ease)
{
    return new cGuiSequence(new cGuiDelay(delay),
                            GuiLinearTo(seconds, cWidget::getPropertyPosition(), to, ease, kEasePower),
                            nullptr);
}

cGuiFiniteTimeAction* rotateBy(float seconds, float angle)
{
    return GuiLinearBy(seconds, cWidget::getPropertyRotation(), angle, eGuiEaseFunction::Linear, 0.0f);
}

cGuiFiniteTimeAction* scaleBy(float seconds, float change)
{
    return GuiLinearBy(seconds, cWidget::getPropertyScale(), change, eGuiEaseFunction::Linear, 0.0f);
}

StateManager* stateManager()
{
    cGameEngine* engine = cGameEngine::mSingleton;
    return engine ? &engine->getStateManager() : nullptr;
}

cEventQueue* guiQueue()
{
    cGuiManager* gui = cGuiManager::mSingleton;
    return gui ? &gui->getScheduleQueue() : nullptr;
}
} // namespace

cGSOpenBox::cGSOpenBox()
{
    mPrizes.clear();
    mOverview.clear();
}

cGSOpenBox::~cGSOpenBox() = default;

// Looked up on each use instead of keeping a pointer; null when there is no screen or no chest on
// it.
cWidget* cGSOpenBox::chest() const
{
    cDockLayout* screen = mScreen.get();
    return screen ? screen->getChildByTag(kTagChest) : nullptr;
}

void cGSOpenBox::onEnter(const char*, const char*)
{
    mLeaving = false;
    cUserData* progress = cUserData::mSingleton;
    const int type = progress ? progress->getAndClearClaimedChest() : sChestSlot::Empty;
    // A negative type means there is nothing to open, so the state leaves before it makes any
    // widget or rolls a prize.
    if (type < 0)
    {
        leave();
        return;
    }
    mChestType = type;

    auto* screen = new cDockLayout(eDockLayout::FitCenter, kDesignSize, true);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(screen, cWidget::kTopZOrder);
    screen->setEventHandler(this, &cGSOpenBox::onTouch);
    mScreen = screen;

    auto* backdrop = new cSprite(kBackdropImage);
    backdrop->setAnchorPoint({0.5f, 0.5f});
    const sGuiVec2 window{screen->mWindowMax.x - screen->mWindowMin.x,
                          screen->mWindowMax.y - screen->mWindowMin.y};
    // Centred on the window's bounds, not on the design area, because the two can differ in shape.
    backdrop->setPosition({(screen->mWindowMin.x + screen->mWindowMax.x) / 2.0f,
                           (screen->mWindowMin.y + screen->mWindowMax.y) / 2.0f});
    const sGuiVec2 image = backdrop->getContentSize();
    // Each axis is stretched on its own to 1.01 times the window: a window 2000 wide and an image
    // 1000 wide give an x scale of 2.02. The test avoids a division by zero for an image without a
    // size.
    if (image.x > 0.0f && image.y > 0.0f)
        backdrop->setScaleXY(
            {kBackdropOverscan * window.x / image.x, kBackdropOverscan * window.y / image.y});
    screen->addChild(backdrop, 0, kTagBackdrop);

    // Rolled and saved before anything shows, so that leaving early loses nothing.
    mPrizes = getChestContent(sChestSlot::Enum(type));
    // nextPhase works through mPrizes until it is empty, then shows this full copy once as the
    // overview.
    mOverview = mPrizes;
    mPhaseTime = 0.0f;
    mPhase = kIdle;
    screen->removeChildByTag(kTagCard);
    screen->removeChildByTag(kTagChest);
    buildChest();

    if (cEventQueue* queue = guiQueue())
    {
        // Both calls are bound to this object, so onExit has to unschedule them in case the state
        // is left before they fire.
        queue->scheduleNonManaged(cEventQueue::tCall(this, &cGSOpenBox::openChestTile), kOpenChestAt, true);
        queue->scheduleNonManaged(cEventQueue::tCall(this, &cGSOpenBox::firstCard), kFirstCardAt, true);
    }
    // onTouch ignores taps until update has counted this down to 0 or below.
    mTapLock = kEntryTapLock;
}

void cGSOpenBox::buildChest()
{
    cDockLayout* screen = mScreen.get();
    const sChestTile& closed = closedRow(mChestType);
    const sChestTile& open = openRow(mChestType);

    auto* box = new cAnimSprite(kChestImage, {closed.width, closed.height});
    showTile(box, closed);
    const sGuiVec2 start{kCentreX + closed.dx, kClosedY};
    box->setPosition(start);
    box->runAction(
        moveAfter(kMoveDelay, kMoveSeconds, openPosition(mChestType), eGuiEaseFunction::InOutPower));
    screen->addChild(box, 1, kTagChest);

    auto* flare = new cSprite(kFlareImage);
    flare->setPosition(start);
    flare->setScale(0.1f);
    // Growth and turn take 0.5 seconds. The fade starts at 0.4 and ends at 0.7, when cGuiRemove
    // takes the flare out, so it needs no tag for a later cleanup.
    flare->runActions(kFlareAction, 0,
                      GuiLinearTo(0.5f, cWidget::getPropertyScale(), 5.0f, eGuiEaseFunction::Linear, 0.0f),
                      GuiLinearTo(0.5f, cWidget::getPropertyRotation(), 3.0f, eGuiEaseFunction::Linear, 0.0f),
                      new cGuiSequence(new cGuiDelay(0.4f),
                                       GuiLinearTo(0.3f, cWidget::getPropertyOpacity(), 0.0f,
                                                   eGuiEaseFunction::Linear, 0.0f),
                                       new cGuiRemove(), nullptr));
    screen->addChild(flare, 2);

    // Children use the chest's own coordinates, so half its closed size is its middle, and they
    // travel with it.
    const sGuiVec2 centre{closed.width / 2.0f, closed.height / 2.0f};
    auto* burst = new cParticle2D(kOpeningEffect, nullptr);
    // The burst removes itself when done; the sparkler is given no such setting and stays with the
    // chest.
    burst->setRemoveOnFinish(true);
    burst->setPosition(centre);
    box->addChild(burst, 5);
    auto* sparkler = new cParticle2D(kSparklerEffect, nullptr);
    sparkler->setPosition(centre);
    box->addChild(sparkler, 5);
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(eSoundTypes::ChestOpen, 1.0f);

    // The turns add up to zero (0.2 - 0.4 + 0.2), as do the scale changes (0.2 - 0.2), so endless
    // repeats do not drift. Both cycles last 2.8 seconds (0.8 + 2.0 and 0.2 + 2.6), which keeps
    // wobble and pulse in step; a change to one duration needs a matching one in the other.
    box->runAction(new cGuiRepeatForever(new cGuiSequence(
        rotateBy(0.2f, 0.2f), rotateBy(0.4f, -0.4f), rotateBy(0.2f, 0.2f), new cGuiDelay(2.0f), nullptr)));
    box->runAction(new cGuiRepeatForever(
        new cGuiSequence(scaleBy(0.1f, 0.2f), scaleBy(0.1f, -0.2f), new cGuiDelay(2.6f), nullptr)));

    auto* badge = new cSprite(kBadgeImage);
    badge->setPosition({closed.badgeX, closed.badgeY});
    // Uses the chest's delay and duration, so both start at 0.5 seconds and arrive at 0.8.
    badge->runAction(
        moveAfter(kMoveDelay, kMoveSeconds, {open.badgeX, open.badgeY}, eGuiEaseFunction::InOutPower));
    box->addChild(badge, 1, kTagBadge);
    auto* number = new cLabel(LocalizedStringPrintf("%d", mPrizes.getPrizeCount()), kNumbersFont);
    number->setPosition({badge->getContentSize().x / 2.0f, badge->getContentSize().y / 2.0f});
    badge->addChild(number, 1, kTagBadgeNumber);
}

// If a tap has already moved the opening on, nextPhase has set the open tile and this sets the
// same one again.
void cGSOpenBox::openChestTile(float)
{
    if (auto* box = dyn_cast<cAnimSprite>(chest()))
        showTile(box, openRow(mChestType));
}

// Brings the first card without a tap. It goes past mTapLock, which only onTouch tests.
void cGSOpenBox::firstCard(float)
{
    nextPhase();
}

bool cGSOpenBox::onTouch(cWidget*, sGuiEvent& event)
{
    // Keys and controller buttons move the opening on as a tap does, so it can be left without touch.
    const bool key = event.type == eGuiEventType::KeyDown &&
                     (event.getInt(0) == eGuiKey::Back || event.getInt(0) == eGuiKey::Confirm);
    const bool button = event.type == eGuiEventType::ControllerButtonDown;
    if (event.type != eGuiEventType::TouchBegin && !key && !button)
        return false;
    // While the lock holds, the input is still reported as handled, so it is swallowed and not
    // kept for later.
    if (mTapLock <= 0.0f)
        nextPhase();
    return true;
}

void cGSOpenBox::update(float dt)
{
    // Comes before the idle test, because the lock must also run down while no card is moving. The
    // catch-up steps in nextPhase count it down too.
    mTapLock -= dt;
    if (mPhase < 0)
        return;
    mPhaseTime += dt;
    // One call advances at most one phase, however large dt is, so a long frame cannot skip
    // showCardDetails or showNewHolding.
    if (mPhase == 0 && mPhaseTime > kCardFlight)
    {
        mPhaseTime = 0.0f;
        mPhase = 1;
        showCardDetails();
    }
    else if (mPhase == 1 && mPhaseTime > kCardDetails)
    {
        showNewHolding();
        mPhase = 2;
    }
    else if (mPhase == 2 && mPhaseTime > kCardDone)
        mPhase = kIdle;
}

void cGSOpenBox::retireCard()
{
    cDockLayout* screen = mScreen.get();
    cWidget* card = screen ? screen->getChildByTag(kTagCard) : nullptr;
    if (!card)
        return;
    card->runAction(new cGuiSequence(GuiLinearTo(kCardFadeSeconds, cWidget::getPropertyOpacityHier(), 0.0f,
                                                 eGuiEaseFunction::Linear, 0.0f),
                                     new cGuiRemove(), nullptr));
    // Dropping the tag at once hides the fading card from later lookups: the next card can take
    // kTagCard, and a second retireCard does not fade this one again.
    card->setTag(0);
}

void cGSOpenBox::nextPhase()
{
    // Once the state is leaving, or waits for the slot window, further taps must not open a second
    // window or pop another state.
    if (mLeaving || !mScreen.get())
        return;
    // Runs the current card to its end in steps of 0.1 seconds, so a quick tap still triggers its
    // details and new holding. update does nothing for a negative phase, so a negative value other
    // than kIdle would keep this loop running for good.
    while (mPhase != kIdle)
        update(kFinishStep);

    cWidget* box = chest();
    if (!mPrizes.empty())
    {
        retireCard();
        if (auto* sheet = dyn_cast<cAnimSprite>(box))
        {
            // Stopping the actions leaves the chest wherever the wobble, pulse or opening move had
            // brought it, so rotation, scale, tile and position are then set to their final values
            // by hand.
            sheet->stopAllActions();
            sheet->setRotation(0.0f);
            sheet->setScale(1.0f);
            showTile(sheet, openRow(mChestType));
            sheet->setPosition(openPosition(mChestType));
            if (cWidget* badge = sheet->getChildByTag(kTagBadge))
            {
                badge->stopAllActions();
                badge->setPosition({openRow(mChestType).badgeX, openRow(mChestType).badgeY});
                // Set before showPrize, so the card about to appear is already taken off: with
                // three prizes left the badge shows 2.
                if (auto* number = badge->getChildByTag<cLabel>(kTagBadgeNumber))
                    number->setText(LocalizedStringPrintf("%d", mPrizes.getPrizeCount() - 1));
            }
        }
        showPrize(mPrizes, false);
        return;
    }
    if (!mOverview.empty())
    {
        // A fresh lock keeps a run of quick taps from skipping past the overview.
        mTapLock = kOverviewTapLock;
        retireCard();
        if (box)
        {
            box->stopAllActions();
            const sGuiVec2 at = box->getPosition();
            // Moves the chest by -1500 from where it stands, more than the design height of 1000:
            // from y 230 it ends at -1270, outside the design area.
            box->runAction(GuiLinearTo(kMoveSeconds, cWidget::getPropertyPosition(),
                                       {at.x, at.y + kChestDrop}, eGuiEaseFunction::Power, kEasePower));
        }
        showPrize(mOverview, true);
        // Emptied so that the next tap goes on to the exit below.
        mOverview.clear();
        return;
    }
    cUserData* progress = cUserData::mSingleton;
    // With a chest held and no slot opening, the player gets the slot window first. mLeaving
    // blocks taps meanwhile, and the window's finished event does the actual leaving.
    if (progress && progress->getChestCount(false) >= 1 && progress->getChestOpeningSlot() == -1)
    {
        mLeaving = true;
        auto* slots = new cChestSlotWindow(this, false);
        slots->mOnFinished.addHandler(this, &cGSOpenBox::onChestSlotWindowFinished);
        slots->show();
        return;
    }
    // Only this direct way out goes on to showRateTimed; leaving through the slot window does not.
    leave();
    if (cApplication* app = cApplication::mSingleton)
        app->showRateTimed();
}

// Asks for the pop only; onExit takes the widgets and the scheduled calls down.
void cGSOpenBox::leave()
{
    mLeaving = true;
    if (StateManager* states = stateManager())
        states->popState(1, 0.0f, false);
}

void cGSOpenBox::onChestSlotWindowFinished(cChestSlotWindow*)
{
    leave();
}

void cGSOpenBox::onExit(const char*)
{
    if (cEventQueue* queue = guiQueue())
    {
        // A call built from the same object and method identifies the entry to remove, so these
        // two must match the ones scheduled in onEnter.
        queue->unSchedule(cEventQueue::tCall(this, &cGSOpenBox::openChestTile));
        queue->unSchedule(cEventQueue::tCall(this, &cGSOpenBox::firstCard));
    }
    if (cDockLayout* screen = mScreen.get())
        screen->removeFromParent();
    mScreen = nullptr;
    mPhase = kIdle;
}
