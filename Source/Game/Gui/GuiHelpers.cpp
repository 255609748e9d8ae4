/*
 * Formats times as text, animates widgets and works out sizes for the GUI. The animation functions
 * build sequences of timed actions and hand them to the widget's runAction, then return at once;
 * the motion happens later. Several sequences started by one call run side by side, so their
 * delays and durations have to fit each other. A null widget or parent makes these functions do
 * nothing, and the size helpers fall back to fixed values when the manager or image is absent.
 */
#include "Game/Gui/GuiHelpers.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiEase.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cWidget.h"
#include "Game/Gui/cGuiRandomBy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using Tovk::cGuiDelay;
using Tovk::cGuiFiniteTimeAction;
using Tovk::cGuiSequence;
using Tovk::cWidget;
using Tovk::sGuiVec2;

namespace
{
constexpr Tovk::eGuiEaseFunction::Enum kLinear = Tovk::eGuiEaseFunction::Linear;
constexpr float kSlideDistance = 60.0f;
constexpr float kFadeInSlideRate = 0.5f; ///< Fast at first, settling at the end.
constexpr float kFadeOutSlideRate = 2.0f;
constexpr float kSpinStartAngle = -2.6179938f; ///< -150 degrees.
constexpr float kSpinTime = 0.25f;
constexpr float kSpinFadeTime = 0.325f;
constexpr float kShakeTime = 0.5f;
constexpr float kShakeAmplitude = 8.0f;
constexpr int kShakeActionTag = 5;
constexpr float kPopTime = 0.2f; ///< Each half of a pop-in or a stretch-out.
constexpr float kPopOvershoot = 1.7f;
constexpr float kBounceStepTime = 0.2f;
constexpr float kHighlightStepTime = 0.5f;
constexpr float kEasePower = 2.0f;
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr float kTopPanelHeight = 72.0f; ///< Pixels of a window as wide as the design.
constexpr int kMillisecondsPerMinute = 60000;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

// The formats take ints only. A format may use fewer than three values, since surplus arguments
// are ignored, and a longer text would be cut at 63 characters.
std::string printed(const char* format, int a, int b, int c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Rounding the whole time before it is split lets a carry reach the minutes: 59.9996 seconds
// become 60000 ms and print as 01:00.000, not as 60 seconds.
int nearestMilliseconds(float seconds)
{
    return int(std::floor(seconds * 1000.0f + 0.5f));
}

int nearestSeconds(float seconds)
{
    return int(std::floor(seconds + 0.5f));
}

cGuiSequence* afterDelay(float delay, cGuiFiniteTimeAction* action)
{
    // Each argument list of steps ends with nullptr; keep it last when adding a step.
    return new cGuiSequence(new cGuiDelay(delay), action, nullptr);
}

/// A screen built directly on the dock layout slides its pieces, since the layout itself stays fixed
/// to the window; any other widget slides as a whole.
std::vector<cWidget*> slidingWidgets(cWidget* widget)
{
    std::vector<cWidget*> widgets;
    Tovk::cClassInfo* dock = Tovk::cDockLayout::mClassInfo;
    // Only an exact class match selects the children. The returned pointers are borrowed from the
    // widget tree, so use them at once.
    if (dock && widget->getClass() == dock)
        for (const cWidget::sChild& child : widget->getChildren())
            widgets.push_back(child.widget.get());
    else
        widgets.push_back(widget);
    return widgets;
}

cGuiFiniteTimeAction* scaleFromTo(float duration, sGuiVec2 from, sGuiVec2 to)
{
    return Tovk::GuiLinearFromTo(duration, cWidget::getPropertyScaleXY(), from, to, kLinear, 0.0f);
}
} // namespace

std::string FormatTime(float seconds)
{
    // The sign is taken off first, as the remainders below would otherwise be negative. A tiny
    // negative time still shows its minus, as in -00:00.000.
    if (seconds < 0.0f)
        return "-" + FormatTime(-seconds);
    return FormatTime(nearestMilliseconds(seconds));
}

std::string FormatTime(int milliseconds)
{
    if (milliseconds < 0)
        return "-" + FormatTime(-milliseconds);
    // Minutes are not wrapped into hours: 3725250 ms give 62:05.250.
    return printed("%02d:%02d.%03d", milliseconds / kMillisecondsPerMinute, milliseconds / 1000 % 60,
                   milliseconds % 1000);
}

std::string FormatTimeShort(float seconds)
{
    if (seconds < 0.0f)
        return "-" + FormatTimeShort(-seconds);
    return FormatTimeShort(nearestMilliseconds(seconds));
}

std::string FormatTimeShort(int milliseconds)
{
    if (milliseconds < 0)
        return "-" + FormatTimeShort(-milliseconds);
    // The minutes appear only when needed: 59999 ms give 59.999 and 61005 ms give 1:01.005.
    if (milliseconds < kMillisecondsPerMinute)
        return printed("%02d.%03d", milliseconds / 1000, milliseconds % 1000);
    return printed("%d:%02d.%03d", milliseconds / kMillisecondsPerMinute, milliseconds / 1000 % 60,
                   milliseconds % 1000);
}

std::string FormatTimeShortSecOnly(float seconds)
{
    if (seconds < 0.0f)
        return "-" + FormatTimeShortSecOnly(-seconds);
    const int n = nearestSeconds(seconds);
    // The hours appear from 3600 on: 3599 gives 59:59 and 3725 gives 01:02:05.
    if (n < kSecondsPerHour)
        return printed("%02d:%02d", n / kSecondsPerMinute, n % kSecondsPerMinute);
    return printed("%02d:%02d:%02d", n / kSecondsPerHour, n % kSecondsPerHour / kSecondsPerMinute,
                   n % kSecondsPerMinute);
}

std::string FormatTimeSecOnly(float seconds)
{
    if (seconds < 0.0f)
        return "-" + FormatTimeSecOnly(-seconds);
    const int n = nearestSeconds(seconds);
    return printed("%02d:%02d:%02d", n / kSecondsPerHour, n % kSecondsPerHour / kSecondsPerMinute,
                   n % kSecondsPerMinute);
}

// Shows at most the two largest units and drops a second unit of zero unless full is set: 3725
// gives 1h 2min, and 3630 gives 1h or, in full, 1h 0min. Negative times are written in full
// whatever the caller passes.
std::string FormatTimeClash(float seconds, bool full)
{
    if (seconds < 0.0f)
        return "-" + FormatTimeClash(-seconds, true);
    const int n = nearestSeconds(seconds);
    const int h = n / kSecondsPerHour;
    const int m = n % kSecondsPerHour / kSecondsPerMinute;
    const int s = n % kSecondsPerMinute;
    if (n < kSecondsPerMinute)
        return printed("%dsec", s, 0);
    if (n < kSecondsPerHour)
        return s > 0 || full ? printed("%dmin %dsec", m, s) : printed("%dmin", m, 0);
    return n % kSecondsPerHour >= kSecondsPerMinute || full ? printed("%dh %dmin", h, m)
                                                            : printed("%dh", h, 0);
}

void FadeInHier(cWidget* widget, float delay, float duration, bool slide, float)
{
    if (!widget)
        return;
    // Set at once rather than after the delay, so the widget stays unseen while it waits.
    widget->setOpacityHier(0.0f);
    widget->runAction(afterDelay(
        delay, Tovk::GuiLinearTo(duration, cWidget::getPropertyOpacityHier(), 1.0f, kLinear, 0.0f)));
    if (!slide)
        return;
    for (cWidget* moved : slidingWidgets(widget))
    {
        const sGuiVec2 position = moved->getPosition();
        // The start is shifted back by the same distance that the relative move adds, so a piece
        // at y 200 jumps to 140 and slides to 200 again.
        moved->setPosition({position.x, position.y - kSlideDistance});
        moved->runAction(afterDelay(
            delay, new Tovk::cGuiEase(kFadeInSlideRate,
                                      Tovk::GuiLinearBy(duration, cWidget::getPropertyPosition(),
                                                        sGuiVec2{0.0f, kSlideDistance}, kLinear, 0.0f))));
    }
}

// The delay and duration are shared by fade and slide, so both end together and a removal appended
// to the fade does not cut the slide short. Without removal the slid pieces stay 60 units further
// in y; nothing here moves them back.
void FadeOutHier(cWidget* widget, float delay, float duration, bool remove, bool slide)
{
    if (!widget)
        return;
    auto* fade = new cGuiSequence(
        new cGuiDelay(delay),
        Tovk::GuiLinearTo(duration, cWidget::getPropertyOpacityHier(), 0.0f, kLinear, 0.0f), nullptr);
    if (remove)
    {
        fade->addAction(new Tovk::cGuiRemove());
        // A closing screen takes no more taps while it fades.
        widget->setActive(false);
    }
    widget->runAction(fade);
    if (!slide)
        return;
    for (cWidget* moved : slidingWidgets(widget))
        moved->runAction(afterDelay(
            delay, new Tovk::cGuiEase(kFadeOutSlideRate,
                                      Tovk::GuiLinearBy(duration, cWidget::getPropertyPosition(),
                                                        sGuiVec2{0.0f, kSlideDistance}, kLinear, 0.0f))));
}

// Hold counts from the end of the delay and includes the entrance. With delay 1 and hold 2 the
// spin runs from 1 to 1.25, the optional shake from 1.25 to 1.75, and the exit from 3 to 3.4,
// after which the widget is removed. A hold below 0.325 starts the exit before the fade-in is
// done.
void AnimateSpriteSpinEffect(cWidget* widget, float delay, float hold, bool shake)
{
    if (!widget)
        return;
    widget->runAction(afterDelay(delay, Tovk::GuiLinearFromTo(kSpinTime, cWidget::getPropertyRotation(),
                                                              kSpinStartAngle, 0.0f, kLinear, 0.0f)));
    widget->runAction(afterDelay(delay, Tovk::GuiLinearFromTo(kSpinFadeTime, cWidget::getPropertyOpacity(),
                                                              0.0f, 1.0f, kLinear, 0.0f)));
    if (shake)
        widget->runAction(kShakeActionTag, afterDelay(delay + kSpinTime,
                                                      GuiRandomBy(kShakeTime, cWidget::getPropertyPosition(),
                                                                  kShakeAmplitude)));
    widget->runAction(
        new cGuiSequence(new cGuiDelay(delay + hold), scaleFromTo(kPopTime, {1.0f, 1.0f}, {2.0f, 1.0f}),
                         scaleFromTo(kPopTime, {2.0f, 1.0f}, {0.0f, 0.0f}), new Tovk::cGuiRemove(), nullptr));
}

void CreateAnimatedSpriteBurnout(cWidget* parent, const sGuiVec2& position, float delay, float hold,
                                 const char* image, int z, bool shake)
{
    // Checked before the sprite is allocated, so no sprite is left without an owner.
    if (!parent)
        return;
    auto* sprite = new Tovk::cSprite(image);
    sprite->setPosition(position);
    // The fade-in waits for the delay; without this the sprite would show before its turn.
    sprite->setOpacity(0.0f);
    parent->addChild(sprite, z);
    AnimateSpriteSpinEffect(sprite, delay, hold, shake);
}

void CreateAnimatedSpriteBurnout(cWidget* parent, const sGuiVec2& position, const sGuiVec2& tileSize,
                                 int tile, float delay, float hold, const char* image, int z, bool shake)
{
    if (!parent)
        return;
    auto* sprite = new Tovk::cAnimSprite(image, tileSize);
    sprite->setTileIndexInt(tile);
    sprite->setPosition(position);
    // Hidden for the same reason as in the plain sprite form.
    sprite->setOpacity(0.0f);
    parent->addChild(sprite, z);
    AnimateSpriteSpinEffect(sprite, delay, hold, shake);
}

// The widget is made visible after the delay but not hidden before it, so the caller hides it
// first if it must not show early. The pop-in takes 0.4 seconds; with a shorter hold both
// sequences would drive the scale at once. A scale of 0.5 peaks at 0.85 before settling.
void AnimateInOutSprite(cWidget* widget, float delay, float hold, float scale)
{
    if (!widget)
        return;
    const sGuiVec2 peak{kPopOvershoot * scale, kPopOvershoot * scale};
    widget->runAction(new cGuiSequence(
        new cGuiDelay(delay), Tovk::GuiSet(cWidget::getPropertyVisible(), true),
        scaleFromTo(kPopTime, {0.0f, 0.0f}, peak), scaleFromTo(kPopTime, peak, {scale, scale}), nullptr));
    widget->runAction(new cGuiSequence(
        new cGuiDelay(delay + hold), scaleFromTo(kPopTime, {scale, scale}, {2.0f * scale, scale}),
        scaleFromTo(kPopTime, {2.0f * scale, scale}, {0.0f, 0.0f}), new Tovk::cGuiRemove(), nullptr));
}

void AnimateBounceScale(cWidget* widget, float s)
{
    if (!widget)
        return;
    // For s above 1 the targets swing over and under 1 by less each time: s = 2 gives 2, 0.61,
    // 1.45, 0.8, 1.1 and 1. The six steps take 1.2 seconds and end at scale 1 whatever the widget
    // had before.
    const float targets[] = {
        s, 1.0f / (0.35f + 0.65f * s), 0.55f + 0.45f * s, 1.0f / (0.75f + 0.25f * s), 0.9f + 0.1f * s, 1.0f};
    auto* bounce = new cGuiSequence();
    for (float target : targets)
        bounce->addAction(new Tovk::cGuiEaseInOut(
            kEasePower,
            Tovk::GuiLinearTo(kBounceStepTime, cWidget::getPropertyScale(), target, kLinear, 0.0f)));
    widget->runAction(bounce);
}

void AnimateColorHighlight(cWidget* widget)
{
    if (!widget)
        return;
    // Both targets derive from the colour at the time of the call, so a call during a running
    // highlight would start from the current tint. The cycle never ends by itself, and a full
    // channel of 1 is driven to 1.2.
    const Tovk::sGuiColor3f c = widget->getColor();
    const Tovk::sGuiColor3f dark{0.75f * c.r, 0.75f * c.g, 0.75f * c.b};
    const Tovk::sGuiColor3f bright{1.2f * c.r, 1.2f * c.g, 1.2f * c.b};
    widget->runAction(new Tovk::cGuiRepeatForever(new cGuiSequence(
        new Tovk::cGuiEaseInOut(kEasePower, Tovk::GuiLinearTo(kHighlightStepTime, cWidget::getPropertyColor(),
                                                              dark, kLinear, 0.0f)),
        new Tovk::cGuiEaseInOut(kEasePower, Tovk::GuiLinearTo(kHighlightStepTime, cWidget::getPropertyColor(),
                                                              bright, kLinear, 0.0f)),
        nullptr)));
}

namespace
{
/// The safe area's size in design units of each axis.
sGuiVec2 safeAreaScale()
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (!gui)
        return {1.0f, 1.0f};
    const sGuiVec2 window = gui->getWindowSize();
    const Tovk::sGuiVec4 insets = gui->getSafeAreaInsets(); // left, right, top, bottom
    // A 1600 by 900 window with insets of 50 left and right gives 1.0 and 0.9.
    return {(window.x - insets.x - insets.y) / kDesignSize.x,
            (window.y - insets.z - insets.w) / kDesignSize.y};
}
} // namespace

