#pragma once
// A rotation quaternion of the particle library, w first.

#include "particles/Engine/Geometry/CAXYZ.h"
#include "particles/Engine/Geometry/CMatrix34.h"

namespace Engine::Geometry
{

struct CQuat
{
    CQuat() = default;
    CQuat(float qw, float qx, float qy, float qz) : w(qw), x(qx), y(qy), z(qz) {}
    explicit CQuat(const CAXYZ& rotation);

    /// The rotation as a 3x4 matrix, translation 0.
    CMatrix34 ToMatrix() const;
    /// The inverse rotation (the transpose of ToMatrix), translation 0.
    CMatrix34 ToInvMatrix() const;

    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace Engine::Geometry
