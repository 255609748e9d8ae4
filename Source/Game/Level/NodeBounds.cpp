/*
 * Turns a pair of box corners into centre and size, for bare boxes and for a render node's bounds.
 */
#include "Game/Level/NodeBounds.h"

#include "Core/render/cRenderNode.h"

void boxCentreAndSize(const Tovk::vec3& min, const Tovk::vec3& max, Tovk::vec3& centre, Tovk::vec3& size)
{
    // Corners (0, 0, 0) and (4, 2, 6) give centre (2, 1, 3) and size (4, 2, 6).
    centre = (min + max) * 0.5f;
    size = max - min;
}

void renderNodeBox(const Tovk::cRenderNode& node, bool world, Tovk::vec3& centre, Tovk::vec3& size)
{
    Tovk::vec3 min;
    Tovk::vec3 max;
    if (world)
        node.getWorldAABB(&min.x, &min.y, &min.z, &max.x, &max.y, &max.z);
    else
        const_cast<Tovk::cRenderNode&>(node).getLocalAABB(&min.x, &min.y, &min.z, &max.x, &max.y, &max.z);
    boxCentreAndSize(min, max, centre, size);
}
