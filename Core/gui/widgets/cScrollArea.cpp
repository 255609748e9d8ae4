/*
 * Scrolls its children by shifting its own anchor point across a virtual area that may be larger
 * than the widget. Position changes go through moveTo, which clamps them to the range and converts
 * them to an anchor. Touch events drag the position directly, while update measures the finger's
 * speed and, after the release, lets the area glide or walks it to a snap position. The wheel and
 * animated scrollTo calls run actions on the VirtualPosition property, whose setter ends a glide
 * or snap. Drawing and hit tests read the same position, so they agree on what the window shows.
 */
#include "Core/gui/widgets/cScrollArea.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/geometry/sGuiRectanglei.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetPlacement.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{
/// A size below this counts as 1 when the anchor point is worked out.
constexpr float kTinySize = 0.1f;
/// An axis whose range is no wider than this does not scroll.
constexpr float kMinRange = 0.01f;
/// Damping of the glide in content units per second squared: at least this, else twice the speed.
constexpr float kMinDamping = 10.0f;
constexpr float kStepPrediction = 0.05f; ///< Seconds per step of the stop prediction.
constexpr float kStillSpeed = 0.1f;      ///< The prediction ends below this speed.
constexpr float kWheelStepX = -200.0f;
constexpr float kWheelStepY = 150.0f;
constexpr float kScrollBySeconds = 0.25f;
constexpr float kEaseParameter = 1.5f;
// scrollTo's two steps: most of the way fast, then the rest easing out.
constexpr float kScrollToFirstShare = 0.35714287f;
constexpr float kScrollToFirstSeconds = 0.05f;
constexpr float kScrollToSecondSeconds = 0.09f;

// At 50 units per second this gives 100, at 3 the minimum of 10. The part that follows the speed
// slows a fast glide smoothly; the minimum brings a slow one to rest instead of letting it creep
// on.
float damping(const sGuiVec2& velocity)
{
    return std::max(kMinDamping, 2.0f * velocity.length());
}

// Stops at the goal instead of passing it: from 10 towards 12 with a step of 5 gives 12. The step
// must not be negative.
float approach(float from, float to, float step)
{
    if (from < to)
        return std::min(from + step, to);
    return std::max(from - step, to);
}
} // namespace

cScrollArea::cScrollArea()
{
    setAnchorPoint({0.0f, 0.0f});
    init();
}

cScrollArea::cScrollArea(const sGuiVec2& size)
{
    // The size has to be set before init, which derives the scroll range from it.
    setContentSize(size);
    setAnchorPoint({0.0f, 0.0f});
    init();
}

void cScrollArea::init()
{
    if (cGuiManager* manager = cGuiManager::mSingleton)
        manager->getWidgetStateQueue().schedule(this, &cScrollArea::update, 0.0f, false);
    mTouchId = -1;
    mSnapSpeed = kDefaultSnapSpeed;
    calculateVirtualPositionMinMax();
    mFocusPadding = {};
    mClipChildX = false;
    mClipChildY = false;
    mWheelEnabled = true;
}

void cScrollArea::registerClass()
{
    Reflect::begin();
    Reflect::property("VirtualPosition", &cScrollArea::getVirtualPosition, &cScrollArea::setVirtualPosition);
    Reflect::property("FocusPadding", &cScrollArea::getFocusPadding, &cScrollArea::setFocusPadding);
    Reflect::property("ScissorEnabled", &cScrollArea::getScissorEnabled, &cScrollArea::setScissorEnabled);
    Reflect::property("ClipChildX", &cScrollArea::getClipChildX, &cScrollArea::setClipChildX);
    Reflect::property("ClipChildY", &cScrollArea::getClipChildY, &cScrollArea::setClipChildY);
}

// The property is looked up once and then shared by all scroll areas. While the result is still
// null, the next call searches again.
cProperty_sGuiVec2* cScrollArea::getPropertyVirtualPosition()
{
    static cProperty_sGuiVec2* property = nullptr;
    if (!property && mClassInfo)
        for (cProperty* candidate : mClassInfo->getProperties())
            if (candidate->getName() == "VirtualPosition")
                if ((property = dynamic_cast<cProperty_sGuiVec2*>(candidate)))
                    break;
    return property;
}

void cScrollArea::setScissorEnabled(bool enabled)
{
    setStateEnabled(eWidgetFlags::ClipChildren, enabled);
}

// Range and position.

