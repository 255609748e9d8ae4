#pragma once

#include "Core/math/vec3.h"

#include <memory>

namespace Tovk
{
class cGameWorld;
class cRenderNodeModel;
} // namespace Tovk

/// The tracer of a hitscan shot: a thin prism 1.5 units long that flies from the shooter to the
/// point hit at 140 units per second. Each trail has a material of its own for its colour.
class cBulletTrail
{
public:
    static constexpr float kSpeed = 140.0f; ///< Units per second.
    static constexpr float kLength = 1.5f;  ///< Units.
    static constexpr float kWidth = 0.25f;  ///< Units.

    cBulletTrail() = default;
    ~cBulletTrail();
    cBulletTrail(const cBulletTrail&) = delete;
    cBulletTrail& operator=(const cBulletTrail&) = delete;

    /// Sets the trail up and returns its flight time, the distance over 140.
    float create(Tovk::cGameWorld* world, Tovk::vec3 from, Tovk::vec3 to, Tovk::vec3 colour);
    /// Moves the trail; sets finished when it has arrived.
    void update(float dt);

    bool isFinished() const { return mFinished; }

    std::unique_ptr<Tovk::cRenderNodeModel> mNode; ///< Null until create.
    Tovk::vec3 mFrom;
    Tovk::vec3 mTo;
    Tovk::vec3 mHead;       ///< The trail's rear end.
    float mProgress = 0.0f; ///< 0 to 1; done at 1.
    float mSpeed = 1.0f;    ///< Progress per second.
    bool mFinished = false;
};
