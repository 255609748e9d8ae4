/*
 * Runs the strip along the top of the screen and carries out level-ups. The constructor attaches
 * the panel to the GUI root and builds the children its mode calls for; later methods look those
 * children up by tag and cope with absent ones. A scheduled update copies cUserData into the
 * labels and booster icons and counts mLevelUpTime down. On the way it calls updateProgressBar,
 * which pays for a due level-up and starts the animation; once the clock runs out, stopLevelUpAnim
 * brings the bar back. A new level-up waits until mLevelUpTime is exactly 0.
 */
#include "Game/Screens/cTopInfoPanel.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiActionCallback.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/state/StateManager.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Audio/eSoundTypes.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/BaseScreens.h"
#include "Game/World/IPanelDock.h"

#include <algorithm>
#include <cmath>

using namespace Tovk;

// Set by updateProgressBar at each level-up and then passed to startLevelUpAnim: the five
// kChestFlight parts add up to 3.5 s, and the last move makes it 3.75 s in the menus or 4.25 s on
// the drive's HUD.
float chestAnimDelay = 0.0f;

namespace
{
constexpr const char* kGreyMaterial = "greyscale.gmt";
constexpr const char* kBackImage = "images/Back_Button.png";
constexpr const char* kHeaderImage = "images/MainMenu_Header.png";
constexpr const char* kChestImage = "images/MainMenu_Header_Chest.png";
constexpr const char* kGemImage = "images/MainMenu_Header_Gem.png";
constexpr const char* kShopImage = "images/MainMenu_Header_Shop.png";
constexpr const char* kSettingsImage = "images/MainMenu_Header_Settings.png";
constexpr const char* kXpBarImage = "images/MainMenu_Header_XP_Bar.png";
constexpr const char* kBoostsImage = "images/MainMenu_Header_Boosts.png";
constexpr const char* kChestsImage = "images/Boxes_NormalRareEpic_closed.png";
constexpr const char* kWeaponsImage = "images/Weapons.png";
constexpr const char* kSmallFont = "fonts/font_small.fnt";
constexpr const char* kNumbersFont = "fonts/numbers.fnt";
constexpr const char* kSettingsPanel = "settings";
constexpr const char* kShopPanel = "shop_gems";
constexpr const char* kHaltedFull = "Chest inventory full";
constexpr const char* kHaltedLevel = "Level up halted";
constexpr int kBackKey = 279;

const sGuiRectangle kXpTrack{0.0f, 45.0f, 668.0f, 45.0f};
const sGuiRectangle kXpFill{0.0f, 0.0f, 668.0f, 45.0f};
const sGuiVec2 kBoostTile{215.0f, 68.0f};
const sGuiVec2 kChestTile{234.0f, 220.0f};
const sGuiVec2 kWeaponTile{260.0f, 160.0f};
const sGuiColor3f kWhite{1.0f, 1.0f, 1.0f};
const sGuiColor3f kRed{1.0f, 0.0f, 0.0f};
const sGuiColor3f kUnlockedColour{0.349f, 1.0f, 0.369f};

constexpr float kBarX = 639.0f;
constexpr float kLevelX = 657.0f;
constexpr float kHudCentreX = 750.0f;
constexpr float kBarDrop = 46.0f;    ///< Below the safe top.
constexpr float kLevelRise = 1.0f;   ///< Above the safe top.
constexpr float kOutOfView = 200.0f; ///< Above the safe top, where the bar hides during a level-up.
constexpr float kXpTextScale = 0.65f;
constexpr float kLevelLabelWidth = 400.0f;
constexpr float kInactiveOpacity = 0.4f;
constexpr float kRewardScale = 0.4f;
// The chest's flight in a level-up: wait, fade in, grow, settle, hold, then the move to the counter.
constexpr float kChestFlight[] = {2.1f, 0.3f, 0.3f, 0.3f, 0.5f};

cGuiFiniteTimeAction* moveTo(float seconds, const sGuiVec2& position)
{
    return GuiLinearTo(seconds, cWidget::getPropertyPosition(), position, eGuiEaseFunction::Linear, 0.0f);
}

cGuiFiniteTimeAction* opacityTo(float seconds, float opacity)
{
    return GuiLinearTo(seconds, cWidget::getPropertyOpacity(), opacity, eGuiEaseFunction::Linear, 0.0f);
}

cGuiFiniteTimeAction* scaleTo(float seconds, float scale)
{
    return GuiLinearTo(seconds, cWidget::getPropertyScale(), scale, eGuiEaseFunction::Linear, 0.0f);
}

cGuiFiniteTimeAction* colourTo(float seconds, const sGuiColor3f& colour)
{
    return GuiLinearTo(seconds, cWidget::getPropertyColor(), colour, eGuiEaseFunction::Linear, 0.0f);
}

cGuiFiniteTimeAction* wait(float seconds)
{
    return new cGuiDelay(seconds);
}

void setLabelText(cWidget* widget, const char* text)
{
    if (auto* label = dyn_cast<cLabel>(widget))
        label->setText(cLocalizedString(text, FromFLOC));
}

void showHaltedLevel(cWidget* widget, float)
{
    setLabelText(widget, kHaltedLevel);
}

void showHaltedFull(cWidget* widget, float)
{
    setLabelText(widget, kHaltedFull);
}

void playUnlockSound(cWidget*, float)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(eSoundTypes::ChestOpen, 1.0f);
}