void cScrollArea::setVirtualContentSize(const sGuiVec2& size, bool recompute)
{
    // Without recompute the present limits stay, so limits set by hand through
    // setVirtualPositionMinMax survive a change of size.
    mVirtualContentSize = size;
    if (recompute)
        calculateVirtualPositionMinMax();
}

// The range is what does not fit: content 500 wide in an area of 200 gives 0 to 300, and content
// that fits gives 0 to 0. The current position is not clamped until the next moveTo.
void cScrollArea::calculateVirtualPositionMinMax()
{
    const sGuiVec2 area = getContentSize();
    mVirtualPositionMin = {0.0f, 0.0f};
    mVirtualPositionMax = {std::max(0.0f, mVirtualContentSize.x - area.x),
                           std::max(0.0f, mVirtualContentSize.y - area.y)};
}

void cScrollArea::setVirtualPositionMinMax(const sGuiVec2& min, const sGuiVec2& max)
{
    mVirtualPositionMin = min;
    // The maximum is raised to the minimum where needed, because std::clamp in release requires
    // ordered limits.
    mVirtualPositionMax = {std::max(max.x, min.x), std::max(max.y, min.y)};
}

// Leaves the speed and the target alone, so dragging and update can call it in the middle of a
// movement.
void cScrollArea::moveTo(const sGuiVec2& position)
{
    const auto clamp = [](float value, float low, float high)
    { return value < low ? low : (value > high ? high : value); };
    mVirtualPosition = {clamp(position.x, mVirtualPositionMin.x, mVirtualPositionMax.x),
                        clamp(position.y, mVirtualPositionMin.y, mVirtualPositionMax.y)};
    // The anchor is the position as a share of the size: 150 in an area 300 wide gives 0.5, which
    // shifts the content back by 150. It may exceed 1, as with position 600, which gives 2. A size
    // near 0 is replaced to keep the division harmless.
    const sGuiVec2 size = getContentSize();
    const float width = size.x < kTinySize ? 1.0f : size.x;
    const float height = size.y < kTinySize ? 1.0f : size.y;
    setAnchorPoint({mVirtualPosition.x / width, mVirtualPosition.y / height});
}

// Clears the glide and the snap target too, otherwise the next update would move the area away
// from the position just set.
void cScrollArea::setVirtualPosition(const sGuiVec2& position)
{
    moveTo(position);
    mMovingToTarget = false;
    mVelocity = {0.0f, 0.0f};
}

void cScrollArea::setVirtualPositionAnimated(const sGuiVec2& target)
{
    mTargetPosition = target;
    mMovingToTarget = true;
    // With damping at twice the speed, a glide covers about half its starting speed in units, so
    // twice the distance roughly reaches the target: 100 units away starts at 200 per second.
    mVelocity = (target - mVirtualPosition) * 2.0f;
}

void cScrollArea::setVirtualPositionAnimated(const sGuiVec2& target, float factor)
{
    mTargetPosition = target;
    mVelocity = (target - mVirtualPosition) * factor;
}

void cScrollArea::scrollBy(const sGuiVec2& offset)
{
    runAction(GuiLinearBy(kScrollBySeconds, getPropertyVirtualPosition(), offset,
                          eGuiEaseFunction::InOutPower, kEaseParameter));
}

// Finds the smallest move that brings the widget, with its padding, into the window. The padding
// is read as x left, y right, z top and w bottom. The target is not clamped here;
// setVirtualPosition does that.
void cScrollArea::scrollTo(cWidget* widget, bool animated)
{
    if (!widget || !widget->getParent())
        return;
    cWidget* parent = widget->getParent();
    // Points in this widget's space include the scroll offset, so they compare directly with the
    // virtual position.
    const auto here = [&](const sGuiVec2& point)
    { return convertToNodeSpace(parent->convertToWorldSpace(point)); };
    const float left = here(AtLeft(widget)).x;
    const float right = here(AtRight(widget)).x;
    const float bottom = here(AtBottom(widget)).y;
    const float top = here(AtTop(widget)).y;
    const sGuiVec2 area = getContentSize();
    const sGuiVec2 current = mVirtualPosition;
    sGuiVec2 target = current;
    // The left edge is tested first and wins when the widget is wider than the area. With an area
    // of 200 at position 0, a right edge at 250 and padding 10, the target is 250 + 10 - 200 = 60.
    if (left - mFocusPadding.x < current.x)
        target.x = left - mFocusPadding.x;
    else if (right + mFocusPadding.y - area.x > current.x)
        target.x = right + mFocusPadding.y - area.x;
    if (bottom - mFocusPadding.w < current.y)
        target.y = bottom - mFocusPadding.w;
    else if (top + mFocusPadding.z - area.y > current.y)
        target.y = top + mFocusPadding.z - area.y;
    if (target == current)
        return;
    if (!animated)
    {
        setVirtualPosition(target);
        return;
    }
    cProperty_sGuiVec2* property = getPropertyVirtualPosition();
    // From 0 to 140 the first action goes to 50 and the second covers the rest. The null pointer
    // closes the list of actions.
    runAction(new cGuiSequence(
        GuiLinearTo(kScrollToFirstSeconds, property, current + (target - current) * kScrollToFirstShare,
                    eGuiEaseFunction::Power, kEaseParameter),
        GuiLinearTo(kScrollToSecondSeconds, property, target, eGuiEaseFunction::InversePower, kEaseParameter),
        static_cast<cGuiFiniteTimeAction*>(nullptr)));
}

