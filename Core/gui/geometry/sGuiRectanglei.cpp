/*
 * Intersects integer boxes by their edges.
 */
#include "Core/gui/geometry/sGuiRectanglei.h"

#include <algorithm>

namespace Tovk
{

sGuiRectanglei Intersect(const sGuiRectanglei& a, const sGuiRectanglei& b)
{
    const int left = std::max(a.x, b.x);
    const int bottom = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int top = std::min(a.y + a.height, b.y + b.height);
    // Not clamped: spans 0 to 10 and 20 to 25 give width -10.
    return {left, bottom, right - left, top - bottom};
}

} // namespace Tovk