// With no font name the null is cast to cFont*, because a bare nullptr would fit both the file
// name and the font overload of cLabel.
cLabel* makeLabel(const cLocalizedString& text, const char* font)
{
    return font ? new cLabel(text, font) : new cLabel(text, static_cast<cFont*>(nullptr));
}

cSprite* makeSprite(const char* image, const sGuiVec2& anchor, const sGuiVec2& position)
{
    auto* sprite = new cSprite(image);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return sprite;
}

/// Filled chest slots, and the chests in slots plus those still on their way.
int filledSlots(const cUserData& progress)
{
    return progress.getChestCount(false);
}

int chestsWithWaiting(const cUserData& progress)
{
    return progress.getChestCount(true);
}

/// A level-up waits while another state (the chest opening) lies over the current one.
bool singleState()
{
    cGameEngine* engine = cGameEngine::mSingleton;
    return !engine || engine->getStateManager().getStateStackSize() == 1;
}
} // namespace

int cTopInfoPanel::levelUpChestType(int newLevel)
{
    // The last digit of the level decides: 10 and 20 give Epic, 3, 6, 13 and 16 give Rare. Adding
    // 10 before the second remainder keeps the digit in 0 to 9 for a negative level too: -7 gives
    // 3.
    switch (((newLevel % 10) + 10) % 10)
    {
    case 0:
        return sChestSlot::Epic;
    case 3:
    case 6:
        return sChestSlot::Rare;
    default:
        return sChestSlot::Normal;
    }
}

int cTopInfoPanel::nextXpThreshold(int threshold)
{
    // The first step is fixed, since the formula below would turn 150 into 409 and round it to 400
    // instead of 300.
    if (threshold == kFirstThreshold)
        return kSecondThreshold;
    // Growth is 6 % plus 250, capped before rounding: 300 becomes 568 and then 600, 600 becomes
    // 886 and then 900. Adding 49 and cutting the remainder sends 650 to 600 but 651 to 700. The
    // cap of 10000 becomes 10049 and comes back as 10000, so the threshold stays there.
    const int grown = int(std::trunc(double(threshold) * 1.06 + 250.0));
    const int capped = std::min(kMaxThreshold, grown);
    // To the nearest hundred, half-way going down.
    return (capped + 49) - (capped + 49) % 100;
}

