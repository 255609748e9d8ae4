#pragma once
// A 2D affine transform of the particle library: 2 rows of 3, the third column the translation.

#include "particles/Engine/CArchive.h"
#include "particles/Engine/Geometry/CVector2.h"

namespace Engine::Geometry
{

struct CMatrix22;

struct CMatrix23
{
    CMatrix23() = default;
    CMatrix23(float m00, float m01, float m02, float m10, float m11, float m12)
        : m{{m00, m01, m02}, {m10, m11, m12}}
    {
    }

    /// Identity, then Scale(w / (r - l), h / (b - t)), then PreTranslate(l, t).
    CMatrix23& Ortho(float l, float t, float r, float b, float w, float h);
    CMatrix23& Identity() { return *this = CMatrix23(1, 0, 0, 0, 1, 0); }
    CMatrix23& Zero() { return *this = CMatrix23(); }
    CMatrix23& Scaling(float sx, float sy) { return *this = CMatrix23(sx, 0, 0, 0, sy, 0); }
    CMatrix23& Rotation(float angle);
    /// Scales, turns or moves after the present transform.
    CMatrix23& Scale(float sx, float sy);
    CMatrix23& Rotate(float angle);
    CMatrix23& Translate(float x, float y);
    /// Moves before the present transform.
    CMatrix23& PreTranslate(float x, float y);
    CMatrix23& ScaleCols(float a, float b, float c);
    /// Transposes the 2x2 part; the translation stays.
    CMatrix23& Transpose();
    /// The inverse transform; a copy of the matrix itself when it is (nearly) singular.
    CMatrix23 Inverse() const;
    CVector2 GetCol(int i) const { return {m[0][i], m[1][i]}; }
    CVector2 GetRow(int i) const { return {m[i][0], m[i][1]}; }

    /// Transforms a point (the translation applies).
    CVector2 operator*(const CVector2& v) const;
    CMatrix23 operator*(const CMatrix23& o) const;
    operator CMatrix22() const;

    float m[2][3] = {};
};

CArchive& operator<<(CArchive& ar, const CMatrix23& matrix);
CArchive& operator>>(CArchive& ar, CMatrix23& matrix);

} // namespace Engine::Geometry
