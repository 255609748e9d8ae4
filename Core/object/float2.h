#pragma once

namespace Tovk
{

/// Two floats as a plain record; the value of two-component properties.
struct float2
{
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace Tovk
