/*
 * Edge arithmetic for rectangles stored as four floats. Only the rectangle form of Inflate ends
 * with Validate; the dx, dy forms leave crossed edges as they are.
 */
#include "particles/Engine/Geometry/CRectF.h"

#include <algorithm>

namespace Engine::Geometry
{

void CRectF::Set(const CVector2& point, float width, float height, bool centred)
{
    if (centred)
        Set(point.x - width * 0.5f, point.y - height * 0.5f, point.x + width * 0.5f, point.y + height * 0.5f);
    else
        Set(point.x, point.y, point.x + width, point.y + height);
}

void CRectF::Inflate(const CRectF& other)
{
    left -= other.left;
    top -= other.top;
    right += other.right;
    bottom += other.bottom;
    Validate();
}

void CRectF::Inflate(float dx, float dy)
{
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
}

void CRectF::Deflate(float dx, float dy)
{
    Inflate(-dx, -dy);
}

void CRectF::Validate()
{
    // Right and bottom stay put: left 5 with right 3 becomes 3 and 3, a width of zero.
    if (left > right)
        left = right;
    if (top > bottom)
        top = bottom;
}

bool CRectF::Intersect(const CRectF& o, CRectF& out) const
{
    if (!IsIntersect(o))
        return false;
    // The edges are computed before out is assigned, so out may be either input. Without overlap
    // out keeps its old value.
    out.Set(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom));
    return true;
}

void CRectF::Union(const CRectF& o, CRectF& out) const
{
    out.Set(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom));
}

} // namespace Engine::Geometry
