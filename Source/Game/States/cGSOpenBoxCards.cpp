// The prize cards of the chest opening: one card at a time with its details and the count-up to the
// new holding, and the overview of the whole chest.

#include "Game/States/cGSOpenBox.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiEase.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/state/StateManager.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Chests/cGuiSetString.h"
#include "Game/States/cGSBase.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovk;

namespace
{
constexpr const char* kCardImage = "images/Chest_Item.png";
constexpr const char* kPowerupIcons = "images/Shop_Powerup_icons_no_bg.png";
constexpr const char* kCarsImage = "images/cars.png";
constexpr const char* kGemImage = "images/MainMenu_Header_Gem.png";
constexpr const char* kStarImage = "images/star.png";
constexpr const char* kBoostsImage = "images/MainMenu_Header_Boosts.png";
constexpr const char* kHeaderImage = "images/Chest_Opening_Header.png";
constexpr const char* kSmallHeaderImage = "images/Chest_Opening_Header_small.png";
constexpr const char* kArrowImage = "images/leveluparrow.png";
constexpr const char* kFlareImage = "images/flare.png";
constexpr const char* kBarImage = "images/garage/unlock_bar.png";
constexpr const char* kFreeButtonImage = "images/Button_300.png";
constexpr const char* kBigFont = "fonts/font_luckiest_big.fnt";
// Action names passed to runActions: this one goes to the widgets that pop in on a single card,
// the next one to the cards of the overview and their children.
constexpr const char* kRevealAction = "ChestPrizeOut";
constexpr const char* kOverviewAction = "ChestEnd";
constexpr const char* kText = "LocalizedText";
// Tile sizes by which cAnimSprite cuts the three sheets. The cards pass a prize's id straight in
// as the tile index, so the order of the tiles in a sheet has to match the ids.
constexpr sGuiVec2 kPowerupTile{246.0f, 160.0f};
constexpr sGuiVec2 kCarTile{300.0f, 128.0f};
constexpr sGuiVec2 kBoostTile{215.0f, 68.0f};
// Both parts of the bar come from one image: the base is the 340 x 48 strip at y = 48, the fill
// the strip of the same size at y = 0. The sizes must stay equal or the fill won't cover its base.
constexpr sGuiRectangle kBarBase{0.0f, 48.0f, 340.0f, 48.0f};
constexpr sGuiRectangle kBarFill{0.0f, 0.0f, 340.0f, 48.0f};
constexpr sGuiColor3f kHeadingColor{227.0f / 255.0f, 242.0f / 255.0f, 19.0f / 255.0f};
constexpr sGuiColor3f kXpColor{234.0f / 255.0f, 246.0f / 255.0f, 17.0f / 255.0f};
// Where a single card lands after its flight from the chest. The overview doesn't use it and takes
// its places from overviewPlace().
constexpr sGuiVec2 kCardTarget{600.0f, 700.0f};
constexpr float kValueWidth = 500.0f;
// Seconds by which a new text trails the start of its label's bounce, so that the words change
// while the label is moving.
constexpr float kTextChangeDelay = 0.2f;
constexpr float kBounce = 1.2f;
constexpr float kFlareTurn = 0.2f;
constexpr float kFlareTurnSeconds = 0.1f;

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

// Printf-style helper. Output beyond 255 characters is cut off, and the arguments go to snprintf
// unchecked, so a std::string has to be passed as c_str() and the pattern must match the types.
template <class... A> std::string format(const char* pattern, A... values)
{
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), pattern, values...);
    return buffer;
}

/// Plays a typed sound effect at its place in a sequence.
class cPlaySoundTypeAction : public cGuiFiniteTimeAction
{
public:
    explicit cPlaySoundTypeAction(eSoundTypes::Enum type) : mType(type) {}
    // Ignores the progress value and plays on every call. The class therefore sets no duration of
    // its own: stretched over several frames, the sound would start again in each. Without a sound
    // manager the step stays silent and the sequence goes on.
    void update(float) override
    {
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound2D(mType, 1.0f);
    }

private:
    eSoundTypes::Enum mType;
};

