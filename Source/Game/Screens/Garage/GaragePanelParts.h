#pragma once

#include "Core/gui/geometry/sGuiVec2.h"

namespace Tovk
{
class cDockLayout;
class cWidget;
class cSprite9Patch;
} // namespace Tovk

class cButtonNormal;

// What the garage and weapons panels share: the breathing arrows with their badges, the info box along
// the bottom, the level text, the stat rows with their upgrade bars, the price button, the lock picture
// and the rising level-up arrow.
namespace garagepanel
{

constexpr const char* kArrowImage = "images/garage/arrow.png";
constexpr const char* kLockedImage = "images/garage/locked.png";
constexpr const char* kLockedSmallImage = "images/garage/locked_small.png";
constexpr const char* kUpgradeArrowImage = "images/garage/upgrade_arrow.png";
constexpr const char* kUnlockBarImage = "images/garage/unlock_bar.png";
constexpr const char* kUpgradeBarImage = "images/garage/upgrade_bar.png";
constexpr const char* kInfiniteBarImage = "images/garage/infinite_bar.png";
constexpr const char* kInfiniteSignImage = "images/infinite_sign.png";
constexpr const char* kBadgeImage = "images/badge.png";
constexpr const char* kInfoBoxImage = "images/dialog_box.png";
constexpr const char* kPriceButtonImage = "images/Button_238_tall.png";
constexpr const char* kLevelupArrowImage = "images/leveluparrow.png";
constexpr const char* kNumbersFont = "fonts/numbers.fnt";
constexpr const char* kBigFont = "fonts/font_luckiest_big.fnt";
constexpr const char* kFont = "fonts/font_luckiest.fnt";
constexpr const char* kPriceChar = "\x01";
constexpr const char* kUnlockActionName = "UNLOCK";
constexpr const char* kLevelupActionName = "LevelupArrow";
constexpr float kInfoBoxHeight = 190.0f;
constexpr float kRowWidth = 1400.0f;
constexpr long long kTagPrice = 1; ///< The price label inside a price button.

/// The height of the arrows and the lock picture: (safe top - 320) / 2 + 200.
float arrowHeight(const Tovk::cDockLayout& panel);

/// A breathing arrow at x; `mirrored` points it right. Not yet added to the panel.
cButtonNormal* makeArrow(float x, float y, bool mirrored);
/// Replaces the arrow's children by a badge with the count when the count is above 0; a mirrored
/// arrow's badge is mirrored back so that it reads normally.
void setArrowBadge(Tovk::cWidget* arrow, int count, bool mirrored);

/// The info box along the bottom of the safe area, added to the panel with the tag.
Tovk::cSprite9Patch* addInfoBox(Tovk::cDockLayout& panel, long long tag);
/// Where a 1400-wide row starts in the box: (box width - 1400) / 2.
float rowOffset(const Tovk::cWidget& box);

/// "LEVEL" over the level shown from 1 at x.
void addLevelText(Tovk::cWidget* box, float x, int level);
/// A stat row at y: its label ending at labelX, the upgrade bar at barX with the current value on it,
/// and "+n" with the small arrow when the next level adds a whole unit. `infinite` draws the endless
/// bar in place of the upgrade bar.
struct sStatRow
{
    const char* label;
    float current;
    float next;
    float full;
};
struct sStatColumns
{
    float labelX;
    float labelScale;
    float barX;
    float plusX;
    float arrowX;
};
void addStatRow(Tovk::cWidget* box, const sStatRow& row, const sStatColumns& columns, float y, bool infinite);

/// The tall price button with its caption and an empty price label; added with the tag.
cButtonNormal* addPriceButton(Tovk::cWidget* box, const Tovk::sGuiVec2& at, const char* caption,
                              long long tag);
/// The price label's text: the gem picture before the amount, or the text as given.
void setPriceText(cButtonNormal* button, const char* text);
void setPriceGems(cButtonNormal* button, int gems);

/// The lock picture at the centre above the box, unless the panel has one with the tag already.
Tovk::cWidget* addLockPicture(Tovk::cDockLayout& panel, long long tag, float scale, const Tovk::sGuiVec2& at);
/// The lock bursts away: it loses its tag, grows three times and fades out, then goes.
void burstLock(Tovk::cWidget* lock);
/// The level-up arrow rises over the scene, grows, pauses and fades away.
void playLevelupArrow(Tovk::cDockLayout& panel);

} // namespace garagepanel