cTopInfoPanel::cTopInfoPanel(IPanelDock* dock, eScreenMode::Enum mode)
    : cDockLayout(eDockLayout::FitWidth, {1500.0f, 1000.0f}, true), mDock(dock), mMode(mode)
{
    // The panel adds itself to the root, so its creator need not; show and hide merely switch its
    // visibility.
    cGuiManager* gui = cGuiManager::mSingleton;
    if (cWidget* root = gui ? gui->getRootWidget() : nullptr)
        root->addChild(this, kTopZOrder, kRootTag);
    mGreyMaterial = gui ? gui->loadResource<cGuiMaterial>(kGreyMaterial, false) : nullptr;

    const float top = safeTop();
    createBackButton(top);
    if (mMode == eScreenMode::BaseMenus)
        addChild(makeSprite(kHeaderImage, {1.0f, 1.0f}, {safeRight(), top}), 0);
    if (const cUserData* progress = cUserData::mSingleton)
    {
        mGems = progress->getCurrency(eCurrencyType::Gems);
        mChests = filledSlots(*progress);
    }
    if (mMode != eScreenMode::DriveHud)
        createCounters(top);
    if (mDock)
        createSettingsButton(safeRight(), top);
    createLevelAndBar(top);
    // Chests already in slots count as seen, so the first updateProgressBar does not take them for
    // new arrivals.
    if (const cUserData* progress = cUserData::mSingleton)
        mLastChestCount = filledSlots(*progress);
    // The clock is clear before the first look at the bar: a level-up found here runs its animation
    // to the end, which brings the bar back into view.
    mLevelUpTime = 0.0f;
    updateProgressBar();
    schedule(this, &cTopInfoPanel::update, kUpdateSeconds, false);
    updateNextLevelupReward();
}

cTopInfoPanel::~cTopInfoPanel() = default;

// Built hidden in every mode until setBackVisible reveals it. Like the other buttons it reports to
// onButtonPressed, which tells them apart by tag.
void cTopInfoPanel::createBackButton(float top)
{
    auto* back = new cButtonNormal(kBackImage, cLocalizedString("", FromFLOC));
    back->setScale(GetButtonScale());
    back->setShortcutKey(kBackKey);
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition({10.0f, top - 10.0f - GetTopPanelSize()});
    back->setVisible(false);
    back->mOnPressed.addHandler(this, &cTopInfoPanel::onButtonPressed);
    addChild(back, 1, kTagBack);
}

void cTopInfoPanel::createCounters(float top)
{
    addChild(makeSprite(kChestImage, {1.0f, 0.5f}, {1240.0f, top - 36.0f}), 1);
    cLabel* chests = makeLabel(LocalizedStringPrintf("%d", mChests), nullptr);
    chests->setAnchorPoint({0.0f, 0.5f});
    chests->setPosition({1245.0f, top - 40.0f});
    addChild(chests, 0, kTagChests);

    addChild(makeSprite(kGemImage, {1.0f, 0.5f}, {1057.0f, top - 35.0f}), 1);
    cLabel* gems = makeLabel(LocalizedStringPrintf("%d", mGems), nullptr);
    gems->setAnchorPoint({0.0f, 0.5f});
    gems->setPosition({1060.0f, top - 35.0f});
    addChild(gems, 0, kTagGems);

    auto* shop = new cButtonNormal(kShopImage, cLocalizedString("", FromFLOC));
    // The whole counter row to its left opens the shop as well.
    shop->setTouchExtend({290.0f, 0.0f, 0.0f, 0.0f});
    shop->setPosition({1319.0f, top - 35.0f});
    shop->mOnPressed.addHandler(this, &cTopInfoPanel::onButtonPressed);
    addChild(shop, 1, kTagShop);
}