// Puts a delay in front of one action. Callers give each tween its own delay counted from the same
// start instead of chaining them, which lets position, scale and opacity run at the same time. The
// nullptr ends the sequence's argument list.
cGuiFiniteTimeAction* after(float delay, cGuiFiniteTimeAction* action)
{
    return new cGuiSequence(new cGuiDelay(delay), action, nullptr);
}

cGuiFiniteTimeAction* tween(cProperty_float* property, float seconds, float to)
{
    return GuiLinearTo(seconds, property, to, eGuiEaseFunction::Linear, 0.0f);
}

cGuiFiniteTimeAction* colorTo(float seconds, const sGuiColor3f& to)
{
    return GuiLinearTo(seconds, cWidget::getPropertyColor(), to, eGuiEaseFunction::Linear, 0.0f);
}

// Swaps the text after kTextChangeDelay. A null label is ignored, so callers can pass the result
// of a tag lookup directly.
void setTextLater(cWidget* label, const std::string& value)
{
    if (label)
        label->runAction(after(kTextChangeDelay, new cGuiSetString(kText, value.c_str())));
}

// Null when the game data is not loaded or gives no vehicle for the id. Callers test the result
// and then leave out the name, the level and the bar.
const cVehicleData* vehicleOf(int id)
{
    const cGameData* data = cGameData::mSingleton;
    return data ? data->getVehicleByID(id) : nullptr;
}

std::string powerupName(int id)
{
    const cGameData* data = cGameData::mSingleton;
    // The range test comes before the lookup, so an id outside 0..Count-1 gives an empty name
    // instead of reaching getPowerupInfo().
    return data && id >= 0 && id < ePowerups::Count ? data->getPowerupInfo(id).mName : std::string();
}

std::string levelText(int level)
{
    // Levels count from 0 and a negative level means the vehicle is not unlocked yet: -1 gives
    // "LOCKED", 0 gives "LEVEL: 1".
    return level < 0 ? std::string("LOCKED") : format("LEVEL: %d", level + 1);
}

/// The parts bar of a vehicle between the level's parts and the next level's.
struct sPartSpan
{
    int base = 0;
    int next = 0;
    float fill(int parts) const
    {
        // With base 20 and next 40, 25 parts fill 0.25 of the bar, and 45 parts are capped at 1.
        // When the next level needs no more parts than this one, the bar counts as full, which
        // also avoids a division by zero.
        return next > base ? std::min(1.0f, float(parts - base) / float(next - base)) : 1.0f;
    }
};

sPartSpan partSpan(const cVehicleData& vehicle, int level)
{
    return {vehicle.getPartCountForLevel(level), vehicle.getPartCountForLevel(level + 1)};
}

int experienceThreshold()
{
    const cUserData* progress = cUserData::mSingleton;
    // At least 1, because callers divide by the result to fill the experience bar.
    return progress ? std::max(1, progress->getExperienceThreshold()) : 1;
}

// Adds the bar under kTagBar, by which showNewHolding() finds it again to move the fill. A card
// can therefore hold only one such bar.
cSlider* addBar(cWidget* card, const sGuiVec2& anchor, const sGuiVec2& at, float value)
{
    auto* bar = new cSlider(kBarImage, kBarBase, kBarFill, eSliderType::Fill);
    bar->setActive(false);
    bar->setAnchorPoint(anchor);
    bar->setPosition(at);
    bar->setValue(value);
    card->addChild(bar, 1, cGSOpenBox::kTagBar);
    return bar;
}

// Adds the label that shows a holding. The parent may be the card itself or, for experience, the
// bar on it, so a later search by tag has to go deeper than the card's direct children.
cMultiLabel* addValue(cWidget* parent, const std::string& value, const char* font, const sGuiVec2& anchor,
                      const sGuiVec2& at, long long tag)
{
    auto* label = new cMultiLabel(text(value.c_str()), kValueWidth, font);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 2, tag);
    return label;
}

// Shared by the old and the new gem count, so that the label keeps the same markup when its number
// changes.
std::string gemsText(int gems)
{
    return format("#e4f40f%d#BASE\x01", gems);
}

