#pragma once
// An integer rectangle of the particle library (y grows downward: top <= bottom).

#include "particles/Engine/CArchive.h"

namespace Engine::Geometry
{

struct CRect
{
    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    /// True when the two rectangles share an area; touching edges do not count.
    bool IsIntersect(const CRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline CArchive& operator<<(CArchive& ar, const CRect& r)
{
    return ar << r.left << r.top << r.right << r.bottom;
}
inline CArchive& operator>>(CArchive& ar, CRect& r)
{
    return ar >> r.left >> r.top >> r.right >> r.bottom;
}

} // namespace Engine::Geometry
