#include "Game/World/DriveInput.h"

#include <algorithm>

namespace
{
constexpr float kStickDeadZone = 0.4f;
constexpr float kPi = 3.14159265f;
} // namespace

float steeringLimit(float speed, const float steerHelp[3])
{
    // A record without steering help has no full-limit speed: standing still steers fully and any
    // motion takes the fast-speed limit, instead of a division by zero reaching the wheels.
    const float fullLimitSpeed = steerHelp[1];
    const float share =
        fullLimitSpeed > 0.0f ? std::min(speed / fullLimitSpeed, 1.0f) : (speed > 0.0f ? 1.0f : 0.0f);
    return std::max(1.0f - share, steerHelp[2]);
}

sWalkInput walkInput(float stickX, float stickY)
{
    sWalkInput input;
    if (stickX < -kStickDeadZone)
        input.mLeft = -kStickDeadZone - stickX;
    else if (stickX > kStickDeadZone)
        input.mRight = stickX - kStickDeadZone;
    if (stickY < -kStickDeadZone)
        input.mBackward = -kStickDeadZone - stickY;
    else if (stickY > kStickDeadZone)
        input.mForward = stickY - kStickDeadZone;
    return input;
}

float wrapAngle(float radians)
{
    while (radians > kPi)
        radians -= 2.0f * kPi;
    while (radians < -kPi)
        radians += 2.0f * kPi;
    return radians;
}
