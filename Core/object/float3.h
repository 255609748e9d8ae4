#pragma once

namespace Tovk
{

/// Three floats as a plain record; the value of three-component properties.
struct float3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace Tovk
