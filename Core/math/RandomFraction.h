#pragma once

#include <cstdlib>

namespace Tovk
{

/// A draw from [0, 1) on the process's lrand48 sequence, so that a seeded run draws the same again.
inline float randomFraction()
{
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
}

} // namespace Tovk
