/*
 * Builds and updates the widgets that garage panels share: arrows with badges, the info box with
 * its stat rows, price buttons, the lock and the level-up effect. Nothing is remembered here; the
 * state is in the widget tree, where a price label or a lock is found again by its tag. The add
 * functions attach what they make to the given parent, while makeArrow() leaves that to its
 * caller. The functions that change an existing widget accept null and do nothing.
 */
#include "Game/Screens/Garage/GaragePanelParts.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cGuiSinAdd.h"
#include "Game/Gui/cSliderUpgrade.h"

using namespace Tovk;

namespace garagepanel
{
namespace
{
constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;
constexpr float kBreath = 0.05f;
constexpr float kBadgeInset = 10.0f;
constexpr float kInfoBoxMargin = 100.0f;
constexpr float kInfoBoxY = 90.0f;
constexpr float kInfoBoxOpacity = 0.7f;
constexpr float kStatScale = 0.8f;
constexpr float kStatArrowScale = 0.4f;
constexpr float kLevelScale = 1.25f;
constexpr sGuiVec2 kPriceTextOffset{0.0f, 25.0f};
constexpr float kPriceLabelY = 40.0f;
// The bar picture holds three strips of 340 x 49, one above the other: the fill at y 0, the frame
// at 49 and the next level's fill at 98.
constexpr sGuiRectangle kBarFrame{0.0f, 49.0f, 340.0f, 49.0f};
constexpr sGuiRectangle kBarFill{0.0f, 0.0f, 340.0f, 49.0f};
constexpr sGuiRectangle kBarNextFill{0.0f, 98.0f, 340.0f, 49.0f};

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

cLabel* addLabel(cWidget* parent, const cLocalizedString& value, const char* font, const sGuiVec2& at)
{
    auto* label = new cLabel(value, font);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}
} // namespace

float arrowHeight(const cDockLayout& panel)
{
    // Half of the safe height beyond 320, plus 200: a safe top of 1000 gives 340 + 200 = 540.
    return (panel.mSafeAreaMax.y - 320.0f) * 0.5f + 200.0f;
}

cButtonNormal* makeArrow(float x, float y, bool mirrored)
{
    auto* arrow = new cButtonNormal(kArrowImage, text(""));
    arrow->setPosition({x, y});
    if (mirrored)
    {
        arrow->setScaleXY({-1.0f, 1.0f});
        // The x scale is negative here, so its swing must be negative too. At the peak the scale
        // is (-1.05, 1.05) and the arrow grows evenly; a positive swing would narrow it to -0.95
        // while it got taller.
        arrow->runAction(new cGuiRepeatForever(
            GuiSinAdd(1.0f, cWidget::getPropertyScaleXY(), sGuiVec2{-kBreath, kBreath})));
    }
    else
        arrow->runAction(new cGuiRepeatForever(GuiSinAdd(1.0f, cWidget::getPropertyScale(), kBreath)));
    return arrow;
}

void setArrowBadge(cWidget* arrow, int count, bool mirrored)
{
    if (!arrow)
        return;
    // Clearing all children keeps repeated calls from stacking badges, and any other child of the
    // arrow goes as well. A count of zero or less then leaves the arrow bare.
    arrow->removeAllChildren();
    if (count <= 0)
        return;
    const sGuiVec2 size = arrow->getContentSize();
    auto* badge = new cSprite(kBadgeImage);
    badge->setPosition({size.x - kBadgeInset, size.y - kBadgeInset});
    // Undoes the parent's flip: -1 times -1 is 1, so the number is not shown in mirror writing.
    if (mirrored)
        badge->setScaleX(-1.0f);
    arrow->addChild(badge, 1);
    const sGuiVec2 badgeSize = badge->getContentSize();
    addLabel(badge, LocalizedStringPrintf("%d", count), kNumbersFont,
             {badgeSize.x / 2.0f, badgeSize.y / 2.0f});
}

cSprite9Patch* addInfoBox(cDockLayout& panel, long long tag)
{
    const float safeWidth = panel.mSafeAreaMax.x - panel.mSafeAreaMin.x;
    const float width = safeWidth - kInfoBoxMargin;
    auto* box = new cSprite9Patch(kInfoBoxImage, {width, kInfoBoxHeight});
    box->setOpacity(kInfoBoxOpacity);
    box->setActive(true);
    // Leaves half the margin on each side: a safe area from 0 to 1500 gives a width of 1400 and a
    // centre at 700 + 50 = 750.
    box->setPosition({panel.mSafeAreaMin.x + width / 2.0f + kInfoBoxMargin / 2.0f, kInfoBoxY});
    panel.addChild(box, 0, tag);
    return box;
}

float rowOffset(const cWidget& box)
{
    // The left margin that centres a row of kRowWidth in the box; it turns negative when the box
    // is narrower than the row.
    return (box.getContentSize().x - kRowWidth) / 2.0f;
}

void addLevelText(cWidget* box, float x, int level)
{
    addLabel(box, text("LEVEL"), nullptr, {x, 140.0f});
    // Levels count from 0 in the data and from 1 on screen.
    cLabel* number = addLabel(box, LocalizedStringPrintf("%d", level + 1), kBigFont, {x, 75.0f});
    number->setScale(kLevelScale);
}

void addStatRow(cWidget* box, const sStatRow& row, const sStatColumns& columns, float y, bool infinite)
{
    cLabel* label = addLabel(box, text(row.label), nullptr, {columns.labelX, y});
    // Anchored at its right middle, the label ends at labelX whatever its length, as the gain does
    // at plusX.
    label->setAnchorPoint({1.0f, 0.5f});
    if (columns.labelScale != 1.0f)
        label->setScale(columns.labelScale);

    if (infinite)
    {
        auto* bar = new cSprite(kInfiniteBarImage);
        bar->setPosition({columns.barX, y});
        box->addChild(bar, 1);
    }
    else
    {
        auto* bar = new cSliderUpgrade(kUpgradeBarImage, kBarFrame, kBarFill, kBarNextFill);
        // The bar takes a fraction: 50 of 200 gives 0.25. A full value of zero or less shows an
        // empty bar instead of dividing by it.
        bar->setValue(row.full > 0.0f ? row.current / row.full : 0.0f);
        bar->setNextUpgradeValue(row.full > 0.0f ? row.next / row.full : 0.0f);
        // The slider only displays a value here, so it must not react to touches.
        bar->setActive(false);
        bar->setPosition({columns.barX, y});
        box->addChild(bar, 1);
        const sGuiVec2 size = bar->getContentSize();
        cLabel* value = addLabel(bar, LocalizedStringPrintf("%d", int(row.current)), nullptr,
                                 {size.x / 2.0f, size.y / 2.0f});
        value->setScale(kStatScale);
    }

    // Both values are cut to whole numbers first, so the gain agrees with the number on the bar.
    // From 10.9 to 11.1 shows +1, while 10.1 to 10.9 shows no gain and no arrow. Infinite rows
    // pass through here too.
    const int gain = int(row.next) - int(row.current);
    if (gain < 1)
        return;
    cLabel* plus = addLabel(box, LocalizedStringPrintf("+%d", gain), nullptr, {columns.plusX, y});
    plus->setAnchorPoint({1.0f, 0.5f});
    plus->setScale(kStatScale);
    auto* arrow = new cSprite(kUpgradeArrowImage);
    arrow->setPosition({columns.arrowX, y});
    arrow->setScale(kStatArrowScale);
    box->addChild(arrow, 1);
}

cButtonNormal* addPriceButton(cWidget* box, const sGuiVec2& at, const char* caption, long long tag)
{
    auto* button = new cButtonNormal(kPriceButtonImage, text(caption));
    button->setPosition(at);
    // Shifts the caption by 25 to make room for the price label below it.
    button->setTextOffset(kPriceTextOffset);
    box->addChild(button, 1, tag);
    // Created without a price; setPriceText() and setPriceGems() find it by kTagPrice and fill it
    // in.
    auto* price = new cLabel(text(""), static_cast<cFont*>(nullptr));
    price->setPosition({button->getContentSize().x / 2.0f, kPriceLabelY});
    button->addChild(price, 1, kTagPrice);
    return button;
}

void setPriceText(cButtonNormal* button, const char* value)
{
    if (auto* price = button ? button->getChildByTag<cLabel>(kTagPrice) : nullptr)
        price->setText(text(value));
}

void setPriceGems(cButtonNormal* button, int gems)
{
    if (auto* price = button ? button->getChildByTag<cLabel>(kTagPrice) : nullptr)
        price->setText(LocalizedStringPrintf("%s%d", kPriceChar, gems));
}

cWidget* addLockPicture(cDockLayout& panel, long long tag, float scale, const sGuiVec2& at)
{
    // A lock already shown under this tag is returned as it is, and the scale and position passed
    // in are then ignored.
    if (cWidget* shown = panel.getChildByTag(tag))
        return shown;
    auto* lock = new cSprite(kLockedImage);
    lock->setPosition(at);
    if (scale != 1.0f)
        lock->setScale(scale);
    panel.addChild(lock, 1, tag);
    return lock;
}

void burstLock(cWidget* lock)
{
    if (!lock)
        return;
    // Takes the lock out of tag lookups while it bursts, so addLockPicture() called within those
    // 0.3 s makes a new lock and does not return the vanishing one.
    lock->setTag(-1);
    // Growth and fade run side by side for the same 0.3 s, so the lock is fully transparent when
    // the sequence removes it.
    lock->runActions(kUnlockActionName, 0,
                     new cGuiSequence(GuiLinearTo(0.3f, cWidget::getPropertyScale(), 3.0f, kLinear, 0.0f),
                                      new cGuiRemove(), nullptr),
                     GuiLinearTo(0.3f, cWidget::getPropertyOpacity(), 0.0f, kLinear, 0.0f));
}

void playLevelupArrow(cDockLayout& panel)
{
    auto* arrow = new cSprite(kLevelupArrowImage);
    // The horizontal middle of a 1500 wide panel; a safe top of 1000 gives a height of 150 + 340 =
    // 490.
    arrow->setPosition({750.0f, 150.0f + (panel.mSafeAreaMax.y - 320.0f) * 0.5f});
    arrow->setOpacity(0.0f);
    panel.addChild(arrow, 2);
    // Two sequences run in parallel. The first rises 60, pulses, waits and rises 150 more, in 0.4
    // + 0.2 + 0.2 + 0.2 + 0.4 = 1.4 s. The second fades in, holds and fades out in 0.4 + 0.7 + 0.4
    // = 1.5 s and then removes the arrow. The removal belongs to the longer one; if the times
    // change, it must still come last.
    arrow->runActions(
        kLevelupActionName, 0,
        new cGuiSequence(GuiLinearBy(0.4f, cWidget::getPropertyPosition(), sGuiVec2{0.0f, 60.0f},
                                     eGuiEaseFunction::InversePower, 2.0f),
                         GuiLinearTo(0.2f, cWidget::getPropertyScale(), 1.4f, kLinear, 0.0f),
                         GuiLinearTo(0.2f, cWidget::getPropertyScale(), 1.0f, kLinear, 0.0f),
                         new cGuiDelay(0.2f),
                         GuiLinearBy(0.4f, cWidget::getPropertyPosition(), sGuiVec2{0.0f, 150.0f},
                                     eGuiEaseFunction::Power, 2.0f),
                         nullptr),
        new cGuiSequence(GuiLinearTo(0.4f, cWidget::getPropertyOpacity(), 1.0f, kLinear, 0.0f),
                         new cGuiDelay(0.7f),
                         GuiLinearTo(0.4f, cWidget::getPropertyOpacity(), 0.0f, kLinear, 0.0f),
                         new cGuiRemove(), nullptr));
}

} // namespace garagepanel
