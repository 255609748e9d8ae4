/*
 * Turns touch, mouse, character and key input into records on the director's queue, and holds the
 * frame size and safe-area insets. A pointer id takes the lowest free of five slots when its touch
 * begins, and the records carry the slot, not the id. The slot stays with the pointer until an end
 * or cancel record has been appended, which keeps a begun touch and its later records matched.
 * Reported touch positions pass through the view-port offset and scale; mouse positions are passed
 * on unchanged.
 */
#include "Core/shell/EGLViewProtocol.h"

#include "Core/shell/Director.h"
#include "Core/shell/Event.h"

#include <cmath>
#include <cstring>

namespace shell
{

namespace
{

// Rounds the fraction's share up to a whole pixel before comparing: an inset of 100 pixels against
// 0.25 of 1001 gives ceil(250.25) = 251.
float insetOf(float pixels, float fraction, float extent)
{
    return std::max(pixels, std::ceil(fraction * extent));
}

void append(const Event& event)
{
    Director::sharedDirector()->appendEvent(event);
}

} // namespace

EGLViewProtocol::EGLViewProtocol() = default;

EGLViewProtocol::~EGLViewProtocol() = default;

const EGLViewProtocol::sSize& EGLViewProtocol::getFrameSize() const
{
    return mFrameSize;
}

void EGLViewProtocol::setFrameSize(float width, float height)
{
    mFrameSize = {width, height};
    mDesignSize = mFrameSize;
}

void EGLViewProtocol::getFrameSafeAreaInset(float* left, float* right, float* top, float* bottom)
{
    if (left)
        *left = insetOf(mInsetLeft, mInsetPercentLeft, mFrameSize.width);
    if (right)
        *right = insetOf(mInsetRight, mInsetPercentRight, mFrameSize.width);
    if (top)
        *top = insetOf(mInsetTop, mInsetPercentTop, mFrameSize.height);
    if (bottom)
        *bottom = insetOf(mInsetBottom, mInsetPercentBottom, mFrameSize.height);
}

void EGLViewProtocol::setFrameSafeAreaInset(float left, float right, float top, float bottom)
{
    mInsetLeft = left;
    mInsetRight = right;
    mInsetTop = top;
    mInsetBottom = bottom;
}

void EGLViewProtocol::setFrameSafeAreaInsetPercent(float left, float right, float top, float bottom)
{
    mInsetPercentLeft = left;
    mInsetPercentRight = right;
    mInsetPercentTop = top;
    mInsetPercentBottom = bottom;
}

void EGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate)
{
    mTouchDelegate = delegate;
}

void EGLViewProtocol::setViewName(const char* name)
{
    std::memset(mViewName, 0, sizeof(mViewName));
    // At most 399 characters go into the 400 zeroed bytes, so the last byte stays zero and longer
    // names are cut; null leaves an empty name.
    if (name)
        std::strncpy(mViewName, name, kMaxViewName);
}

int EGLViewProtocol::findSlot(int id) const
{
    // The used bit is tested as well as the id, because freed slots keep their old id and
    // untouched ones hold 0, which would match a pointer with id 0.
    for (int slot = 0; slot < kMaxTouches; ++slot)
        if ((mUsedSlots & (1u << slot)) && mSlotIds[slot] == id)
            return slot;
    return -1;
}

// Marks the slot but does not name it: the caller must write mSlotIds next, or findSlot() would
// match the previous owner's id.
int EGLViewProtocol::takeFreeSlot()
{
    for (int slot = 0; slot < kMaxTouches; ++slot)
        if (!(mUsedSlots & (1u << slot)))
        {
            mUsedSlots |= 1u << slot;
            return slot;
        }
    return -1;
}

void EGLViewProtocol::releaseSlot(int slot)
{
    mUsedSlots &= ~(1u << slot);
}

void EGLViewProtocol::appendTouch(int type, int slot, float x, float y, int source)
{
    Event event(type);
    event.setInt(0, slot);
    event.setFloat(4, x);
    event.setFloat(8, y);
    event.setInt(12, source);
    append(event);
}

// The meaning of the three values depends on the type: moves put x and y first, button records put
// the button before them.
void EGLViewProtocol::appendPointer(int type, int first, int second, int third)
{
    Event event(type);
    event.setInt(0, first);
    event.setInt(4, second);
    event.setInt(8, third);
    append(event);
}

void EGLViewProtocol::handleTouchesBegin(int count, const int* ids, const float* xs, const float* ys,
                                         int source)
{
    for (int i = 0; i < count; ++i)
    {
        // A pointer already tracked keeps its slot and gets no second begin record.
        if (findSlot(ids[i]) >= 0)
            continue;
        const int slot = takeFreeSlot();
        if (slot < 0)
            continue; // a sixth finger: dropped without a message
        mSlotIds[slot] = ids[i];
        appendTouch(eEventType::TouchBegan, slot, viewX(xs[i]), viewY(ys[i]), source);
    }
}

void EGLViewProtocol::handleTouchesMove(int count, const int* ids, const float* xs, const float* ys,
                                        int source)
{
    for (int i = 0; i < count; ++i)
    {
        const int slot = findSlot(ids[i]);
        // Pointers without a slot, such as a finger dropped at its begin, stay silent here.
        if (slot >= 0)
            appendTouch(eEventType::TouchMoved, slot, viewX(xs[i]), viewY(ys[i]), source);
    }
}