// Snapping and movement.

void cScrollArea::setSnapGridOptions(const sGuiVec2& grid, const sGuiVec2& offset, float speed)
{
    mSnapGrid = grid;
    mSnapOffset = offset;
    mSnapSpeed = speed;
}

// Rounds to the nearest grid line, shifted by the offset: 160 on a grid of 100 gives 200, and with
// an offset of 20 it gives 180. A grid of 0 leaves that axis as it is.
sGuiVec2 cScrollArea::getNearestSnapPosition(const sGuiVec2& point) const
{
    const auto snap = [](float p, float grid, float offset)
    { return grid != 0.0f ? grid * std::floor((offset + p) / grid + 0.5f) - offset : p; };
    return {snap(point.x, mSnapGrid.x, mSnapOffset.x), snap(point.y, mSnapGrid.y, mSnapOffset.y)};
}

// Plays the glide ahead in fixed steps with the same damping as update; at speed 100 a step passes
// 200 * 0.05 = 10 to dampen. The result ignores the scroll range, so release clamps it.
sGuiVec2 cScrollArea::predictStop() const
{
    sGuiVec2 point = mVirtualPosition;
    sGuiVec2 velocity = mVelocity;
    while (velocity.length() > kStillSpeed)
    {
        velocity.dampen(damping(velocity) * kStepPrediction);
        point = point + velocity * kStepPrediction;
    }
    return point;
}

void cScrollArea::update(float dt)
{
    if (mTouchId != -1)
    {
        // Blends a fifth of the speed measured in this frame with four fifths of the old one, so a
        // single jerky frame does not decide the glide. 10 units in 0.016 s add 10 * 0.2 / 0.016 =
        // 125. The lower bound on dt avoids dividing by zero. Previous minus current, because the
        // position grows when the finger moves towards lower coordinates.
        const float k = 0.2f / std::max(dt, 0.001f);
        mVelocity = (mPrevTouchPos - mTouchPos) * k + mVelocity * 0.8f;
        // Advanced here and not in the touch handler, so several moves within one frame are
        // measured as one distance.
        mPrevTouchPos = mTouchPos;
        return;
    }
    // With a snap grid the area does not glide freely; it moves only while it has a target.
    if (!hasSnapGrid() || mMovingToTarget)
    {
        mVelocity.dampen(dt * damping(mVelocity));
        moveTo(mVirtualPosition + mVelocity * dt);
    }
    if (mMovingToTarget)
    {
        // The target is put on the grid here, and snapping it again in later frames gives the same
        // point. The flag stays set after arrival, which holds the area there until a touch or
        // setVirtualPosition clears it.
        mTargetPosition = getNearestSnapPosition(mTargetPosition);
        const float step = mSnapSpeed * dt;
        moveTo({approach(mVirtualPosition.x, mTargetPosition.x, step),
                approach(mVirtualPosition.y, mTargetPosition.y, step)});
    }
}

// Input.

sGuiVec2 cScrollArea::windowPoint(const sGuiVec2& point)
{
    // Taking the scroll offset out gives a point relative to the visible window: scrolled by 100,
    // the left edge is 100 in node space and 0 here. Drag distances therefore do not change
    // through the scrolling they cause.
    return convertToNodeSpace(point) - mVirtualPosition;
}

bool cScrollArea::insideWindow(const sGuiVec2& point) const
{
    const sGuiVec2 size = getContentSize();
    return point.x >= 0.0f && point.x <= size.x && point.y >= 0.0f && point.y <= size.y;
}

