/*
 * Turns touches into a drag of the sprite within its parent. A touch that begins inside the sprite
 * has its id remembered; moves and ends with another id are refused, and -1 means that no drag is
 * under way. Each move shifts the sprite and then clamps its drag box to the bounds.
 */
#include "Game/Screens/Controls/cDraggableSprite.h"

using namespace Tovk;

namespace
{
/// The centre kept so that the box of `size` around it stays in [start, start + extent].
float keptInside(float centre, float size, float start, float extent)
{
    // With start 0, extent 1500 and size 128, a centre of 30 becomes 64 and one of 1480 becomes
    // 1436.
    const float half = size / 2.0f;
    if (centre - half < start)
        return start + half;
    if (centre + half > start + extent)
        return start + extent - half;
    return centre;
}
} // namespace

cDraggableSprite::cDraggableSprite(const char* image, const sGuiVec2& tileSize, const sGuiRectangle& bounds,
                                   const sGuiVec2& dragSize)
    : cAnimSprite(image, tileSize), mDragSize(dragSize), mBounds(bounds)
{
    setActive(true);
}

bool cDraggableSprite::isInside(const sGuiVec2& p)
{
    const sGuiVec2 size = getContentSize();
    return p.x >= 0.0f && p.x <= size.x && p.y >= 0.0f && p.y <= size.y;
}

void cDraggableSprite::keepInBounds()
{
    const sGuiVec2 at = getPosition();
    setPosition({keptInside(at.x, mDragSize.x, mBounds.x, mBounds.width),
                 keptInside(at.y, mDragSize.y, mBounds.y, mBounds.height)});
}

bool cDraggableSprite::handleEvent(sGuiEvent& event)
{
    const sGuiVec2 window{event.getFloat(1), event.getFloat(2)};
    cWidget* parent = getParent();
    switch (event.type)
    {
    case eGuiEventType::TouchBegin:
        if (!parent || !isInside(convertToNodeSpace(window)))
            return false;
        // Kept in the parent's space, like the sprite's position, so the sprite's own scale does
        // not change the distance dragged.
        mLastTouchPoint = parent->convertToNodeSpace(window);
        mTouchId = event.getInt(0);
        return true;
    case eGuiEventType::TouchMove:
    {
        if (!parent || mTouchId < 0 || event.getInt(0) != mTouchId)
            return false;
        const sGuiVec2 q = parent->convertToNodeSpace(window);
        const sGuiVec2 at = getPosition();
        setPosition({at.x + q.x - mLastTouchPoint.x, at.y + q.y - mLastTouchPoint.y});
        keepInBounds();
        // Advances even when the clamp held the sprite back, so a finger that turns round moves
        // the sprite at once.
        mLastTouchPoint = q;
        return true;
    }
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
        if (mTouchId < 0 || event.getInt(0) != mTouchId)
            return false;
        mTouchId = -1;
        return true;
    default:
        return false;
    }
}