void cTopInfoPanel::createSettingsButton(float right, float top)
{
    auto* settings = new cButtonNormal(kSettingsImage, cLocalizedString("", FromFLOC));
    settings->setAnchorPoint({1.0f, 1.0f});
    settings->setPosition({right + 1.0f, top + 3.0f});
    settings->mOnPressed.addHandler(this, &cTopInfoPanel::onButtonPressed);
    addChild(settings, 0, kTagSettings);
}

// Sets the resting places. animateBarAndLevel later derives the same heights from kBarDrop and
// kLevelRise, so a change of height belongs in those constants.
void cTopInfoPanel::createLevelAndBar(float top)
{
    const bool hud = mMode == eScreenMode::DriveHud;
    const cUserData* progress = cUserData::mSingleton;
    cLabel* level =
        makeLabel(LocalizedStringPrintf("LEVEL - %d", progress ? progress->getLevel() : 1), kSmallFont);
    level->setAnchorPoint({0.5f, 1.0f});
    level->setPosition({hud ? kHudCentreX : kLevelX, top + kLevelRise});
    addChild(level, 2, kTagLevel);

    auto* bar = new cSlider(kXpBarImage, kXpTrack, kXpFill, eSliderType::Fill);
    bar->setActive(false);
    bar->setAnchorPoint({0.5f, 0.5f});
    const sGuiVec2 barPosition{hud ? kHudCentreX : kBarX, top - kBarDrop};
    bar->setPosition(barPosition);
    addChild(bar, 1, kTagXpBar);

    // On the bar, so that it leaves and returns with it during a level-up.
    cLabel* text = makeLabel(cLocalizedString("", FromFLOC), nullptr);
    text->setScale(kXpTextScale);
    text->setPosition({bar->getContentSize().x / 2.0f, bar->getContentSize().y / 2.0f});
    bar->addChild(text, 2, kTagXpText);
}

void cTopInfoPanel::show()
{
    setVisible(true);
}

void cTopInfoPanel::hide()
{
    setVisible(false);
}

void cTopInfoPanel::setBackVisible(bool visible)
{
    if (cWidget* back = getChildByTag(kTagBack))
        back->setVisible(visible);
}

void cTopInfoPanel::setSettingsVisible(bool visible)
{
    if (cWidget* settings = getChildByTag(kTagSettings))
        settings->setVisible(visible);
}

// The fill's end is the bar's left edge plus the filled share of its scaled width. With a centre
// of 750, a width of 668 and a value of 0.25 this gives 750 - 334 + 167 = 583. Without a bar the
// centre itself is returned.
sGuiVec2 cTopInfoPanel::getXpSliderProgressPos()
{
    const float y = safeTop() - 45.0f;
    const float centre = safeRight() / 2.0f;
    auto* bar = getChildByTag<cSlider>(kTagXpBar);
    if (!bar)
        return {centre, y};
    const float width = bar->getContentSize().x * bar->getScaleXY().x;
    return {centre - width / 2.0f + bar->getValue() * width, y};
}

void cTopInfoPanel::onButtonPressed(cButton* button)
{
    // A null button maps to -1, which matches no tag and ends in the default branch.
    switch (button ? button->getTag() : -1)
    {
    case kTagSettings:
        if (mDock && !isMissingBaseScreen(mDock, kSettingsPanel))
            mDock->changePanel(kSettingsPanel);
        break;
    case kTagShop:
        if (mDock && !isMissingBaseScreen(mDock, kShopPanel))
            mDock->changePanel(kShopPanel);
        break;
    case kTagBack:
        if (mDock)
            mDock->back();
        mOnBack.raiseNow(this);
        break;
    default:
        break;
    }
}

