#pragma once

namespace MoteParticles
{

/// Something particles bounce off. The host decides what a hit means; the layer only adopts the
/// earliest hit of each pass.
class IMoteCollisionObject
{
public:
    /// Nonzero on a hit within `timeLeft` seconds; may replace position, motion (units per second)
    /// and direction, and sets `hitTime` (which holds `timeLeft` on entry).
    virtual int Collide(float time, float position[3], float motion[3], float direction[3], float timeLeft,
                        float halfWidth, float& hitTime) = 0;

protected:
    ~IMoteCollisionObject() = default;
};

} // namespace MoteParticles
