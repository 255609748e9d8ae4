#pragma once

#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{

/// A window onto a larger content. Children are placed in content coordinates; the virtual position
/// is the content point shown at the area's lower-left corner. A finger drags the content once it has
/// moved farther than the threshold (so taps still reach the buttons inside), the content glides on
/// after release and may settle on a snap grid; the mouse wheel scrolls it, and code can scroll a
/// widget into view. Drawing may be clipped to the area and may skip children outside it.
///
/// Scrolling works through the anchor point: it is kept at the virtual position over the content
/// size, so that the anchor in points is the virtual position and that point sits at the area's
/// position in its parent.
class cScrollArea : public cWidget
{
    TOVK_OBJECT(cScrollArea, cWidget)

public:
    /// Content units a touch must move along a scrollable axis before it drags.
    static constexpr float scrollThreshold = 30.0f;
    static constexpr float kDefaultSnapSpeed = 100.0f;
    /// A touch's end after a drag is moved here, so that no child takes it as a tap.
    static constexpr float kFarAway = -1000000.0f;

    cScrollArea();
    explicit cScrollArea(const sGuiVec2& size);

    static void registerClass();

    /// Draws nothing of its own.
    void draw(cGuiRenderer* renderer) override;
    /// As the widget's, within the scissor rectangle when that is on, skipping clipped children.
    void drawHier(cGuiRenderer* renderer) override;
    bool handleEvent(sGuiEvent& event) override;
    /// The area's own handler first, then its children from the top, whatever their z order.
    bool handleEventHier(sGuiEvent& event) override;
    /// Velocity estimate, inertia and the move to the target; scheduled every frame.
    void update(float dt);

    /// With `recompute` the scroll range becomes 0 to the part of the content beyond the area.
    void setVirtualContentSize(const sGuiVec2& size, bool recompute);
    sGuiVec2 getVirtualContentSize() const { return mVirtualContentSize; }
    void calculateVirtualPositionMinMax();
    /// Each max component is raised to the min one when smaller.
    void setVirtualPositionMinMax(const sGuiVec2& min, const sGuiVec2& max);
    sGuiVec2 getVirtualPositionMin() const { return mVirtualPositionMin; }
    sGuiVec2 getVirtualPositionMax() const { return mVirtualPositionMax; }
    /// Moves to the clamped position and stops every movement.
    void setVirtualPosition(const sGuiVec2& position);
    sGuiVec2 getVirtualPosition() const { return mVirtualPosition; }
    /// Glides to the target: velocity twice the distance, move to the target on.
    void setVirtualPositionAnimated(const sGuiVec2& target);
    /// Velocity `factor` times the distance; the move to the target stays as it was.
    void setVirtualPositionAnimated(const sGuiVec2& target, float factor);
    /// A quarter-second tween of the virtual position by the offset.
    void scrollBy(const sGuiVec2& offset);
    /// Scrolls so that the widget, with the focus padding, is inside the window.
    void scrollTo(cWidget* widget, bool animated);

    /// Cell size per axis (0: none on that axis), grid offset, and the speed of the move to the target.
    void setSnapGridOptions(const sGuiVec2& grid, const sGuiVec2& offset, float speed);
    sGuiVec2 getNearestSnapPosition(const sGuiVec2& point) const;
    sGuiVec2 getTargetPosition() const { return mTargetPosition; }
    bool isMovingToTarget() const { return mMovingToTarget; }
    sGuiVec2 getVelocity() const { return mVelocity; }
    bool isDragging() const { return mDragging; }
    int getTouchId() const { return mTouchId; }

    /// Margins (left, right, top, bottom) that scrollTo keeps around a widget.
    void setFocusPadding(const sGuiVec4& padding) { mFocusPadding = padding; }
    sGuiVec4 getFocusPadding() const { return mFocusPadding; }
    void setClipChildX(bool clip) { mClipChildX = clip; }
    bool getClipChildX() const { return mClipChildX; }
    void setClipChildY(bool clip) { mClipChildY = clip; }
    bool getClipChildY() const { return mClipChildY; }
    void setScissorEnabled(bool enabled);
    bool getScissorEnabled() const { return isStateEnabled(eWidgetFlags::ClipChildren); }

    /// The "VirtualPosition" property, for the tweens.
    static cProperty_sGuiVec2* getPropertyVirtualPosition();

private:
    void init();
    bool hasSnapGrid() const { return mSnapGrid.x != 0.0f || mSnapGrid.y != 0.0f; }
    /// Clamps into the range and keeps the anchor point on the position.
    void moveTo(const sGuiVec2& position);
    /// An event's point relative to the window's lower-left corner.
    sGuiVec2 windowPoint(const sGuiVec2& point);
    bool insideWindow(const sGuiVec2& point) const;
    void release(sGuiEvent& event);
    sGuiVec2 predictStop() const;
    bool inDrawArea(const cWidget* child) const;
    /// The index of the child below `child`, which was at `index` before its handler ran.
    int indexBelow(int index, const cWidget* child) const;

    int mTouchId = -1;    ///< The captured touch; -1 when none.
    sGuiVec2 mTouchPos;   ///< Relative to the window's lower-left corner.
    sGuiVec2 mTouchStart; ///< Same space.
    bool mDragging = false;
    sGuiVec2 mPrevTouchPos;
    sGuiVec2 mVelocity; ///< Content units per second.
    sGuiVec2 mSnapOffset;
    sGuiVec2 mSnapGrid; ///< 0 on an axis: no snapping there.
    float mSnapSpeed = kDefaultSnapSpeed;
    sGuiVec2 mVirtualContentSize;
    sGuiVec2 mVirtualPosition;
    sGuiVec2 mVirtualPositionMin;
    sGuiVec2 mVirtualPositionMax;
    sGuiVec2 mTargetPosition;
    bool mMovingToTarget = false;
    sGuiVec4 mFocusPadding; ///< left, right, top, bottom
    bool mClipChildX = false;
    bool mClipChildY = false;
    bool mWheelEnabled = true;
};

} // namespace Tovk
