#pragma once

namespace Tovk
{

/// One textured rectangle: lower-left corner (x0, y0) and upper-right corner (x1, y1) in the current
/// model space, and texture coordinates in the image's own 0..1 space with t growing downwards in
/// the picture (t0 belongs to the top edge).
struct sGuiRenderQuad
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float s0 = 0.0f;
    float t0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float s1 = 0.0f;
    float t1 = 0.0f;
};

} // namespace Tovk
