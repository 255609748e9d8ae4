/*
 * Implements turning, scaling, inverting, multiplying and archiving for 2x2 matrices. Rotate and
 * Scale build a fresh matrix and multiply it on from the left, so the new step acts last on a
 * column vector. The modifying methods return the object, so calls can be chained.
 */
#include "particles/Engine/Geometry/CMatrix22.h"

#include "particles/Engine/Geometry/CMatrix23.h"
#include "particles/Engine/Geometry/MatrixRules.h"

#include <cmath>

namespace Engine::Geometry
{

CMatrix22& CMatrix22::Rotation(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return *this = CMatrix22(c, -s, s, c);
}

CMatrix22& CMatrix22::Rotate(float angle)
{
    return *this = CMatrix22().Rotation(angle) * *this;
}

CMatrix22& CMatrix22::Scale(float sx, float sy)
{
    return *this = CMatrix22().Scaling(sx, sy) * *this;
}

// Same as multiplying by Scaling(a, b) from the right, so the factors act before the present
// transform.
CMatrix22& CMatrix22::ScaleCols(float a, float b)
{
    for (auto& row : m)
        row[0] *= a, row[1] *= b;
    return *this;
}

CMatrix22& CMatrix22::Transpose()
{
    std::swap(m[0][1], m[1][0]);
    return *this;
}

CMatrix22 CMatrix22::Inverse() const
{
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // Stops the division by a determinant near 0. Otherwise (2, 0, 0, 4), with determinant 8,
    // gives (0.5, 0, 0, 0.25).
    if (std::fabs(det) < kSingularDeterminant)
        return *this;
    return {m[1][1] / det, -m[0][1] / det, -m[1][0] / det, m[0][0] / det};
}

CVector2 CMatrix22::operator*(const CVector2& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y, m[1][0] * v.x + m[1][1] * v.y};
}

CMatrix22 CMatrix22::operator*(const CMatrix22& o) const
{
    CMatrix22 r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j];
    return r;
}

CMatrix22::operator CMatrix23() const
{
    return {m[0][0], m[0][1], 0.0f, m[1][0], m[1][1], 0.0f};
}

CArchive& operator<<(CArchive& ar, const CMatrix22& matrix)
{
    return WriteFloats(ar, &matrix.m[0][0], 4);
}

CArchive& operator>>(CArchive& ar, CMatrix22& matrix)
{
    return ReadFloats(ar, &matrix.m[0][0], 4);
}

} // namespace Engine::Geometry
