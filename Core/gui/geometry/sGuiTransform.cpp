/*
 * Composes, inverts and applies affine maps stored as the top two rows of a 3 by 3 matrix whose
 * last row is taken as 0 0 1. The in-place operations build a temporary map and go through
 * product, which fixes the order in which maps act on a point.
 */
#include "Core/gui/geometry/sGuiTransform.h"

#include <cmath>

namespace Tovk
{

namespace
{
constexpr float kMinInvertibleDeterminant = 1e-4f;

// Returns a fresh value, so the callers can assign it over one of the operands.
sGuiTransform product(const sGuiTransform& a, const sGuiTransform& b)
{
    sGuiTransform r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11;
    r.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11;
    r.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12;
    return r;
}
} // namespace

void sGuiTransform::identity()
{
    *this = sGuiTransform();
}

void sGuiTransform::translation(float x, float y)
{
    identity();
    m02 = x;
    m12 = y;
}

void sGuiTransform::rotation(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m00 = c;
    m01 = -s;
    m02 = 0.0f;
    m10 = s;
    m11 = c;
    m12 = 0.0f;
}

void sGuiTransform::scale(float sx, float sy)
{
    identity();
    m00 = sx;
    m11 = sy;
}

sGuiTransform& sGuiTransform::operator*=(const sGuiTransform& other)
{
    *this = product(*this, other);
    return *this;
}

void sGuiTransform::translateThis(float x, float y)
{
    sGuiTransform t;
    t.translation(x, y);
    *this *= t;
}

void sGuiTransform::rotateThis(float angle)
{
    sGuiTransform t;
    t.rotation(angle);
    *this *= t;
}

// The scale acts before what is already there: after translation(10, 0), scaleThis(2, 2) sends (1,
// 0) to (12, 0), not (22, 0).
void sGuiTransform::scaleThis(float sx, float sy)
{
    sGuiTransform t;
    t.scale(sx, sy);
    *this *= t;
}

void sGuiTransform::preMul(const sGuiTransform& other)
{
    *this = product(other, *this);
}

void sGuiTransform::inverse(const sGuiTransform& t)
{
    const float det = t.m00 * t.m11 - t.m01 * t.m10;
    if (std::fabs(det) < kMinInvertibleDeterminant)
    {
        identity();
        return;
    }
    const float inv = 1.0f / det;
    // Filled separately so that t may be this same object. The offset is the old one taken back
    // through the inverted linear part: scale 2 with offset 10 gives scale 0.5 with offset -5.
    sGuiTransform r;
    r.m00 = t.m11 * inv;
    r.m01 = -t.m01 * inv;
    r.m10 = -t.m10 * inv;
    r.m11 = t.m00 * inv;
    r.m02 = -(r.m00 * t.m02 + r.m01 * t.m12);
    r.m12 = -(r.m10 * t.m02 + r.m11 * t.m12);
    *this = r;
}

sGuiVec2 sGuiTransform::transform(const sGuiVec2& p) const
{
    return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12};
}

} // namespace Tovk
