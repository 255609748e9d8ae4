#pragma once

#include "Core/gui/geometry/sGuiVec2.h"

namespace Tovk
{

/// A 2D affine map: x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12. Angles are in radians,
/// counter-clockwise in the y-up GUI space.
struct sGuiTransform
{
    float m00 = 1.0f;
    float m01 = 0.0f;
    float m02 = 0.0f;
    float m10 = 0.0f;
    float m11 = 1.0f;
    float m12 = 0.0f;

    void identity();
    void translation(float x, float y);
    void rotation(float angle);
    void scale(float sx, float sy);

    /// this = this x other: `other` is applied to a point first.
    sGuiTransform& operator*=(const sGuiTransform& other);
    void transformThis(const sGuiTransform& other) { *this *= other; }
    void translateThis(float x, float y);
    void rotateThis(float angle);
    void scaleThis(float sx, float sy);
    /// this = other x this: `other` is applied last.
    void preMul(const sGuiTransform& other);

    /// Sets this to the inverse of `t`; a transform that flattens space (|determinant| below 1e-4)
    /// has none, and gives the identity.
    void inverse(const sGuiTransform& t);

    sGuiVec2 transform(const sGuiVec2& p) const;
};

} // namespace Tovk
