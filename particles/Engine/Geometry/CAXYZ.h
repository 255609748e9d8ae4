#pragma once
// A rotation as an angle in radians about an axis (x, y, z), which is not normalized.

namespace Engine::Geometry
{

struct CQuat;

struct CAXYZ
{
    CAXYZ() = default;
    CAXYZ(float a, float ax, float ay, float az) : angle(a), x(ax), y(ay), z(az) {}
    /// Angle and axis all 0 when the quaternion turns by (almost) nothing.
    explicit CAXYZ(const CQuat& q);

    float angle = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace Engine::Geometry
