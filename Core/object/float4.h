#pragma once

namespace Tovk
{

/// Four floats as a plain record; the value of four-component properties.
struct float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

} // namespace Tovk
