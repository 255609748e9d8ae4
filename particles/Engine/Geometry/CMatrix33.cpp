/*
 * Implements linear 3D transforms: turns about the axes, scaling, inversion, products and
 * archiving. The Rotation methods replace the whole matrix, and the header's Rotate and PreRotate
 * methods multiply such a fresh matrix on from the left or right. CMatrix34 builds its own turns,
 * scalings and inverse on these results.
 */
#include "particles/Engine/Geometry/CMatrix33.h"

#include "particles/Engine/Geometry/CMatrix34.h"
#include "particles/Engine/Geometry/MatrixRules.h"

#include <cmath>
#include <utility>

namespace Engine::Geometry
{

CMatrix33& CMatrix33::RotationX(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return *this = CMatrix33(1, 0, 0, 0, c, -s, 0, s, c);
}

CMatrix33& CMatrix33::RotationY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The minus sign sits below the diagonal here, unlike in the X and Z turns, because a
    // right-handed turn about y takes z towards x.
    return *this = CMatrix33(c, 0, s, 0, 1, 0, -s, 0, c);
}

CMatrix33& CMatrix33::RotationZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return *this = CMatrix33(c, -s, 0, s, c, 0, 0, 0, 1);
}

CMatrix33& CMatrix33::Scale(float sx, float sy, float sz)
{
    return *this = CMatrix33().Scaling(sx, sy, sz) * *this;
}

CMatrix33& CMatrix33::ScaleCols(float a, float b, float c)
{
    for (auto& row : m)
        row[0] *= a, row[1] *= b, row[2] *= c;
    return *this;
}

CMatrix33& CMatrix33::Transpose()
{
    std::swap(m[0][1], m[1][0]);
    std::swap(m[0][2], m[2][0]);
    std::swap(m[1][2], m[2][1]);
    return *this;
}

// Expands along the first row. CMatrix34::Inverse also calls this for its own singularity test.
float CMatrix33::Determinant() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

CMatrix33 CMatrix33::Inverse() const
{
    const float det = Determinant();
    if (std::fabs(det) < kSingularDeterminant)
        return *this;
    CMatrix33 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // Element (i, j) of the inverse is the cofactor of (j, i) over the determinant.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            r.m[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    }
    return r;
}

CVector3 CMatrix33::operator*(const CVector3& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

CMatrix33 CMatrix33::operator*(const CMatrix33& o) const
{
    // A separate result keeps both operands intact while they are read, so callers can assign the
    // product back to either one.
    CMatrix33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

CMatrix33::operator CMatrix34() const
{
    // Starts with all values 0, so the translation column stays 0.
    CMatrix34 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][j];
    return r;
}

CArchive& operator<<(CArchive& ar, const CMatrix33& matrix)
{
    return WriteFloats(ar, &matrix.m[0][0], 9);
}

CArchive& operator>>(CArchive& ar, CMatrix33& matrix)
{
    return ReadFloats(ar, &matrix.m[0][0], 9);
}

} // namespace Engine::Geometry
