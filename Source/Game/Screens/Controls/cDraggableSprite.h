#pragma once

#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/widgets/cAnimSprite.h"

/// A tile of a sprite sheet that one touch at a time drags about, its drag box kept inside bounds of
/// the parent's space. The finger's offset from the sprite is kept while the sprite is free; against
/// an edge the overshoot is dropped. A new touch that begins on it takes it over.
class cDraggableSprite : public Tovk::cAnimSprite
{
public:
    cDraggableSprite(const char* image, const Tovk::sGuiVec2& tileSize, const Tovk::sGuiRectangle& bounds,
                     const Tovk::sGuiVec2& dragSize);

    bool handleEvent(Tovk::sGuiEvent& event) override;
    /// A point of the sprite's own space on its content rectangle, edges included.
    virtual bool isInside(const Tovk::sGuiVec2& point);

    int getTouchId() const { return mTouchId; }

private:
    void keepInBounds();

    Tovk::sGuiVec2 mLastTouchPoint; ///< The dragging finger, in the parent's space.
    int mTouchId = -1;              ///< The dragging touch; -1 when none.
    Tovk::sGuiVec2 mDragSize;       ///< The box around the position that stays inside the bounds.
    Tovk::sGuiRectangle mBounds;    ///< In the parent's space.
};
