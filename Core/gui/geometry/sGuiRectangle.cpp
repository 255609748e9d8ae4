/*
 * Plain rectangle helpers that work on corner and size and keep no state.
 */
#include "Core/gui/geometry/sGuiRectangle.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

bool Overlaps(const sGuiRectangle& a, const sGuiRectangle& b)
{
    // Strict comparisons make a shared edge count as overlap.
    if (a.x > b.x + b.width || b.x > a.x + a.width)
        return false;
    if (a.y > b.y + b.height || b.y > a.y + a.height)
        return false;
    return true;
}

void GetNearestPoints(const sGuiRectangle& a, const sGuiRectangle& b, sGuiVec2& pa, sGuiVec2& pb)
{
    auto clampInto = [](const sGuiVec2& p, const sGuiRectangle& r)
    {
        // max of min rather than std::clamp, which a rectangle of negative size would break.
        return sGuiVec2{std::max(r.x, std::min(p.x, r.x + r.width)),
                        std::max(r.y, std::min(p.y, r.y + r.height))};
    };
    const sGuiVec2 centreOfA{a.x + a.width * 0.5f, a.y + a.height * 0.5f};
    // The order matters, since pa is derived from pb. For 10 by 10 boxes at (0,0) and (20,0), the
    // centre (5,5) gives pb (20,5), then pa (10,5).
    pb = clampInto(centreOfA, b);
    pa = clampInto(pb, a);
}

sGuiRectangle RectangleFromTwoPoints(float x1, float y1, float x2, float y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::fabs(x1 - x2), std::fabs(y1 - y2)};
}

} // namespace Tovk
