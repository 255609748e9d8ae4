#pragma once

namespace Tovk
{

/// A point or size in GUI space, in pixels.
struct sGuiVec2
{
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace Tovk
