/*
 * Implements 3D affine transforms, with the linear work handed to CMatrix33 and the translation
 * column handled here. Setters such as RotationX replace the whole transform, translation
 * included. Scale and the Rotate methods multiply from the left and so act last, while the Pre
 * methods multiply from the right and act first. Products treat the unstored fourth row as (0, 0,
 * 0, 1).
 */
#include "particles/Engine/Geometry/CMatrix34.h"

#include "particles/Engine/Geometry/CMatrix23.h"
#include "particles/Engine/Geometry/CMatrix33.h"
#include "particles/Engine/Geometry/MatrixRules.h"

#include <cmath>
#include <utility>

namespace Engine::Geometry
{

namespace
{
// Widens a 3x3 matrix with a translation of 0, which is how the setters below clear any earlier
// translation.
CMatrix34 FromLinear(const CMatrix33& linear)
{
    return static_cast<CMatrix34>(linear);
}
} // namespace

CMatrix34::CMatrix34(const CMatrix23& planar)
{
    // The planar translation moves from column 2 to column 3, since column 2 now belongs to z.
    m[0][0] = planar.m[0][0], m[0][1] = planar.m[0][1], m[0][3] = planar.m[0][2];
    m[1][0] = planar.m[1][0], m[1][1] = planar.m[1][1], m[1][3] = planar.m[1][2];
    // Lets z pass through; the elements not assigned here keep their initial 0.
    m[2][2] = 1.0f;
}

CMatrix34& CMatrix34::Identity()
{
    *this = CMatrix34();
    m[0][0] = m[1][1] = m[2][2] = 1.0f;
    return *this;
}

CMatrix34& CMatrix34::Scaling(float sx, float sy, float sz)
{
    return *this = FromLinear(CMatrix33().Scaling(sx, sy, sz));
}

CMatrix34& CMatrix34::RotationX(float angle)
{
    return *this = FromLinear(CMatrix33().RotationX(angle));
}

CMatrix34& CMatrix34::RotationY(float angle)
{
    return *this = FromLinear(CMatrix33().RotationY(angle));
}

CMatrix34& CMatrix34::RotationZ(float angle)
{
    return *this = FromLinear(CMatrix33().RotationZ(angle));
}

CMatrix34& CMatrix34::Scale(float sx, float sy, float sz)
{
    return *this = CMatrix34().Scaling(sx, sy, sz) * *this;
}

CMatrix34& CMatrix34::RotateX(float angle)
{
    return *this = CMatrix34().RotationX(angle) * *this;
}

CMatrix34& CMatrix34::RotateY(float angle)
{
    return *this = CMatrix34().RotationY(angle) * *this;
}

CMatrix34& CMatrix34::RotateZ(float angle)
{
    return *this = CMatrix34().RotationZ(angle) * *this;
}

CMatrix34& CMatrix34::PreRotateX(float angle)
{
    return *this = *this * CMatrix34().RotationX(angle);
}

CMatrix34& CMatrix34::PreRotateY(float angle)
{
    return *this = *this * CMatrix34().RotationY(angle);
}

CMatrix34& CMatrix34::PreRotateZ(float angle)
{
    return *this = *this * CMatrix34().RotationZ(angle);
}

CMatrix34& CMatrix34::PreTranslate(float x, float y, float z)
{
    CMatrix34 move;
    // Identity must come first: a new matrix is all 0, and without the diagonal the product would
    // lose the linear part.
    move.Identity().Translate(x, y, z);
    // The offset goes through the present linear part: after Scaling(2, 2, 2), moving by (1, 0, 0)
    // adds 2 to x, where Translate would add 1.
    return *this = *this * move;
}

CMatrix34& CMatrix34::Translate(float x, float y, float z)
{
    m[0][3] += x;
    m[1][3] += y;
    m[2][3] += z;
    return *this;
}

CMatrix34& CMatrix34::ScaleCols(float a, float b, float c, float d)
{
    for (auto& row : m)
        row[0] *= a, row[1] *= b, row[2] *= c, row[3] *= d;
    return *this;
}

CMatrix34& CMatrix34::Transpose()
{
    std::swap(m[0][1], m[1][0]);
    std::swap(m[0][2], m[2][0]);
    std::swap(m[1][2], m[2][1]);
    return *this;
}

CMatrix34 CMatrix34::Inverse() const
{
    const CMatrix33 linear = *this;
    // Tested here as well as in CMatrix33::Inverse, so that a singular transform comes back whole,
    // with its translation.
    if (std::fabs(linear.Determinant()) < kSingularDeterminant)
        return *this;
    CMatrix34 r = FromLinear(linear.Inverse());
    const CVector3 back = static_cast<CMatrix33>(r) * CVector3(m[0][3], m[1][3], m[2][3]);
    // Undoes the move after the inverted linear part has acted. Scale 2 with translation (6, 4, 2)
    // gives back = (3, 2, 1), so the inverse has scale 0.5 and translation (-3, -2, -1).
    r.m[0][3] = -back.x, r.m[1][3] = -back.y, r.m[2][3] = -back.z;
    return r;
}

CVector3 CMatrix34::operator*(const CVector3& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3],
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3],
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]};
}

CMatrix34 CMatrix34::operator*(const CMatrix34& o) const
{
    CMatrix34 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        // Only the last column receives this translation, through the implied 1 in the fourth row
        // of `o`.
        r.m[i][3] += m[i][3];
    }
    return r;
}

CMatrix34::operator CMatrix33() const
{
    return {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
}

CArchive& operator<<(CArchive& ar, const CMatrix34& matrix)
{
    // Writes 12 floats row by row from the contiguous array; operator>> has to read the same count
    // in the same order.
    return WriteFloats(ar, &matrix.m[0][0], 12);
}

CArchive& operator>>(CArchive& ar, CMatrix34& matrix)
{
    return ReadFloats(ar, &matrix.m[0][0], 12);
}

} // namespace Engine::Geometry
