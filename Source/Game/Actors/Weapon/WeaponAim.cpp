#include "Game/Actors/Weapon/WeaponAim.h"

#include <cmath>

namespace
{
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
constexpr float kVolleyFalloff = 0.85f;

// Twice the signed area of (a, b, p) on the ground plane.
float edgeSide(const Tovk::vec3& a, const Tovk::vec3& b, const Tovk::vec3& p)
{
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}
} // namespace

namespace WeaponAim
{
bool pointInTriangle(const Tovk::vec3& point, const Tovk::vec3& a, const Tovk::vec3& b, const Tovk::vec3& c)
{
    const float ab = edgeSide(a, b, point);
    const float bc = edgeSide(b, c, point);
    const float ca = edgeSide(c, a, point);
    // Strict on every edge, whichever way the corners wind.
    return (ab > 0.0f && bc > 0.0f && ca > 0.0f) || (ab < 0.0f && bc < 0.0f && ca < 0.0f);
}

float wrapYaw(float yaw)
{
    float wrapped = std::fmod(yaw, kTwoPi);
    if (wrapped < 0.0f)
        wrapped += kTwoPi;
    // fmod of a value just below a multiple of 2 pi may round up to 2 pi itself.
    if (wrapped >= kTwoPi)
        wrapped = 0.0f;
    return wrapped;
}

float turnToward(float yaw, float targetYaw, float maxStep)
{
    const float current = wrapYaw(yaw);
    float target = wrapYaw(targetYaw);
    if (target > current + kPi)
        target -= kTwoPi;
    else if (target < current - kPi)
        target += kTwoPi;
    if (target > current)
        return std::fmin(current + maxStep, target);
    return std::fmax(current - maxStep, target);
}

float volleyFactor(int shot, int targets)
{
    if (targets < 1)
        return 1.0f;
    return std::pow(kVolleyFalloff, static_cast<float>(shot / targets));
}
} // namespace WeaponAim
