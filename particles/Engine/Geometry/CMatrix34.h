#pragma once
// A 3D affine transform of the particle library: 3 rows of 4, the fourth column the translation;
// the implied fourth row is (0, 0, 0, 1). Vectors are columns (v' = M v).

#include "particles/Engine/CArchive.h"
#include "particles/Engine/Geometry/CVector3.h"
#include "particles/Engine/Geometry/CVector4.h"

namespace Engine::Geometry
{

struct CMatrix23;
struct CMatrix33;

struct CMatrix34
{
    /// All twelve values 0.
    CMatrix34() = default;
    CMatrix34(const CMatrix34&) = default;
    CMatrix34& operator=(const CMatrix34&) = default;
    /// The 2D transform in the xy plane; z passes unchanged.
    explicit CMatrix34(const CMatrix23& planar);

    CMatrix34& Identity();
    CMatrix34& Zero() { return *this = CMatrix34(); }
    CMatrix34& Scaling(float sx, float sy, float sz);
    CMatrix34& RotationX(float angle);
    CMatrix34& RotationY(float angle);
    CMatrix34& RotationZ(float angle);
    /// Scales or turns after the present transform (the translation too).
    CMatrix34& Scale(float sx, float sy, float sz);
    CMatrix34& RotateX(float angle);
    CMatrix34& RotateY(float angle);
    CMatrix34& RotateZ(float angle);
    /// Turns or moves before the present transform.
    CMatrix34& PreRotateX(float angle);
    CMatrix34& PreRotateY(float angle);
    CMatrix34& PreRotateZ(float angle);
    CMatrix34& PreTranslate(float x, float y, float z);
    /// Adds to the translation column.
    CMatrix34& Translate(float x, float y, float z);
    CMatrix34& Translate(const CVector3& v) { return Translate(v.x, v.y, v.z); }
    /// Multiplies columns 0..3 of every row by a, b, c, d.
    CMatrix34& ScaleCols(float a, float b, float c, float d);
    CMatrix34& ScaleCols(const CVector4& v) { return ScaleCols(v.x, v.y, v.z, v.w); }
    /// Transposes the 3x3 part; the translation stays.
    CMatrix34& Transpose();
    CVector3 GetCol(int i) const { return {m[0][i], m[1][i], m[2][i]}; }
    CVector4 GetRow(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
    void SetCol(int i, const CVector3& v) { m[0][i] = v.x, m[1][i] = v.y, m[2][i] = v.z; }
    void SetRow(int i, const CVector4& v) { m[i][0] = v.x, m[i][1] = v.y, m[i][2] = v.z, m[i][3] = v.w; }
    /// The inverse transform; a copy of the matrix itself when it is (nearly) singular.
    CMatrix34 Inverse() const;

    /// Transforms a point (the translation applies).
    CVector3 operator*(const CVector3& v) const;
    /// The affine product: this transform after `o`.
    CMatrix34 operator*(const CMatrix34& o) const;
    operator CMatrix33() const;

    float m[3][4] = {};
};

CArchive& operator<<(CArchive& ar, const CMatrix34& matrix);
CArchive& operator>>(CArchive& ar, CMatrix34& matrix);

} // namespace Engine::Geometry