const char* headingOf(int type)
{
    switch (type)
    {
    case eChestPrizeType::Powerup:
        return "POWERUP";
    case eChestPrizeType::VehiclePart:
        return "VEHICLE PART";
    case eChestPrizeType::Booster:
        return "BOOST";
    // Gems and experience share this heading.
    default:
        return "RESOURCE";
    }
}

/// Pops each widget in after the one before it.
void reveal(const std::vector<cWidget*>& widgets)
{
    // Each widget starts 0.05 s after the one before it: 0.25, 0.30, 0.35 and so on. The pointers
    // are used unchecked, so the list must hold no null.
    float delay = 0.25f;
    for (cWidget* widget : widgets)
    {
        // The pop ends at the scale the widget already had, so that scale has to be set before
        // this call. The arrow at 0.75 shrinks from 1.125 back to 0.75.
        const float scale = widget->getScale();
        // Hidden at once, since the fade only begins after the delay; otherwise the widget would
        // be seen at full opacity before it pops in.
        widget->setOpacityHier(0.0f);
        widget->runActions(kRevealAction, 0,
                           after(delay, tween(cWidget::getPropertyOpacityHier(), 0.2f, 1.0f)),
                           after(delay, GuiLinearFromTo(0.2f, cWidget::getPropertyScale(), 1.5f * scale,
                                                        scale, eGuiEaseFunction::Linear, 0.0f)));
        delay += 0.05f;
    }
}

// Brightens the widget to twice its colour within 0.05 s, then brings it back from 0.1 s after the
// delay. It ends at plain white (1, 1, 1), whatever tint it had before.
void flash(cWidget* widget, float delay, int number)
{
    widget->runActions(kOverviewAction, number, after(delay, colorTo(0.05f, {2.0f, 2.0f, 2.0f})),
                       after(delay + 0.1f, colorTo(0.25f, {1.0f, 1.0f, 1.0f})));
}

// Place of card i out of n, centred on x = 750 with 380 between neighbours. Three cards share one
// row at x = 370, 750 and 1130; other counts are split into an upper and a lower row.
sGuiVec2 overviewPlace(int i, int n)
{
    if (n == 3)
        return {370.0f + 380.0f * float(i), 500.0f};
    // The upper row takes the odd card. For n = 5, h is 3: the upper row stands at x = 370, 750
    // and 1130.
    const int h = (n + 1) / 2;
    if (i < h)
        return {750.0f + 190.0f * float(1 - h) + 380.0f * float(i), 740.0f};
    // The lower row holds n - h cards and is centred by its own count. For n = 5 that is two
    // cards, at x = 560 and 940.
    return {750.0f + 190.0f * float(h - n + 1) + 380.0f * float(i - h), 260.0f};
}
} // namespace

