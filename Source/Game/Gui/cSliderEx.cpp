/*
 * Adds a heading, a numeric label and whole-value stepping to the engine slider, whose value is
 * treated here as a 0..1 share of the track. Each constructor runs init, which books updateLabel
 * with the GUI manager's schedule queue; refreshLabel then rewrites the text only when the value
 * differs from the last one shown. getDisplayValue and setDisplayValue convert between the share
 * and the display number, and step is built on both. handleEvent takes over touches and keys only
 * for a FillStep slider with stepping on and leaves the rest to the engine slider.
 */
#include "Game/Gui/cSliderEx.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kHeadingTile{320.0f, 32.0f};
constexpr sGuiVec2 kHeadingTileOffset{0.0f, 128.0f};
constexpr float kHeadingBarBelowTop = 15.0f;
constexpr float kHeadingLabelBelowTop = 12.0f;
} // namespace

cSliderEx::cSliderEx()
{
    init();
}

cSliderEx::cSliderEx(const char* image, const sGuiRectangle& base, const sGuiRectangle& thumb,
                     eSliderType::Enum type)
    : cSlider(image, base, thumb, type)
{
    init();
}

cSliderEx::cSliderEx(cImage* image, const sGuiRectangle& base, const sGuiRectangle& thumb,
                     eSliderType::Enum type)
    : cSlider(image, base, thumb, type)
{
    init();
}

cSliderEx::~cSliderEx() = default;

// Without a GUI manager nothing is scheduled, and the label then changes only through
// setValueDisplayRange and setDisplayFormat.
void cSliderEx::init()
{
    // The marker is -1, outside the 0..1 values, so the first comparison in refreshLabel cannot
    // mistake it for a value already shown.
    mLastShownValue = kForceRefresh;
    if (cGuiManager* manager = cGuiManager::mSingleton)
        manager->getScheduleQueue().schedule(this, &cSliderEx::updateLabel, 0.0f, false);
}

void cSliderEx::registerClass()
{
    Reflect::begin();
}

void cSliderEx::setHeaderText(const cLocalizedString& text)
{
    if (mHeaderLabel)
    {
        mHeaderLabel->setText(text);
        return;
    }
    // The bar and the label are placed from the content size of this moment; a later change of
    // size does not move them.
    const sGuiVec2 size = getContentSize();
    mHeaderBar = new cAnimSprite(kHeadingImage, kHeadingTile);
    mHeaderBar->setUVOffset(kHeadingTileOffset);
    mHeaderBar->setAnchorPoint({0.5f, 0.0f});
    mHeaderBar->setPosition({size.x / 2.0f, size.y - kHeadingBarBelowTop});
    addChild(mHeaderBar, 0);
    mHeaderLabel = new cLabel(text, static_cast<cFont*>(nullptr));
    mHeaderLabel->setAnchorPoint({0.5f, 0.0f});
    mHeaderLabel->setPosition({size.x / 2.0f, size.y - kHeadingLabelBelowTop});
    addChild(mHeaderLabel, 0);
}

void cSliderEx::setValueDisplayRange(int min, int max)
{
    mDisplayMin = min;
    mDisplayMax = max;
    // The slider has not moved, but its value now maps to another number, so the cached value must
    // be dropped or refreshLabel would return early.
    mLastShownValue = kForceRefresh;
    if (min < max)
        refreshLabel();
    else
        removeValueLabel();
}

// The format is given one int, so it may hold at most one int conversion, such as "%d". Null is
// stored as an empty format.
void cSliderEx::setDisplayFormat(const char* format)
{
    mDisplayFormat = format ? format : "";
    mLastShownValue = kForceRefresh;
    refreshLabel();
}

// In a range of 1..5 a value of 0.7 gives 1 + 0.7 x 4 = 3.8, which rounds to 4. The inner max
// keeps the clamp's bounds in order when the range is reversed; the result is then the minimum.
int cSliderEx::getDisplayValue() const
{
    const float shown = float(mDisplayMin) + getValue() * float(mDisplayMax - mDisplayMin);
    return std::clamp(int(std::floor(shown + 0.5f)), mDisplayMin, std::max(mDisplayMin, mDisplayMax));
}

