#pragma once

#include "Core/gui/geometry/sGuiVec2.h"

#include <cstddef>
#include <vector>

namespace testsupport
{

/// A screenshot's pixels as the engine hands them over, four bytes each, bottom row first.
struct ScreenPixels
{
    std::vector<unsigned char> rgba;
    unsigned width = 0;
    unsigned height = 0;

    /// The screenshot delegate's target.
    void take(const void* data, unsigned w, unsigned h)
    {
        width = w;
        height = h;
        rgba.assign(static_cast<const unsigned char*>(data),
                    static_cast<const unsigned char*>(data) + w * h * 4);
    }
    /// The pixel at a GUI point (origin bottom left).
    const unsigned char* at(Tovk::sGuiVec2 point) const
    {
        return &rgba[(std::size_t(height - 1 - unsigned(point.y)) * width + std::size_t(point.x)) * 4];
    }
};

} // namespace testsupport
