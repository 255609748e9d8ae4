#pragma once

#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/geometry/sGuiVec2.h"

#include <string>

namespace Tovk
{
class cImage;
class cWidget;
} // namespace Tovk

// What the game's screens and in-game widgets share: time texts for labels, the fades of whole
// screens, ready-made widget animations and the scale rules for screens of any aspect ratio.

/// "mm:ss.mmm" of the seconds taken to the nearest millisecond.
std::string FormatTime(float seconds);
std::string FormatTime(int milliseconds);
/// "ss.mmm" below a minute, "m:ss.mmm" from a minute on.
std::string FormatTimeShort(float seconds);
std::string FormatTimeShort(int milliseconds);
/// "mm:ss" below an hour, "hh:mm:ss" from an hour on, of the nearest whole second.
std::string FormatTimeShortSecOnly(float seconds);
/// Always "hh:mm:ss", of the nearest whole second.
std::string FormatTimeSecOnly(float seconds);
/// "45sec", "1min 30sec", "2min", "1h 30min", "3h"; `full` keeps the zero second or minute part.
std::string FormatTimeClash(float seconds, bool full);

/// Fades the widget's whole subtree in after `delay`; with `slide` it also rises by 60 units.
void FadeInHier(Tovk::cWidget* widget, float delay, float duration, bool slide, float unused);
/// Fades the subtree out after `delay`; `remove` takes the widget out of the tree at the end and
/// stops its input at once.
void FadeOutHier(Tovk::cWidget* widget, float delay, float duration, bool remove, bool slide);
/// Spins and fades the widget in, holds it, then stretches it away and removes it.
void AnimateSpriteSpinEffect(Tovk::cWidget* widget, float delay, float hold, bool shake);
/// A sprite of the image, invisible until its spin effect brings it in.
void CreateAnimatedSpriteBurnout(Tovk::cWidget* parent, const Tovk::sGuiVec2& position, float delay,
                                 float hold, const char* image, int z, bool shake);
/// The same with one tile of a sprite sheet.
void CreateAnimatedSpriteBurnout(Tovk::cWidget* parent, const Tovk::sGuiVec2& position,
                                 const Tovk::sGuiVec2& tileSize, int tile, float delay, float hold,
                                 const char* image, int z, bool shake);
/// Pops the widget in to `scale` after `delay`, holds it, then stretches it away and removes it.
void AnimateInOutSprite(Tovk::cWidget* widget, float delay, float hold, float scale);
/// A damped bounce through `scale` that ends at scale 1.
void AnimateBounceScale(Tovk::cWidget* widget, float scale);
/// Pulses the widget's colour darker and brighter for ever.
void AnimateColorHighlight(Tovk::cWidget* widget);

/// Below 1 on windows wider than the 3:2 design, so rows of buttons still fit across.
float GetButtonScale();
/// The top panel's height in design units.
float GetTopPanelSize();
/// The rectangle of a tile of a sprite sheet, in the image's pixels.
Tovk::sGuiRectangle GetGuiRect(Tovk::cImage* image, const Tovk::sGuiVec2& tileSize, int tile);
/// A copy with a..z in upper case; every other byte as it was.
std::string ToUpper(const char* text);
/// A random offset no longer than `radius`.
Tovk::sGuiVec2 Random(float radius);