// The range is split into equal shares, one per whole number. In 1..5, value 3 gives (2 + 0.5) / 5
// = 0.5, and value 5 gives 0.9, which getDisplayValue rounds from 4.6 back to 5.
void cSliderEx::setDisplayValue(int value)
{
    const float share = float(mDisplayMax - mDisplayMin + 1);
    // Only a maximum below the minimum gets here; equal bounds still leave one share, so the
    // division is never by zero.
    if (share <= 0.0f)
        return;
    setValue(std::clamp((float(value - mDisplayMin) + 0.5f) / share, 0.0f, 1.0f));
}

void cSliderEx::updateLabel(float)
{
    refreshLabel();
}

void cSliderEx::refreshLabel()
{
    if (mDisplayMin >= mDisplayMax || getValue() == mLastShownValue)
        return;
    mLastShownValue = getValue();
    if (!mValueLabel)
    {
        mValueLabel = new cLabel(cLocalizedString("", FromFLOC), static_cast<cFont*>(nullptr));
        const sGuiVec2 size = getContentSize();
        mValueLabel->setPosition({size.x / 2.0f, size.y / 2.0f});
        addChild(mValueLabel, 0);
    }
    char text[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Text beyond 63 characters is cut to fit the buffer.
    std::snprintf(text, sizeof(text), mDisplayFormat.c_str(), getDisplayValue());
#pragma GCC diagnostic pop
    mValueLabel->setText(cLocalizedString(text, FromFLOC));
}

void cSliderEx::removeValueLabel()
{
    if (!mValueLabel)
        return;
    mValueLabel->removeFromParent();
    // Cleared so that refreshLabel makes a new label when a range is set again.
    mValueLabel = nullptr;
}

// Starts from the rounded number, not the raw position, so a slider resting between two values
// lands on the middle of the neighbour's share. Both events are raised even when the clamp leaves
// the value where it was.
void cSliderEx::step(int direction)
{
    setDisplayValue(getDisplayValue() + direction);
    // In the order the engine slider raises them for a change of value.
    mOnValueChanged.raiseNow(this);
    mOnChangeEnded.raiseNow(this);
}

bool cSliderEx::handleEvent(sGuiEvent& event)
{
    if (!mStepping || getType() != eSliderType::FillStep)
        return cSlider::handleEvent(event);

    // Below 0 is left of the track, above 1 is right of it. With a width of 200 and a border of 20
    // the track is 160 long, so x = 10 gives -0.0625 and x = 190 gives 1.0625.
    const auto trackShare = [this](const sGuiVec2& point)
    {
        const float track = getContentSize().x - 2.0f * getBaseBorder();
        return track != 0.0f ? (point.x - getBaseBorder()) / track : 0.0f;
    };
    const auto inside = [this](const sGuiVec2& point)
    {
        const sGuiVec2 size = getContentSize();
        return point.x >= 0.0f && point.y >= 0.0f && point.x <= size.x && point.y <= size.y;
    };
    switch (event.type)
    {
    case eGuiEventType::TouchBegin:
    {
        const sGuiVec2 point = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
        if (!inside(point))
            break;
        const float p = trackShare(point);
        // Only a touch beyond an end is remembered for a step; one on the track is consumed
        // without effect.
        if (p < 0.0f || p > 1.0f)
            mStepTouchId = event.getInt(0);
        return true;
    }
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
    {
        if (event.getInt(0) != mStepTouchId)
            break;
        const sGuiVec2 point = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
        if (!inside(point))
            break;
        mStepTouchId = -1;
        // The side is judged where the touch ends: released on the track it steps nothing,
        // released beyond the other end it steps that way.
        const float p = trackShare(point);
        if (p < 0.0f)
            step(-1);
        else if (p > 1.0f)
            step(1);
        return true;
    }
    case eGuiEventType::KeyDown:
        if (!isStateEnabled(eWidgetFlags::Focused))
            break;
        if (event.getInt(0) == eGuiKey::Right)
        {
            step(1);
            return true;
        }
        if (event.getInt(0) == eGuiKey::Left)
        {
            step(-1);
            return true;
        }
        break;
    default:
        break;
    }
    // Passes to cWidget and skips cSlider, so the engine slider's own handling stays out of the
    // way while stepping is on.
    return cWidget::handleEvent(event);
}
