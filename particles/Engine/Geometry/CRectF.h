#pragma once
// A float rectangle of the particle library (y grows downward: top <= bottom when valid).

#include "particles/Engine/CArchive.h"
#include "particles/Engine/Geometry/CVector2.h"

namespace Engine::Geometry
{

struct CRectF
{
    CRectF() = default;
    CRectF(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    void Set() { Set(0.0f, 0.0f, 0.0f, 0.0f); }
    void Set(const CVector2& min, const CVector2& max) { Set(min.x, min.y, max.x, max.y); }
    void Set(float l, float t, float r, float b) { left = l, top = t, right = r, bottom = b; }
    /// With `centred` the point is the centre, otherwise the top-left corner.
    void Set(const CVector2& point, float width, float height, bool centred);
    void Set(const CRectF& other) { *this = other; }

    /// Moves each edge outward by the other's matching value.
    void Inflate(const CRectF& other);
    void Inflate(float dx, float dy);
    void Deflate(float dx, float dy);
    /// An edge that crossed its opposite edge is moved onto it.
    void Validate();
    bool IsValid() const { return left <= right && top <= bottom; }

    CRectF operator+(const CVector2& v) const { return {left + v.x, top + v.y, right + v.x, bottom + v.y}; }
    CRectF operator-(const CVector2& v) const { return {left - v.x, top - v.y, right - v.x, bottom - v.y}; }
    CRectF& operator+=(const CVector2& v) { return *this = *this + v; }
    CRectF& operator-=(const CVector2& v) { return *this = *this - v; }
    void Offset(float dx, float dy) { *this += CVector2(dx, dy); }

    CVector2 GetCenter() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
    void GetCenter(CVector2& out) const { out = GetCenter(); }
    void GetCenter(float& x, float& y) const { x = (left + right) * 0.5f, y = (top + bottom) * 0.5f; }
    float GetWidth() const { return right - left; }
    float GetHeight() const { return bottom - top; }

    void Scale(float sx, float sy) { left *= sx, right *= sx, top *= sy, bottom *= sy; }
    /// True when the two rectangles share an area; touching edges do not count.
    bool IsIntersect(const CRectF& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    /// False without overlap; otherwise `out` is the overlap.
    bool Intersect(const CRectF& o, CRectF& out) const;
    void Union(const CRectF& o, CRectF& out) const;

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

inline CArchive& operator<<(CArchive& ar, const CRectF& r)
{
    return ar << r.left << r.top << r.right << r.bottom;
}
inline CArchive& operator>>(CArchive& ar, CRectF& r)
{
    return ar >> r.left >> r.top >> r.right >> r.bottom;
}

} // namespace Engine::Geometry
