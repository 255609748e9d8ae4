/*
 * Computes edge and centre points of a widget from its position, which marks where the anchor
 * point sits. Each distance is a fraction of the content size times the scale.
 */
#include "Core/gui/widgets/WidgetPlacement.h"

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{

sGuiVec2 AtLeft(const cWidget* w)
{
    const sGuiVec2 p = w->getPosition();
    // With x 100, anchor 0.5, width 40 and scale 2 the left edge is 100 - 0.5 * 40 * 2 = 60. The y
    // stays that of the position, whatever the anchor.
    return {p.x - w->getAnchorPoint().x * w->getContentSize().x * w->getScaleXY().x, p.y};
}

sGuiVec2 AtRight(const cWidget* w)
{
    const sGuiVec2 p = w->getPosition();
    return {p.x + (1.0f - w->getAnchorPoint().x) * w->getContentSize().x * w->getScaleXY().x, p.y};
}

sGuiVec2 AtBottom(const cWidget* w)
{
    const sGuiVec2 p = w->getPosition();
    return {p.x, p.y - w->getAnchorPoint().y * w->getContentSize().y * w->getScaleXY().y};
}

sGuiVec2 AtTop(const cWidget* w)
{
    const sGuiVec2 p = w->getPosition();
    // The top is added and the bottom subtracted, so y grows upwards here.
    return {p.x, p.y + (1.0f - w->getAnchorPoint().y) * w->getContentSize().y * w->getScaleXY().y};
}

sGuiVec2 AtCenter(const cWidget* w)
{
    const sGuiVec2 p = w->getPosition();
    const sGuiVec2 size = w->getContentSize();
    const sGuiVec2 scale = w->getScaleXY();
    const sGuiVec2 anchor = w->getAnchorPoint();
    // An anchor of 0.5 gives the position itself, and an anchor of 0 moves by half the scaled
    // size.
    return {p.x + scale.x * size.x * (0.5f - anchor.x), p.y + scale.y * size.y * (0.5f - anchor.y)};
}

} // namespace Tovk
