#pragma once

namespace Tovk
{

/// A GUI colour without alpha, each channel from 0 to 1.
struct sGuiColor3f
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    friend bool operator==(const sGuiColor3f& a, const sGuiColor3f& c)
    {
        return a.r == c.r && a.g == c.g && a.b == c.b;
    }
};

} // namespace Tovk
