/*
 * Supplies the vector's length, distance and damping arithmetic.
 */
#include "Core/gui/geometry/sGuiVec2.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{
constexpr float kMinSquaredLengthToNormalize = 1e-6f;
}

float sGuiVec2::length() const
{
    return std::sqrt(x * x + y * y);
}

float sGuiVec2::distance(const sGuiVec2& other) const
{
    return std::sqrt(distanceSquared(other));
}

float sGuiVec2::distanceSquared(const sGuiVec2& other) const
{
    const float dx = x - other.x;
    const float dy = y - other.y;
    return dx * dx + dy * dy;
}

float sGuiVec2::normalize()
{
    const float squared = x * x + y * y;
    // Also keeps a zero vector from dividing by zero; the limit corresponds to a length of 0.001.
    if (squared <= kMinSquaredLengthToNormalize)
        return 0.0f;
    const float oldLength = std::sqrt(squared);
    x /= oldLength;
    y /= oldLength;
    return oldLength;
}

void sGuiVec2::dampen(float amount)
{
    // The clamp prevents crossing zero: with amount 2, 5 becomes 3 and -1 becomes 0.
    auto towardsZero = [amount](float c)
    { return c > 0.0f ? std::max(0.0f, c - amount) : std::min(0.0f, c + amount); };
    x = towardsZero(x);
    y = towardsZero(y);
}

} // namespace Tovk
