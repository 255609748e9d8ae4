#pragma once

namespace Tovk
{

/// Four GUI values, such as a rectangle or the safe-area insets (left, right, top, bottom).
struct sGuiVec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

} // namespace Tovk