float GetButtonScale()
{
    const sGuiVec2 scale = safeAreaScale();
    if (scale.x <= 0.0f)
        return 1.0f;
    // Never above 1: scales of 1.0 and 0.9 give 0.9, and an area that is relatively taller than
    // the design gives 1.
    return std::min(scale.x, scale.y) / scale.x;
}

float GetTopPanelSize()
{
    const sGuiVec2 scale = safeAreaScale();
    // Dividing by the horizontal scale offsets the enlargement of a wide window: at scale 2 the
    // panel takes 36 units.
    return scale.x > 0.0f ? kTopPanelHeight / scale.x : kTopPanelHeight;
}

Tovk::sGuiRectangle GetGuiRect(Tovk::cImage* image, const sGuiVec2& tileSize, int tile)
{
    if (!image)
        return {0.0f, 0.0f, tileSize.x, tileSize.y};
    const float width = float(image->getWidth());
    const float height = float(image->getHeight());
    // Rounded, so an image slightly off a whole number of tiles keeps its column count: 510 over
    // 128 gives 4. The tile width must not be zero.
    const int columns = int(std::floor(width / tileSize.x + 0.5f));
    if (columns < 1)
        return {0.0f, 0.0f, width, height};
    // Tiles count row by row from 0: with 4 columns of 128 by 128, tile 6 starts at (256, 128).
    // The index is not checked against the image height.
    return {tileSize.x * float(tile % columns), tileSize.y * float(tile / columns), tileSize.x, tileSize.y};
}

std::string ToUpper(const char* text)
{
    std::string upper = text ? text : "";
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

sGuiVec2 Random(float radius)
{
    constexpr double kTwoToThe31 = 2147483648.0;
    const float x = float(double(lrand48()) / kTwoToThe31) * 2.0f * radius - radius;
    const float y = float(double(lrand48()) / kTwoToThe31) * 2.0f * radius - radius;
    sGuiVec2 offset{x, y};
    const float length = std::sqrt(x * x + y * y);
    // The point is drawn from a square, and a corner point is pulled back onto the circle: with
    // radius 10, (10, 7.5) has length 12.5 and becomes (8, 6). The rim is therefore hit more often
    // than an even spread would give.
    if (length > radius && length > 0.0f)
        offset = {x * radius / length, y * radius / length};
    return offset;
}