void cTopInfoPanel::update(float dt)
{
    updateProgressBar();
    if (const cUserData* progress = cUserData::mSingleton)
    {
        const int gems = progress->getCurrency(eCurrencyType::Gems);
        if (gems != mGems)
        {
            mGems = gems;
            if (auto* label = getChildByTag<cLabel>(kTagGems))
                label->setText(LocalizedStringPrintf("%d", mGems));
        }
        // Leaves out the chests still on their way, so the number rises once the reward chest has
        // arrived rather than when it is granted.
        const int chests = filledSlots(*progress);
        if (chests != mChests)
        {
            mChests = chests;
            if (auto* label = getChildByTag<cLabel>(kTagChests))
                label->setText(LocalizedStringPrintf("%d", mChests));
        }
    }
    // Double damage goes first: placeBooster picks the height of the experience icon by whether
    // the damage icon exists at that moment.
    updateBooster(ePassiveItem::DoubleDamage, kTagBooster1);
    updateBooster(ePassiveItem::DoubleExperience, kTagBooster0);

    if (mLevelUpTime > 0.0f)
    {
        mLevelUpTime -= dt;
        if (mLevelUpTime <= 0.0f)
        {
            stopLevelUpAnim();
            // Set to exactly 0 because updateProgressBar compares with ==; a leftover of, say,
            // -0.05 would block every later level-up.
            mLevelUpTime = 0.0f;
        }
    }
}

// Creates, refreshes or removes one booster icon. An expired booster keeps a greyed icon in the
// base menus but loses it in the other modes, so there an icon exists just while its timer runs.
// Without player data the timer counts as 0.
void cTopInfoPanel::updateBooster(int item, long long tag)
{
    const cUserData* progress = cUserData::mSingleton;
    const int seconds = progress ? progress->getPassiveItemTimer(static_cast<ePassiveItem::Enum>(item)) : 0;
    const bool active = seconds > 0;
    auto* icon = getChildByTag<cAnimSprite>(tag);
    if (!active && mMode != eScreenMode::BaseMenus)
    {
        if (icon)
            removeChild(icon);
        return;
    }
    if (!icon)
    {
        icon = new cAnimSprite(kBoostsImage, kBoostTile);
        icon->setTileIndexInt(item == ePassiveItem::DoubleDamage ? 1 : 0);
        const float w = kBoostTile.x;
        // The second booster's timer sits further right on its picture.
        const float timerX = item == ePassiveItem::DoubleDamage ? w / 2.0f + 15.0f : w / 2.0f - 7.0f;
        cLabel* timer = makeLabel(cLocalizedString("", FromFLOC), kNumbersFont);
        timer->setPosition({timerX, -5.0f});
        icon->addChild(timer, 0, kTagBoosterTimer);
        addChild(icon, item == ePassiveItem::DoubleDamage ? 0 : 1, tag);
    }
    placeBooster(item, icon);
    if (auto* timer = icon->getChildByTag<cLabel>(kTagBoosterTimer))
        timer->setText(
            cLocalizedString(seconds >= 1 ? FormatTimeShortSecOnly(float(seconds)).c_str() : "", FromFLOC));
    icon->setMaterial(active ? nullptr : mGreyMaterial.get());
    icon->setOpacity(active ? 1.0f : kInactiveOpacity);
}

// Called at every refresh, not just on creation, because on the HUD the experience icon moves:
// with the damage icon present it sits at top - 120, below it, and without it at top - 36.
void cTopInfoPanel::placeBooster(int item, cWidget* icon)
{
    const float left = safeLeft();
    const float top = safeTop();
    const bool hud = mMode == eScreenMode::DriveHud;
    if (item == ePassiveItem::DoubleDamage)
        icon->setPosition({left + (hud ? 309.0f : 205.0f), top - 36.0f});
    else if (!hud)
        icon->setPosition({left + 85.0f, top - 36.0f});
    else
        icon->setPosition({left + 319.0f, getChildByTag(kTagBooster1) ? top - 120.0f : top - 36.0f});
}