// Without overview, shows only the first record that is not empty and restarts the card phases.
// Since showNewHolding() empties the record it has counted up, the next call finds the following
// prize by itself. With overview, lays out a card for each filled record and leaves the phase
// alone.
void cGSOpenBox::showPrize(const sChestContents& contents, bool overview)
{
    cDockLayout* screen = mScreen.get();
    if (!screen)
        return;
    cWidget* box = screen->getChildByTag(kTagChest);
    // Cards fly out of the chest's current position; the fixed point stands in when the chest
    // widget is gone.
    const sGuiVec2 from = box ? box->getPosition() : sGuiVec2{750.0f, 500.0f};
    const int count = contents.getPrizeCount();
    for (int i = 0; i < sChestContents::kMaxPrizes; ++i)
    {
        const sChestPrize& prize = contents.prizes[i];
        if (prize.type == eChestPrizeType::None)
            continue;
        if (!overview)
        {
            // Set only once a filled record is found, so a call with nothing left to show changes
            // neither the phase nor the current prize. showCardDetails() and showNewHolding() work
            // on this index.
            mCurrentPrize = i;
            mPhaseTime = 0.0f;
            mPhase = 0;
        }
        auto* card = new cSprite(kCardImage);
        card->setPosition(from);
        card->setActive(true);
        screen->addChild(card, 2, kTagCard);
        // Overview cards start one after another, 0.15 s apart: record 0 at 0.2 s, record 2 at 0.5
        // s.
        const float d = overview ? 0.2f + 0.15f * float(i) : 0.2f;
        if (!overview)
        {
            // The tweens wait 0.2 s. Without this the card would lie at full size over the chest
            // until they begin.
            card->setScale(0.0f);
            if (cSoundMgr* sounds = cSoundMgr::mSingleton)
                sounds->playSound2D(eSoundTypes::CardPull, 1.0f);
            card->runActions(after(d, GuiLinearFromTo(kCardFlight, cWidget::getPropertyPosition(), from,
                                                      kCardTarget, eGuiEaseFunction::Linear, 0.0f)),
                             after(d, GuiLinearFromTo(kCardFlight, cWidget::getPropertyScale(), 0.0f, 1.0f,
                                                      eGuiEaseFunction::Linear, 0.0f)),
                             after(d, GuiLinearFromTo(0.3f, cWidget::getPropertyOpacityHier(), 0.0f, 1.0f,
                                                      eGuiEaseFunction::Linear, 0.0f)),
                             after(d + kCardFlight, new cPlaySoundTypeAction(eSoundTypes::CardAnimEnd)));
        }
        else
        {
            card->setPosition(overviewPlace(i, count));
            card->setOpacityHier(0.0f); // the card's words and pictures come in with it
            card->runActions(kOverviewAction, 0,
                             after(d, GuiLinearFromTo(0.3f, cWidget::getPropertyScale(), 2.0f, 1.0f,
                                                      eGuiEaseFunction::InversePower, 1.5f)),
                             after(d, tween(cWidget::getPropertyOpacityHier(), 0.1f, 1.0f)),
                             after(d, colorTo(0.05f, {2.0f, 2.0f, 2.0f})),
                             after(d + 0.1f, colorTo(0.25f, {1.0f, 1.0f, 1.0f})),
                             after(d + 0.3f, new cPlaySoundTypeAction(eSoundTypes::CardAnimEnd)));
        }
        // Has to come before the flashes below, which run over the children the card has by then.
        addCardContents(card, prize, overview);
        if (overview)
        {
            // The card's own actions use number 0, so its children count from 1 and no two share a
            // number.
            int number = 1;
            for (const cWidget::sChild& child : card->getChildren())
                flash(child.widget.get(), d, number++);
        }
        if (!overview)
            return;
    }
}

