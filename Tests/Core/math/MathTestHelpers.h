#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mathtest
{

constexpr float kPi = 3.14159265358979f;
constexpr float kTolerance = 1e-5f;

/// Reference rotations by the textbook matrices, in double precision.
inline Tovk::vec3 rotateX(const Tovk::vec3& v, double a)
{
    return {v.x, float(std::cos(a) * v.y - std::sin(a) * v.z), float(std::sin(a) * v.y + std::cos(a) * v.z)};
}
inline Tovk::vec3 rotateY(const Tovk::vec3& v, double a)
{
    return {float(std::cos(a) * v.x + std::sin(a) * v.z), v.y, float(-std::sin(a) * v.x + std::cos(a) * v.z)};
}
inline Tovk::vec3 rotateZ(const Tovk::vec3& v, double a)
{
    return {float(std::cos(a) * v.x - std::sin(a) * v.y), float(std::sin(a) * v.x + std::cos(a) * v.y), v.z};
}
/// Ry · Rx · Rz applied to v: z first, then x, then y.
inline Tovk::vec3 rotateYXZ(const Tovk::vec3& v, double ax, double ay, double az)
{
    return rotateY(rotateX(rotateZ(v, az), ax), ay);
}

inline void expectNear(const Tovk::vec3& actual, const Tovk::vec3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Equal as rotations: q and −q stand for the same one.
inline void expectSameRotation(const Tovk::quat& actual, const Tovk::quat& expected,
                               float tolerance = kTolerance)
{
    const float sign = actual.dot(expected) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x * sign, expected.x, tolerance);
    EXPECT_NEAR(actual.y * sign, expected.y, tolerance);
    EXPECT_NEAR(actual.z * sign, expected.z, tolerance);
    EXPECT_NEAR(actual.w * sign, expected.w, tolerance);
}

inline void expectNear(const Tovk::quat& actual, const Tovk::quat& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

} // namespace mathtest
