#pragma once

namespace Tovk
{

/// A rectangle in whole pixels: its bottom left corner and its size (scissor and viewport boxes).
struct sGuiRectanglei
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const sGuiRectanglei& a, const sGuiRectanglei& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

/// The common part of two rectangles; its width or height is zero or negative when they do not overlap.
sGuiRectanglei Intersect(const sGuiRectanglei& a, const sGuiRectanglei& b);

} // namespace Tovk