// Fills a card with picture, title and amount, for the single card and the overview alike. A type
// without a case gets no picture and an empty title. Only the overview can add the free upgrade
// button.
void cGSOpenBox::addCardContents(cWidget* card, const sChestPrize& prize, bool overview)
{
    const sGuiVec2 size = card->getContentSize();
    const float cx = size.x / 2.0f;
    cWidget* picture = nullptr;
    std::string title;
    std::string amount = format("+%d", prize.count);
    switch (prize.type)
    {
    case eChestPrizeType::Powerup:
    {
        auto* icon = new cAnimSprite(kPowerupIcons, kPowerupTile);
        icon->setTileIndexInt(prize.id);
        icon->setPosition({cx, 122.0f});
        picture = icon;
        title = powerupName(prize.id);
        break;
    }
    case eChestPrizeType::VehiclePart:
    {
        auto* car = new cAnimSprite(kCarsImage, kCarTile);
        car->setTileIndexInt(prize.id);
        car->setPosition({cx, 140.0f});
        picture = car;
        if (const cVehicleData* vehicle = vehicleOf(prize.id))
            title = vehicle->getName();
        break;
    }
    case eChestPrizeType::Gems:
        picture = new cSprite(kGemImage);
        picture->setPosition({cx, 140.0f});
        title = "GEM";
        break;
    case eChestPrizeType::Experience:
        picture = new cSprite(kStarImage);
        picture->setPosition({cx, 140.0f});
        title = "XP";
        break;
    case eChestPrizeType::Booster:
    {
        auto* boost = new cAnimSprite(kBoostsImage, kBoostTile);
        boost->setTileIndexInt(prize.id);
        boost->setPosition({cx, 140.0f});
        picture = boost;
        title = prize.id == ePassiveItem::DoubleExperience ? "DOUBLE XP" : "DOUBLE DAMAGE";
        // A booster's count is in minutes, while the formatter is given seconds: 30 becomes 1800.
        amount = "+" + FormatTimeClash(float(prize.count) * 60.0f, false);
        break;
    }
    default:
        break;
    }
    if (picture)
        card->addChild(picture, 0);
    auto* titleLabel = new cLabel(text(title.c_str()), static_cast<cFont*>(nullptr));
    titleLabel->setPosition({cx, size.y - 30.0f});
    // Long titles are shrunk to leave 20 pixels of the card's width free, short ones are never
    // enlarged. A 400 wide title on a 340 wide card gets 320 / 400 = 0.8. An empty title may have
    // no width and must not be divided by.
    const float width = titleLabel->getContentSize().x;
    if (width > 0.0f)
        titleLabel->setScale(std::min(1.0f, (size.x - 20.0f) / width));
    card->addChild(titleLabel, 1);
    auto* amountLabel = new cLabel(text(amount.c_str()), static_cast<cFont*>(nullptr));
    amountLabel->setPosition({cx, 29.0f});
    card->addChild(amountLabel, 1);

    const cUserData* progress = cUserData::mSingleton;
    if (!overview || prize.type != eChestPrizeType::VehiclePart || !progress)
        return;
    const int level = progress->getVehicleLevel(prize.id);
    // No button once the vehicle has reached its last available level. At level 2 with level 3
    // available it reads "FREE UPGRADE", at level -1 "FREE UNLOCK".
    if (level >= progress->getVehicleLastAvailableLevel(prize.id))
        return;
    auto* button = new cButtonNormal(kFreeButtonImage, text(level < 0 ? "FREE UNLOCK" : "FREE UPGRADE"));
    button->setPosition({cx, -40.0f});
    button->setTouchExtend({10.0f, 10.0f, 200.0f, 0.0f});
    button->mOnPressed.addHandler(this, &cGSOpenBox::onFreeUpgradePressed);
    // The vehicle's id is the button's tag; onFreeUpgradePressed() reads it back to know which
    // vehicle was chosen.
    card->addChild(button, 1, prize.id);
}