void cScrollArea::release(sGuiEvent& event)
{
    // Reset first thing, so the next update leaves the measuring branch and starts the glide or
    // the snap.
    mTouchId = -1;
    if (mDragging)
    {
        // handleEventHier passes this same event on to the children, so after a drag its position
        // is moved far away and the release does not land on the child under the finger.
        event.setFloat(1, kFarAway);
        event.setFloat(2, kFarAway);
    }
    if (hasSnapGrid() && (mDragging || getNearestSnapPosition(mVirtualPosition) != mVirtualPosition))
    {
        const sGuiVec2 stop = predictStop();
        // Clamped before it is snapped, so a fast throw aims at the end of the range and not at a
        // grid position far beyond it.
        mTargetPosition = {std::clamp(stop.x, mVirtualPositionMin.x, mVirtualPositionMax.x),
                           std::clamp(stop.y, mVirtualPositionMin.y, mVirtualPositionMax.y)};
        mMovingToTarget = true;
    }
    mDragging = false;
}

bool cScrollArea::handleEvent(sGuiEvent& event)
{
    switch (event.type)
    {
    case eGuiEventType::TouchBegin:
    {
        const sGuiVec2 p = windowPoint({event.getFloat(1), event.getFloat(2)});
        if (!insideWindow(p))
            return false;
        // Only this touch is followed from here on; moves and releases with another id are
        // refused. Starting a touch also stops a running glide or snap.
        mTouchId = event.getInt(0);
        mTouchPos = mPrevTouchPos = mTouchStart = p;
        mVelocity = {0.0f, 0.0f};
        mMovingToTarget = false;
        mDragging = false;
        return true;
    }
    case eGuiEventType::TouchMove:
    {
        if (mTouchId == -1 || event.getInt(0) != mTouchId)
            return false;
        const sGuiVec2 p = windowPoint({event.getFloat(1), event.getFloat(2)});
        if (!mDragging)
        {
            // A drag begins once the finger is further than the threshold from where it started,
            // on an axis that has room to scroll. Shorter moves remain a tap for the children.
            const bool acrossX = std::fabs(mTouchStart.x - p.x) > scrollThreshold &&
                                 mVirtualPositionMax.x - mVirtualPositionMin.x > kMinRange;
            const bool acrossY = std::fabs(mTouchStart.y - p.y) > scrollThreshold &&
                                 mVirtualPositionMax.y - mVirtualPositionMin.y > kMinRange;
            mDragging = acrossX || acrossY;
        }
        if (mDragging)
            moveTo(mVirtualPosition + (mTouchPos - p));
        // Kept up to date before the drag begins as well, so the content does not jump by the
        // threshold distance when it does.
        mTouchPos = p;
        return true;
    }
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
        if (mTouchId == -1 || event.getInt(0) != mTouchId)
            return false;
        release(event);
        return true;
    case eGuiEventType::MouseWheel:
    {
        const cGuiManager* manager = cGuiManager::mSingleton;
        // The anchor carries the scroll offset, so the point relative to it is already a window
        // point and needs no subtraction.
        if (!mWheelEnabled || !manager || !insideWindow(convertToNodeSpaceAR(manager->getMousePosition())))
            return false;
        const float delta = float(event.getInt(0));
        const sGuiVec2 area = getContentSize();
        // Content wider than the area takes the wheel for x, and y gets it only otherwise. A delta
        // of 1 scrolls by -200 on x or by 150 on y.
        if (mVirtualContentSize.x > area.x)
            scrollBy({delta * kWheelStepX, 0.0f});
        else if (mVirtualContentSize.y > area.y)
            scrollBy({0.0f, delta * kWheelStepY});
        return true;
    }
    default:
        return cWidget::handleEvent(event);
    }
}

// The area handles the event first but does not keep it: the children are asked even when it was
// handled, so a button inside can be pressed and the area still dragged from it.
bool cScrollArea::handleEventHier(sGuiEvent& event)
{
    if (!getVisible() || !getActive())
        return false;
    const bool handled = handleEvent(event);
    // Children scrolled out of the scissored window are invisible, so a touch starting outside
    // must not reach them.
    if (getScissorEnabled() && event.type == eGuiEventType::TouchBegin &&
        !insideWindow(windowPoint({event.getFloat(1), event.getFloat(2)})))
        return false;
    // Handlers may add or remove children (deletion waits for the next update, so they stay valid):
    // the walk goes on below where the child just asked now lies.
    for (int i = getChildCount() - 1; i >= 0;)
    {
        // Goes from the last child to the first, the reverse of the drawing order, so the one
        // drawn on top is asked first.
        cWidget* child = getChildren()[std::size_t(i)].widget.get();
        if (child->handleEventHier(event))
            return true;
        i = indexBelow(i, child);
    }
    return handled;
}