void EGLViewProtocol::handleTouchesEnd(int count, const int* ids, const float* xs, const float* ys,
                                       int source)
{
    for (int i = 0; i < count; ++i)
    {
        const int slot = findSlot(ids[i]);
        if (slot < 0)
            continue;
        // With id 3 in slot 0 and id 7 in slot 1, ending 3 frees slot 0 for the next finger while
        // 7 keeps slot 1.
        appendTouch(eEventType::TouchEnded, slot, viewX(xs[i]), viewY(ys[i]), source);
        releaseSlot(slot);
    }
}

void EGLViewProtocol::handleTouchesCancel(int count, const int* ids, const float* xs, const float* ys,
                                          int source)
{
    for (int i = 0; i < count; ++i)
    {
        const int slot = findSlot(ids[i]);
        if (slot < 0)
            continue;
        appendTouch(eEventType::TouchCancelled, slot, viewX(xs[i]), viewY(ys[i]), source);
        releaseSlot(slot);
    }
}

void EGLViewProtocol::cancelTouches()
{
    // At most five touches: take the smallest remaining id each time.
    while (mUsedSlots)
    {
        // Each pass clears one used bit, which ends the loop. Ids 9, 2 and 5 in slots 0 to 2 are
        // cancelled in the slot order 1, 2, 0.
        int lowest = -1;
        for (int slot = 0; slot < kMaxTouches; ++slot)
            if ((mUsedSlots & (1u << slot)) && (lowest < 0 || mSlotIds[slot] < mSlotIds[lowest]))
                lowest = slot;
        appendTouch(eEventType::TouchCancelled, lowest, 0.0f, 0.0f, 0);
        releaseSlot(lowest);
    }
}

// Missing pointers count as cancelled: with ids 4 and 6 in slots 0 and 1, an update listing 6 and
// 8 as down moves slot 1, begins 8 in slot 2 and cancels slot 0. An empty update cancels all.
void EGLViewProtocol::handleTouches(int count, const int* ids, const float* xs, const float* ys,
                                    const bool* ended, int source)
{
    unsigned listed = 0; // slots named by this update
    for (int i = 0; i < count; ++i)
    {
        int slot = findSlot(ids[i]);
        if (slot < 0)
        {
            // A pointer that is not tracked and is already up has nothing to end.
            if (ended[i])
                continue;
            slot = takeFreeSlot();
            if (slot < 0)
                continue;
            mSlotIds[slot] = ids[i];
            listed |= 1u << slot;
            appendTouch(eEventType::TouchBegan, slot, viewX(xs[i]), viewY(ys[i]), source);
            continue;
        }
        listed |= 1u << slot;
        if (ended[i])
        {
            appendTouch(eEventType::TouchEnded, slot, viewX(xs[i]), viewY(ys[i]), source);
            releaseSlot(slot);
        }
        else
        {
            appendTouch(eEventType::TouchMoved, slot, viewX(xs[i]), viewY(ys[i]), source);
        }
    }
    // Slots of vanished pointers are freed after the list, so a newcomer cannot reuse one within
    // the same update.
    for (int slot = 0; slot < kMaxTouches; ++slot)
    {
        const unsigned bit = 1u << slot;
        if ((mUsedSlots & bit) && !(listed & bit))
        {
            appendTouch(eEventType::TouchCancelled, slot, 0.0f, 0.0f, source);
            releaseSlot(slot);
        }
    }
}

void EGLViewProtocol::handleMouseWheelMoved(int delta)
{
    appendPointer(eEventType::MouseWheel, delta, 0, 0);
}

void EGLViewProtocol::handleMouseMoved(int x, int y, int)
{
    appendPointer(eEventType::MouseMoved, x, y, 0);
}

void EGLViewProtocol::handleMouseButtonPressed(int x, int y, int button)
{
    appendPointer(eEventType::MouseButtonPressed, button, x, y);
}

void EGLViewProtocol::handleMouseButtonReleased(int x, int y, int button)
{
    appendPointer(eEventType::MouseButtonReleased, button, x, y);
}

void EGLViewProtocol::handleCapturedMouseButtonPressed(int x, int y, int button)
{
    appendPointer(eEventType::CapturedMousePressed, button, x, y);
}

void EGLViewProtocol::handleCapturedMouseButtonReleased(int x, int y, int button)
{
    appendPointer(eEventType::CapturedMouseReleased, button, x, y);
}

void EGLViewProtocol::handleCapturedMouseMoved(int x, int y, int)
{
    appendPointer(eEventType::CapturedMouseMoved, x, y, 0);
}

void EGLViewProtocol::handleCharEvent(unsigned codePoint)
{
    Event event(eEventType::Character);
    std::memcpy(event.payload, &codePoint, sizeof(codePoint));
    append(event);
}

void EGLViewProtocol::handleKeyEvent(int key, bool down, bool flag1, bool flag2, bool flag3)
{
    Event event(down ? eEventType::KeyDown : eEventType::KeyUp);
    event.setInt(0, key);
    // The flags take single bytes right behind the four-byte key.
    event.payload[4] = flag1;
    event.payload[5] = flag2;
    event.payload[6] = flag3;
    append(event);
}

} // namespace shell
