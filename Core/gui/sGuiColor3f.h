#pragma once

namespace Tovk
{

/// A GUI colour without alpha, each channel from 0 to 1.
struct sGuiColor3f
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

} // namespace Tovk