// If a handler inserts a widget below the child at 3, the child is found at 4 and the walk goes on
// at 3. If the child at 3 was removed, it goes on at 2.
int cScrollArea::indexBelow(int index, const cWidget* child) const
{
    const std::vector<sChild>& children = getChildren();
    const int count = int(children.size());
    if (index < count && children[std::size_t(index)].widget.get() == child)
        return index - 1;
    for (int j = 0; j < count; ++j)
        if (children[std::size_t(j)].widget.get() == child)
            return j - 1;
    // The child left the list: the ones below it kept their places.
    return std::min(index, count) - 1;
}

// Drawing.

bool cScrollArea::inDrawArea(const cWidget* child) const
{
    // Skips children outside the window on the axes with clipping turned on; boxes that just touch
    // the edge still count as inside. A child 100 wide, scaled by 2, anchored at 0.5 and placed at
    // 50 spans -50 to 150, so it is drawn until the position passes 150. Rotation is not taken
    // into account.
    const sGuiVec2 area = getContentSize();
    const sGuiVec2 position = child->getPosition();
    const sGuiVec2 size = child->getContentSize();
    const sGuiVec2 scale = child->getScaleXY();
    const sGuiVec2 anchor = child->getAnchorPoint();
    if (mClipChildX)
    {
        const float extent = size.x * scale.x;
        const float left = position.x - extent * anchor.x;
        const float right = position.x + extent * (1.0f - anchor.x);
        if (right < mVirtualPosition.x || left > mVirtualPosition.x + area.x)
            return false;
    }
    if (mClipChildY)
    {
        const float extent = size.y * scale.y;
        const float bottom = position.y - extent * anchor.y;
        const float top = position.y + extent * (1.0f - anchor.y);
        if (top < mVirtualPosition.y || bottom > mVirtualPosition.y + area.y)
            return false;
    }
    return true;
}

void cScrollArea::draw(cGuiRenderer*) {}

void cScrollArea::drawHier(cGuiRenderer* renderer)
{
    if (!getVisible())
    {
        // The widget's own pass clears the frame's bits of the hidden subtree.
        cWidget::drawHier(renderer);
        return;
    }
    setStateEnabled(eWidgetFlags::FrameChanges, false);

    const bool scissor = getScissorEnabled() && getParent();
    sGuiRectanglei rect;
    if (scissor)
    {
        // The anchor only holds the scroll offset, so the widget's position remains the corner of
        // the window. Minimum and maximum are taken because the conversion may turn an axis round.
        const sGuiVec2 a = getParent()->convertToWorldSpace(getPosition());
        const sGuiVec2 b = getParent()->convertToWorldSpace(getPosition() + getContentSize());
        rect.x = int(std::min(a.x, b.x));
        rect.y = int(std::min(a.y, b.y));
        rect.width = int(std::max(a.x, b.x)) - rect.x;
        rect.height = int(std::max(a.y, b.y)) - rect.y;
        // This return has to come before the pushes below, or their stacks would be left
        // unbalanced.
        if (rect.width < 1 || rect.height < 1)
            return;
    }

    renderer->pushTransform(eGuiTransform::Model);
    renderer->pushColorAlphaMultiplier(getOpacityHier());
    transform(renderer);
    if (scissor)
        renderer->pushScissor(&rect);

    // Relies on the children being sorted by z order: those below 0 go behind the area's own
    // drawing, and the second loop continues with the same index.
    std::size_t i = 0;
    for (; i < getChildren().size() && getChildren()[i].widget->getZOrder() < 0; ++i)
        if (inDrawArea(getChildren()[i].widget.get()))
            getChildren()[i].widget->drawHier(renderer);
    draw(renderer);
    for (; i < getChildren().size(); ++i)
        if (inDrawArea(getChildren()[i].widget.get()))
            getChildren()[i].widget->drawHier(renderer);

    // Undone in reverse order, the scissor only if it was pushed.
    if (scissor)
        renderer->popScissor();
    renderer->popColorAlphaMultiplier();
    renderer->popTransform(eGuiTransform::Model);
}

} // namespace Tovk
