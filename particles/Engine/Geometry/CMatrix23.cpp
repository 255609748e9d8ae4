/*
 * Implements 2D affine transforms stored without their constant third row (0, 0, 1). Products and
 * inverses work that row in by hand, which is why the translation column gets its own terms. Steps
 * multiplied from the left act after the present transform, and those multiplied from the right
 * act before it.
 */
#include "particles/Engine/Geometry/CMatrix23.h"

#include "particles/Engine/Geometry/CMatrix22.h"
#include "particles/Engine/Geometry/MatrixRules.h"

#include <cmath>

namespace Engine::Geometry
{

CMatrix23& CMatrix23::Ortho(float l, float t, float r, float b, float w, float h)
{
    Identity();
    Scale(w / (r - l), h / (b - t));
    return PreTranslate(l, t);
}

CMatrix23& CMatrix23::Rotation(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return *this = CMatrix23(c, -s, 0, s, c, 0);
}

CMatrix23& CMatrix23::Scale(float sx, float sy)
{
    return *this = CMatrix23().Scaling(sx, sy) * *this;
}

CMatrix23& CMatrix23::Rotate(float angle)
{
    return *this = CMatrix23().Rotation(angle) * *this;
}

CMatrix23& CMatrix23::Translate(float x, float y)
{
    // Adding to the last column moves the result, so x and y are not scaled or turned by the 2x2
    // part.
    m[0][2] += x;
    m[1][2] += y;
    return *this;
}

// The offset passes through the 2x2 part: after Scaling(2, 2), an x of 3 adds 6 to the
// translation.
CMatrix23& CMatrix23::PreTranslate(float x, float y)
{
    return *this = *this * CMatrix23(1, 0, x, 0, 1, y);
}

CMatrix23& CMatrix23::ScaleCols(float a, float b, float c)
{
    for (auto& row : m)
        row[0] *= a, row[1] *= b, row[2] *= c;
    return *this;
}

CMatrix23& CMatrix23::Transpose()
{
    std::swap(m[0][1], m[1][0]);
    return *this;
}

CMatrix23 CMatrix23::Inverse() const
{
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (std::fabs(det) < kSingularDeterminant)
        return *this;
    const float a = m[1][1] / det, b = -m[0][1] / det, c = -m[1][0] / det, d = m[0][0] / det;
    // The new translation is the old one sent through the inverted 2x2 part and negated. Scale 2
    // with translation (6, 4) gives scale 0.5 and (-3, -2).
    return {a, b, -(a * m[0][2] + b * m[1][2]), c, d, -(c * m[0][2] + d * m[1][2])};
}

CVector2 CMatrix23::operator*(const CVector2& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2]};
}

CMatrix23 CMatrix23::operator*(const CMatrix23& o) const
{
    CMatrix23 r;
    for (int i = 0; i < 2; ++i)
    {
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j];
        // The implied 1 in the third row of `o` carries this translation over, into the last
        // column only.
        r.m[i][2] += m[i][2];
    }
    return r;
}

CMatrix23::operator CMatrix22() const
{
    return {m[0][0], m[0][1], m[1][0], m[1][1]};
}

CArchive& operator<<(CArchive& ar, const CMatrix23& matrix)
{
    return WriteFloats(ar, &matrix.m[0][0], 6);
}

CArchive& operator>>(CArchive& ar, CMatrix23& matrix)
{
    return ReadFloats(ar, &matrix.m[0][0], 6);
}

} // namespace Engine::Geometry
