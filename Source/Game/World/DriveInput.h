#pragma once

/// What the walking player's four move inputs get from the on-foot stick.
struct sWalkInput
{
    float mForward = 0.0f;
    float mBackward = 0.0f;
    float mLeft = 0.0f;
    float mRight = 0.0f;
};

/// The largest steer value at `speed`: 1 standing still, down to steerHelp[2] from the speed
/// steerHelp[1] on. steerHelp is the vehicle record's triple.
float steeringLimit(float speed, const float steerHelp[3]);
/// The stick beyond its dead zone of 0.4 on each axis; axes may exceed 1.
sWalkInput walkInput(float stickX, float stickY);
/// The angle in radians brought into [-pi, pi].
float wrapAngle(float radians);
