#pragma once
// A 2x2 float matrix of the particle library; vectors are columns (v' = M v).

#include "particles/Engine/CArchive.h"
#include "particles/Engine/Geometry/CVector2.h"

namespace Engine::Geometry
{

struct CMatrix23;

struct CMatrix22
{
    CMatrix22() = default;
    CMatrix22(float m00, float m01, float m10, float m11) : m{{m00, m01}, {m10, m11}} {}

    CMatrix22& Zero() { return *this = CMatrix22(); }
    CMatrix22& Identity() { return *this = CMatrix22(1, 0, 0, 1); }
    /// Sets the matrix that turns vectors counter-clockwise by `angle` radians.
    CMatrix22& Rotation(float angle);
    /// Turns after the present transform.
    CMatrix22& Rotate(float angle);
    CMatrix22& Scaling(float sx, float sy) { return *this = CMatrix22(sx, 0, 0, sy); }
    /// Scales after the present transform (row by row).
    CMatrix22& Scale(float sx, float sy);
    CMatrix22& ScaleCols(float a, float b);
    CMatrix22& Transpose();
    /// The inverse; a copy of the matrix itself when it is (nearly) singular.
    CMatrix22 Inverse() const;
    CVector2 GetCol(int i) const { return {m[0][i], m[1][i]}; }
    CVector2 GetRow(int i) const { return {m[i][0], m[i][1]}; }

    CVector2 operator*(const CVector2& v) const;
    CMatrix22 operator*(const CMatrix22& o) const;
    operator CMatrix23() const;

    float m[2][2] = {};
};

CArchive& operator<<(CArchive& ar, const CMatrix22& matrix);
CArchive& operator>>(CArchive& ar, CMatrix22& matrix);

} // namespace Engine::Geometry