void cTopInfoPanel::updateProgressBar()
{
    auto* bar = getChildByTag<cSlider>(kTagXpBar);
    auto* text = bar ? bar->getChildByTag<cLabel>(kTagXpText) : nullptr;
    cUserData* progress = cUserData::mSingleton;
    if (!bar || !text || !progress)
        return;

    const int experience = progress->getCurrency(eCurrencyType::Experience);
    const int threshold = progress->getExperienceThreshold();
    // Both numbers are converted first, as integer division would give 0 until the bar is full. A
    // threshold of 0 or less shows an empty bar instead of dividing by it.
    bar->setValue(threshold > 0 ? float(experience) / float(threshold) : 0.0f);

    // Chests in flight count here, so a slot meant for one of them is not given out twice.
    const int chests = chestsWithWaiting(*progress);
    if (chests >= kChestSlots && experience == threshold)
    {
        // The tag marks a running blink; without this test each tick would stack two more endless
        // actions on the text.
        if (!text->getActionByTag(kActionHalted))
            showHalted(text);
    }
    else
    {
        text->setText(LocalizedStringPrintf("%d / %d", experience, threshold));
        if (text->getActionByTag(kActionHalted))
        {
            // All actions are stopped because the one that swaps the two messages has no tag. The
            // colour is reset since the blink may stop while the text is partly red.
            text->stopAllActions();
            text->setColor(kWhite);
        }
    }

    const int filled = filledSlots(*progress);
    // The level label changes when a slot is newly filled, not at the level-up itself, so the new
    // number comes with the arrival of the chest.
    if (filled > mLastChestCount)
        if (auto* level = getChildByTag<cLabel>(kTagLevel))
            level->setText(LocalizedStringPrintf("LEVEL - %d", progress->getLevel()));

    // A level-up needs an idle clock, a free slot and no other state on top; otherwise the
    // experience stays untouched and the test repeats at the next call.
    if (mLevelUpTime == 0.0f && chests < kChestSlots && singleState())
    {
        int chestType = sChestSlot::Normal;
        // Any surplus is carried over. In the menus at level 2 with 170 experience and a threshold
        // of 150, the experience drops to 20, the Rare chest for level 3 is added with a delay of
        // 3.75 s, and the threshold becomes 300.
        if (experience >= threshold)
        {
            progress->setCurrency(eCurrencyType::Experience, experience - threshold);
            // The sum must equal the length of the chest's sequence in startLevelUpAnim, since it
            // sets both the addChest delay and the animation's clock.
            chestAnimDelay = 0.0f;
            for (float part : kChestFlight)
                chestAnimDelay += part;
            chestAnimDelay += mMode == eScreenMode::DriveHud ? kHudChestFlightSeconds : kChestFlightSeconds;
            chestType = levelUpChestType(progress->getLevel() + 1);
            progress->addChest(static_cast<sChestSlot::Enum>(chestType), chestAnimDelay);
            progress->setExperienceThreshold(nextXpThreshold(threshold));
            // Comes after the reward has been worked out from the old level plus one;
            // startLevelUpAnim then reads the raised level as the new one.
            progress->levelUp();
        }
        if (progress->isLevelUpPending())
        {
            startLevelUpAnim(chestAnimDelay, chestType);
            // Added after the call, because startLevelUpAnim returns early if the clock already
            // runs. The += keeps the extra 3.5 s that the call adds for an unlocked weapon.
            mLevelUpTime += chestAnimDelay;
            progress->clearLevelUpPending();
        }
    }
    mLastChestCount = filled;
}

// Two endless actions run side by side on the text: a red and white blink with a period of 0.6 s,
// and a change between the two messages every 2 s. Just the blink carries kActionHalted, which
// updateProgressBar takes as the sign that both are running.
void cTopInfoPanel::showHalted(cWidget* text)
{
    setLabelText(text, kHaltedFull);
    auto* blink =
        new cGuiRepeatForever(new cGuiSequence(colourTo(0.3f, kRed), colourTo(0.3f, kWhite), nullptr));
    blink->setTag(kActionHalted);
    text->runAction(blink);
    text->runAction(new cGuiRepeatForever(
        new cGuiSequence(wait(2.0f), new cGuiActionCallback("", &showHaltedLevel, 0.0f), wait(2.0f),
                         new cGuiActionCallback("", &showHaltedFull, 0.0f), nullptr)));
}

