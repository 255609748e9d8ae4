/*
 * Keeps a widget's placement and turns it into transforms between node, parent and world space.
 * The setters store a value and mark the transforms stale; the node-to-parent getter and its
 * inverse rebuild their cached matrix only when its flag is set. World transforms are not cached
 * but multiplied up the mParent chain on each call. For drawing, transform and transformAncestors
 * feed the same local matrices to the renderer.
 */
#include "Core/gui/widgets/cWidget.h"

#include "Core/gui/render/cGuiRenderer.h"

#include <vector>

namespace Tovk
{

void cWidget::setPosition(const sGuiVec2& position)
{
    mPosition = position;
    markTransformStale();
}

void cWidget::setRotation(float rotation)
{
    mRotation = rotation;
    markTransformStale();
}

void cWidget::setScale(float scale)
{
    mScale = {scale, scale};
    markTransformStale();
}

void cWidget::setScaleXY(const sGuiVec2& scale)
{
    mScale = scale;
    markTransformStale();
}

void cWidget::setScaleX(float scale)
{
    mScale.x = scale;
    markTransformStale();
}

void cWidget::setScaleY(float scale)
{
    mScale.y = scale;
    markTransformStale();
}

void cWidget::setContentSize(const sGuiVec2& size)
{
    if (size == mContentSize)
        return;
    mContentSize = size;
    // mAnchorInPoints is the anchor fraction times the size, so both setters must recompute it:
    // anchor (0.5, 0.5) on a 200 by 100 widget gives (100, 50).
    mAnchorInPoints = {mAnchorPoint.x * mContentSize.x, mAnchorPoint.y * mContentSize.y};
    markTransformStale();
}

void cWidget::setAnchorPoint(const sGuiVec2& anchor)
{
    if (anchor == mAnchorPoint)
        return;
    mAnchorPoint = anchor;
    mAnchorInPoints = {mAnchorPoint.x * mContentSize.x, mAnchorPoint.y * mContentSize.y};
    markTransformStale();
}

// The anchor lands on mPosition, and the widget turns and scales about it. With position (300,
// 200), scale 2, no rotation and anchor point (100, 50), the node's origin lands at (100, 100) in
// the parent.
void cWidget::buildNodeToParent(sGuiTransform& t) const
{
    // T(position) R(-rotation) S(scale) T(-anchor), skipping the steps that change nothing.
    t.identity();
    if (mPosition.x != 0.0f || mPosition.y != 0.0f)
        t.translateThis(mPosition.x, mPosition.y);
    if (mRotation != 0.0f)
        t.rotateThis(-mRotation);
    if (mScale.x != 1.0f || mScale.y != 1.0f)
        t.scaleThis(mScale.x, mScale.y);
    if (mAnchorInPoints.x != 0.0f || mAnchorInPoints.y != 0.0f)
        t.translateThis(-mAnchorInPoints.x, -mAnchorInPoints.y);
}

sGuiTransform cWidget::getNodeToParentTransform()
{
    if (mFlags & eWidgetFlags::NodeToParentStale)
    {
        buildNodeToParent(mNodeToParent);
        mFlags &= ~eWidgetFlags::NodeToParentStale;
    }
    return mNodeToParent;
}

sGuiTransform cWidget::getParentToNodeTransform()
{
    if (mFlags & eWidgetFlags::ParentToNodeStale)
    {
        // Going through the getter refreshes a stale node-to-parent matrix first, so the inverse
        // is never taken from an old one.
        mParentToNode.inverse(getNodeToParentTransform());
        mFlags &= ~eWidgetFlags::ParentToNodeStale;
    }
    return mParentToNode;
}

sGuiTransform cWidget::getNodeToWorldTransform()
{
    sGuiTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied in from the left, so a point passes through the nearest parent
    // first and the root last.
    for (cWidget* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
        t.preMul(ancestor->getNodeToParentTransform());
    return t;
}

sGuiTransform cWidget::getWorldToNodeTransform()
{
    sGuiTransform inverse;
    inverse.inverse(getNodeToWorldTransform());
    return inverse;
}

sGuiVec2 cWidget::convertToNodeSpace(const sGuiVec2& point)
{
    return getWorldToNodeTransform().transform(point);
}

sGuiVec2 cWidget::convertToWorldSpace(const sGuiVec2& point)
{
    return getNodeToWorldTransform().transform(point);
}

sGuiVec2 cWidget::convertToNodeSpaceAR(const sGuiVec2& point)
{
    // The AR forms measure from the anchor instead of the node's origin, so the anchor itself
    // converts to (0, 0).
    return convertToNodeSpace(point) - mAnchorInPoints;
}

sGuiVec2 cWidget::convertToWorldSpaceAR(const sGuiVec2& point)
{
    return convertToWorldSpace(point + mAnchorInPoints);
}

void cWidget::transform(cGuiRenderer* renderer)
{
    sGuiTransform t;
    buildNodeToParent(t);
    renderer->mulTransform(eGuiTransform::Model, t);
}

void cWidget::transformAncestors(cGuiRenderer* renderer)
{
    std::vector<cWidget*> ancestors;
    for (cWidget* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
        ancestors.push_back(ancestor);
    // The chain was collected from the parent upwards but must be applied root first. The widget's
    // own transform is not included.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        (*it)->transform(renderer);
}

} // namespace Tovk
