#pragma once

#include "Core/gui/geometry/sGuiVec2.h"

namespace Tovk
{

/// A rectangle in GUI space: its bottom left corner and its size, in pixels.
struct sGuiRectangle
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// Whether the rectangles share any point; touching edges count.
bool Overlaps(const sGuiRectangle& a, const sGuiRectangle& b);
/// The closest pair of points of two rectangles: `pb` is the centre of `a` clamped into `b`, `pa` is
/// `pb` clamped into `a`. They coincide when the rectangles overlap there.
void GetNearestPoints(const sGuiRectangle& a, const sGuiRectangle& b, sGuiVec2& pa, sGuiVec2& pb);
/// The rectangle spanned by two opposite corners, in any order.
sGuiRectangle RectangleFromTwoPoints(float x1, float y1, float x2, float y2);

} // namespace Tovk