void cTopInfoPanel::animateBarAndLevel(float y, float seconds)
{
    cWidget* bar = getChildByTag(kTagXpBar);
    cWidget* level = getChildByTag(kTagLevel);
    if (!bar || !level)
        return;
    bar->runAction(moveTo(seconds, {bar->getPosition().x, y - kBarDrop}));
    level->runAction(moveTo(seconds, {level->getPosition().x, y + kLevelRise}));
}

void cTopInfoPanel::startLevelUpAnim(float delay, int chestType)
{
    removeChildByTag(kTagNextReward);
    cWidget* bar = getChildByTag(kTagXpBar);
    cWidget* level = getChildByTag(kTagLevel);
    if (!bar || !level || mLevelUpTime > 0.0f)
        return;
    const float top = safeTop();
    const float right = safeRight();
    const bool hud = mMode == eScreenMode::DriveHud;
    const cUserData* progress = cUserData::mSingleton;
    const int newLevel = progress ? progress->getLevel() : 1;

    bar->runAction(moveTo(0.5f, {bar->getPosition().x, top + kOutOfView}));
    level->runAction(moveTo(0.5f, {level->getPosition().x, top + kOutOfView}));

    const sGuiVec2 labelPosition{right / 2.0f, top - 30.0f};
    auto* oldLevel = new cMultiLabel(LocalizedStringPrintf("LEVEL - %d", newLevel - 1), kLevelLabelWidth,
                                     static_cast<cFont*>(nullptr));
    oldLevel->setAnchorPoint({0.5f, 0.5f});
    oldLevel->setPosition(labelPosition);
    oldLevel->setOpacity(0.0f);
    addChild(oldLevel, 2);
    oldLevel->runAction(new cGuiSequence(wait(0.3f), opacityTo(0.3f, 1.0f), wait(0.9f), scaleTo(0.2f, 2.0f),
                                         scaleTo(0.2f, 0.0f), new cGuiRemove(), nullptr));

    auto* nextLevel = new cMultiLabel(LocalizedStringPrintf("LEVEL - %d", newLevel), kLevelLabelWidth,
                                      static_cast<cFont*>(nullptr));
    nextLevel->setAnchorPoint({0.5f, 0.5f});
    nextLevel->setPosition(labelPosition);
    nextLevel->setOpacity(0.0f);
    addChild(nextLevel, 2);
    nextLevel->runAction(new cGuiSequence(wait(2.0f), opacityTo(0.03f, 1.0f), scaleTo(0.2f, 1.4f),
                                          scaleTo(0.2f, 1.0f), wait(1.25f), opacityTo(0.3f, 0.0f),
                                          new cGuiRemove(), nullptr));

    auto* chest = new cAnimSprite(kChestsImage, kChestTile);
    chest->setTileIndexInt(chestType + 1);
    chest->setPosition({labelPosition.x, labelPosition.y - 80.0f});
    chest->setScale(0.0f);
    chest->setOpacity(0.0f);
    addChild(chest, 6);
    // The HUD has no chest counter, so there the chest flies to a fixed spot near the right edge.
    // Elsewhere the goal lies 100 left of the counter label: with the label at x 1245 the chest
    // ends at 1145.
    sGuiVec2 target{right - 55.0f, top - 180.0f};
    if (!hud)
        if (cWidget* counter = getChildByTag(kTagChests))
            target = {counter->getPosition().x - 100.0f, counter->getPosition().y};
    // The fade runs while the scale is still 0, so the chest first shows as it grows: full size at
    // 2.7 s, down to 0.6 at 3.0 s, held until 3.5 s, then the move.
    chest->runAction(new cGuiSequence(
        wait(kChestFlight[0]), opacityTo(kChestFlight[1], 1.0f), scaleTo(kChestFlight[2], 1.0f),
        scaleTo(kChestFlight[3], 0.6f), wait(kChestFlight[4]),
        moveTo(hud ? kHudChestFlightSeconds : kChestFlightSeconds, target), new cGuiRemove(), nullptr));

    const cGameData* data = cGameData::mSingleton;
    const cWeaponData* unlocked = nullptr;
    // The search stops at the first weapon whose unlock level equals the new level; without game
    // data or a match the animation ends with the chest.
    for (int i = 0; data && i < data->getNumWeapons() && !unlocked; ++i)
        if (const cWeaponData* weapon = data->getWeaponByIndex(i); weapon && weapon->mUnlockLevel == newLevel)
            unlocked = weapon;
    if (!unlocked || unlocked->mId == -1)
        return;

    auto* picture = new cAnimSprite(kWeaponsImage, kWeaponTile);
    picture->setTileIndex({0.0f, float(unlocked->mId)});
    picture->setPosition({kHudCentreX, top - 250.0f});
    picture->setVisible(false);
    addChild(picture, 1);
    AnimateInOutSprite(picture, delay, kWeaponShowSeconds, 1.0f);

    cLabel* name = makeLabel(LocalizedStringPrintf("%s", unlocked->mName.c_str()), nullptr);
    name->setPosition({153.0f, 170.0f});
    picture->addChild(name, 0);
    // After the delay, the steps of 0.5, 1 and 2 s add up to kWeaponShowSeconds, and the caption
    // below ends at the same moment. A change to one of these times needs the others changed with
    // it.
    name->runAction(new cGuiSequence(wait(delay), new cGuiActionCallback("", &playUnlockSound, 0.0f),
                                     wait(0.5f), opacityTo(1.0f, 1.0f), wait(2.0f), new cGuiRemove(),
                                     nullptr));

    cLabel* caption = makeLabel(cLocalizedString("unlocked", FromFLOC), nullptr);
    caption->setPosition({115.0f, 0.0f});
    caption->setScale(0.8f);
    caption->setColor(kUnlockedColour);
    caption->setOpacity(0.0f);
    picture->addChild(caption, 0);
    caption->runAction(
        new cGuiSequence(wait(delay + 0.5f), opacityTo(1.0f, 1.0f), wait(2.0f), new cGuiRemove(), nullptr));
    // Keeps the bar away for the weapon as well: the clock ends up at 3.5 + 3.75 = 7.25 s in the
    // menus or 7.75 s on the HUD.
    mLevelUpTime += kWeaponShowSeconds;
}

