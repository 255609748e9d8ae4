#pragma once
// A 3x3 float matrix of the particle library; vectors are columns (v' = M v).

#include "particles/Engine/CArchive.h"
#include "particles/Engine/Geometry/CVector3.h"

namespace Engine::Geometry
{

struct CMatrix34;

struct CMatrix33
{
    CMatrix33() = default;
    CMatrix33(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
              float m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }

    CMatrix33& Zero() { return *this = CMatrix33(); }
    CMatrix33& Identity() { return *this = CMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1); }
    CMatrix33& Scaling(float sx, float sy, float sz)
    {
        return *this = CMatrix33(sx, 0, 0, 0, sy, 0, 0, 0, sz);
    }
    /// Right-handed turns by `angle` radians about one axis.
    CMatrix33& RotationX(float angle);
    CMatrix33& RotationY(float angle);
    CMatrix33& RotationZ(float angle);
    /// Scales or turns after the present transform.
    CMatrix33& Scale(float sx, float sy, float sz);
    CMatrix33& RotateX(float angle) { return *this = CMatrix33().RotationX(angle) * *this; }
    CMatrix33& RotateY(float angle) { return *this = CMatrix33().RotationY(angle) * *this; }
    CMatrix33& RotateZ(float angle) { return *this = CMatrix33().RotationZ(angle) * *this; }
    /// Turns before the present transform.
    CMatrix33& PreRotateX(float angle) { return *this = *this * CMatrix33().RotationX(angle); }
    CMatrix33& PreRotateY(float angle) { return *this = *this * CMatrix33().RotationY(angle); }
    CMatrix33& PreRotateZ(float angle) { return *this = *this * CMatrix33().RotationZ(angle); }
    CMatrix33& ScaleCols(float a, float b, float c);
    CMatrix33& Transpose();
    CVector3 GetCol(int i) const { return {m[0][i], m[1][i], m[2][i]}; }
    CVector3 GetRow(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    float Determinant() const;
    /// The inverse; a copy of the matrix itself when it is (nearly) singular.
    CMatrix33 Inverse() const;

    CVector3 operator*(const CVector3& v) const;
    CMatrix33 operator*(const CMatrix33& o) const;
    operator CMatrix34() const;

    float m[3][3] = {};
};

CArchive& operator<<(CArchive& ar, const CMatrix33& matrix);
CArchive& operator>>(CArchive& ar, CMatrix33& matrix);

} // namespace Engine::Geometry