// Adds the heading and the old holding to the current card and pops them in. It must run before
// showNewHolding(), which finds the value, the bar and the part count by the tags given here. The
// prize record is only read.
void cGSOpenBox::showCardDetails()
{
    cDockLayout* screen = mScreen.get();
    cWidget* card = screen ? screen->getChildByTag(kTagCard) : nullptr;
    const cUserData* progress = cUserData::mSingleton;
    if (!card || !progress || mCurrentPrize < 0 || mCurrentPrize >= sChestContents::kMaxPrizes)
        return;
    const sChestPrize& prize = mPrizes.prizes[mCurrentPrize];
    std::vector<cWidget*> revealed;

    auto* heading = new cSprite(prize.type == eChestPrizeType::Gems ? kSmallHeaderImage : kHeaderImage);
    heading->setAnchorPoint({0.0f, 0.5f});
    heading->setPosition({310.0f, 195.0f});
    card->addChild(heading, 1);
    auto* word = new cLabel(text(headingOf(prize.type)), static_cast<cFont*>(nullptr));
    word->setColor(kHeadingColor);
    word->setPosition({heading->getContentSize().x / 2.0f, heading->getContentSize().y / 2.0f});
    heading->addChild(word, 1);
    revealed.push_back(heading);

    switch (prize.type)
    {
    case eChestPrizeType::Powerup:
        // The old amount comes from the prize record, not from the user data: the prizes are saved
        // on entry, before any card is shown, so the user data is already ahead of the card.
        addValue(card, format("%s:#e4f40f%d", powerupName(prize.id).c_str(), prize.previous), nullptr,
                 {1.0f, 0.5f}, {765.0f, 95.0f}, kTagValue);
        break;
    case eChestPrizeType::VehiclePart:
        if (const cVehicleData* vehicle = vehicleOf(prize.id))
        {
            const int level = progress->getVehicleLevel(prize.id);
            const sPartSpan span = partSpan(*vehicle, level);
            revealed.push_back(
                addValue(card, levelText(level), nullptr, {0.0f, 0.5f}, {430.0f, 140.0f}, kTagValue));
            cSlider* bar = addBar(card, {0.0f, 0.5f}, {425.0f, 85.0f}, span.fill(prize.previous));
            // Counts within the current level, like the bar: 25 parts with base 20 and next 40
            // read "5 / 20".
            auto* parts = new cLabel(
                LocalizedStringPrintf("%d / %d", prize.previous - span.base, span.next - span.base),
                static_cast<cFont*>(nullptr));
            parts->setPosition({bar->getContentSize().x / 2.0f, bar->getContentSize().y / 2.0f});
            bar->addChild(parts, 1, kTagParts);
            revealed.push_back(bar);
        }
        break;
    case eChestPrizeType::Gems:
        addValue(card, gemsText(prize.previous), kBigFont, {1.0f, 0.5f}, {610.0f, 95.0f}, kTagValue);
        break;
    case eChestPrizeType::Experience:
    {
        const int threshold = experienceThreshold();
        cSlider* bar = addBar(card, {1.0f, 0.5f}, {765.0f, 90.0f},
                              std::min(1.0f, float(prize.previous) / float(threshold)));
        // The value is a child of the bar here, centred on it, and not a direct child of the card.
        addValue(bar, format("%d / %d", prize.previous, threshold), nullptr, {0.5f, 0.5f},
                 {bar->getContentSize().x / 2.0f, bar->getContentSize().y / 2.0f}, kTagValue);
        auto* xp = new cLabel(text("XP"), static_cast<cFont*>(nullptr));
        xp->setAnchorPoint({0.0f, 0.5f});
        xp->setPosition({0.5f, 75.0f});
        xp->setColor(kXpColor);
        bar->addChild(xp, 1);
        revealed.push_back(bar);
        break;
    }
    case eChestPrizeType::Booster:
        revealed.push_back(addValue(card, "TIME: " + FormatTimeClash(float(prize.previous), false), nullptr,
                                    {1.0f, 0.5f}, {765.0f, 85.0f}, kTagValue));
        break;
    default:
        break;
    }

    auto* arrow = new cSprite(kArrowImage);
    arrow->setPosition({350.0f, 95.0f});
    arrow->setScale(0.75f);
    auto* flare = new cSprite(kFlareImage);
    flare->setPosition({arrow->getContentSize().x / 2.0f, arrow->getContentSize().y / 2.0f});
    flare->setOpacity(0.5f);
    // A relative turn repeated without end, so the rotation keeps adding up: 0.2 each 0.1 s.
    flare->runAction(new cGuiRepeatForever(GuiLinearBy(kFlareTurnSeconds, cWidget::getPropertyRotation(),
                                                       kFlareTurn, eGuiEaseFunction::Linear, 0.0f)));
    arrow->addChild(flare, -1);
    card->addChild(arrow, 1);
    revealed.push_back(arrow);
    reveal(revealed);
}

