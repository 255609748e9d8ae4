#pragma once
// An integer point of the particle library.

#include "particles/Engine/CArchive.h"
#include "particles/Engine/Geometry/CVector2.h"

#include <cmath>

namespace Engine::Geometry
{

struct CPoint
{
    CPoint() = default;
    CPoint(int px, int py) : x(px), y(py) {}

    /// Rounds each component half up.
    void FromVector2(const CVector2& v)
    {
        x = static_cast<int>(std::floor(v.x + 0.5f));
        y = static_cast<int>(std::floor(v.y + 0.5f));
    }

    int x = 0;
    int y = 0;
};

inline CArchive& operator<<(CArchive& ar, const CPoint& p)
{
    return ar << p.x << p.y;
}
inline CArchive& operator>>(CArchive& ar, CPoint& p)
{
    return ar >> p.x >> p.y;
}

} // namespace Engine::Geometry