// Called by update when the clock runs out. The reward picture, which exists on the HUD alone, is
// rebuilt for the next level and fades in after 1 s, by when the bar has finished its return of
// 0.5 s.
void cTopInfoPanel::stopLevelUpAnim()
{
    updateNextLevelupReward();
    if (cWidget* reward = getChildByTag(kTagNextReward))
    {
        reward->setOpacity(0.0f);
        reward->runAction(new cGuiSequence(wait(1.0f), opacityTo(0.5f, 1.0f), nullptr));
    }
    animateBarAndLevel(safeTop(), 0.5f);
}

void cTopInfoPanel::updateNextLevelupReward()
{
    if (mMode != eScreenMode::DriveHud)
        return;
    // The old picture goes first, so that at most one carries the tag. Without player data level 2
    // is assumed, which gives a Normal chest.
    removeChildByTag(kTagNextReward);
    const cUserData* progress = cUserData::mSingleton;
    const int next = progress ? progress->getLevel() + 1 : 2;
    auto* chest = new cAnimSprite(kChestsImage, kChestTile);
    chest->setScale(kRewardScale);
    chest->setTileIndexInt(levelUpChestType(next) + 1);
    chest->setPosition({1129.0f, safeTop() - 43.0f});
    addChild(chest, 1, kTagNextReward);
}
