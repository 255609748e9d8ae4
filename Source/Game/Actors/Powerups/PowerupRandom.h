#pragma once

#include <cstdlib>

namespace PowerupRandom
{
/// A fraction in [0, 1) from the game's shared generator.
inline float fraction()
{
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
}
} // namespace PowerupRandom