// Turns the card from the old holding to the new one and uses up its record. Only the display
// changes here; nothing is written to the user data.
void cGSOpenBox::showNewHolding()
{
    cDockLayout* screen = mScreen.get();
    cWidget* card = screen ? screen->getChildByTag(kTagCard) : nullptr;
    if (mCurrentPrize < 0 || mCurrentPrize >= sChestContents::kMaxPrizes)
        return;
    // Taken by value, because the record is emptied on the next line. That happens before the card
    // is looked up, so a prize whose card is gone still counts as shown and can't be picked again
    // by showPrize().
    const sChestPrize prize = mPrizes.prizes[mCurrentPrize];
    mPrizes.prizes[mCurrentPrize] = sChestPrize();
    const cUserData* progress = cUserData::mSingleton;
    if (!card || !progress)
        return;
    const int now = prize.previous + prize.count;
    // Searches below the direct children too, since the experience value sits inside the bar.
    cWidget* value = card->getChildByTagRec(kTagValue);
    switch (prize.type)
    {
    case eChestPrizeType::Powerup:
        setTextLater(value, format("%s:#e4f40f%d", powerupName(prize.id).c_str(), now));
        AnimateBounceScale(value, kBounce);
        break;
    case eChestPrizeType::VehiclePart:
    {
        const cVehicleData* vehicle = vehicleOf(prize.id);
        auto* bar = card->getChildByTag<cSlider>(kTagBar);
        cWidget* parts = bar ? bar->getChildByTag(kTagParts) : nullptr;
        if (!vehicle || !value || !parts)
            break;
        // The level is still the one before any upgrade, so bar and count keep the span they had
        // in showCardDetails(). With base 20 and next 40, a new total of 45 reads "25 / 20" on a
        // full bar.
        const int level = progress->getVehicleLevel(prize.id);
        const sPartSpan span = partSpan(*vehicle, level);
        setTextLater(value, levelText(level));
        setTextLater(parts, format("%d / %d", now - span.base, span.next - span.base));
        bar->setValue(span.fill(now));
        // True when the new total is enough for a higher level than the present one. The label
        // only announces it; the upgrade isn't made here.
        if (vehicle->getLevelForPartCount(now) > level)
        {
            auto* available = new cLabel(text(level < 0 ? "UNLOCK AVAILABLE" : "UPGRADE AVAILABLE"),
                                         static_cast<cFont*>(nullptr));
            available->setPosition({card->getContentSize().x / 2.0f, -20.0f});
            card->addChild(available, 2);
            AnimateBounceScale(available, kBounce);
        }
        AnimateBounceScale(parts, kBounce);
        break;
    }
    case eChestPrizeType::Gems:
        setTextLater(value, gemsText(now));
        AnimateBounceScale(value, kBounce);
        break;
    case eChestPrizeType::Experience:
    {
        const int threshold = experienceThreshold();
        // The fill stops at 1 while the text shows the real sum: 120 of 100 gives a full bar, "120
        // / 100" and the level-up label.
        if (auto* bar = card->getChildByTag<cSlider>(kTagBar))
            bar->setValue(std::min(1.0f, float(now) / float(threshold)));
        if (auto* label = dyn_cast<cMultiLabel>(value))
            label->setText(LocalizedStringPrintf("%d / %d", now, threshold));
        AnimateBounceScale(value, kBounce);
        if (now >= threshold)
        {
            auto* levelUp = new cLabel(text("LEVEL UP!"), static_cast<cFont*>(nullptr));
            levelUp->setPosition({585.0f, 140.0f});
            card->addChild(levelUp, 2);
            AnimateBounceScale(levelUp, kBounce);
        }
        break;
    }
    case eChestPrizeType::Booster:
        // Doesn't use the sum from above, because the old time is in seconds and the prize in
        // minutes: 600 s and 30 minutes give 600 + 1800 = 2400 s.
        setTextLater(value, "TIME: " + FormatTimeClash(float(prize.previous + prize.count * 60), false));
        AnimateBounceScale(value, kBounce);
        break;
    default:
        break;
    }
}

// Leaves the chest opening for the base state and hands over the vehicle whose button was pressed.
// Does nothing when the state is already leaving.
void cGSOpenBox::onFreeUpgradePressed(cButton* button)
{
    cGameEngine* engine = cGameEngine::mSingleton;
    if (!button || mLeaving || !engine)
        return;
    // Set only after the checks, so a call that can't go through doesn't block later taps.
    mLeaving = true;
    engine->getStateManager().popState(1, 0.0f, false);
    engine->getStateManager().changeState(cGSBase::kName, "", 0.0f, false);
    // The tag is the vehicle id given in addCardContents(). The target is a static member, so the
    // value doesn't depend on this state, which is being popped.
    cGSBase::mGoToGarage = int(button->getTag());
}
