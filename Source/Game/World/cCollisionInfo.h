#pragma once

class btManifoldPoint;

/// One physics contact point, handed to both actors' handleHit from the world's contact pass.
/// Built on the physics worker as well as on the main thread; receivers only read it.
class cCollisionInfo
{
public:
    const btManifoldPoint* mPoint = nullptr; ///< The contact as the physics library keeps it.
    float mForce = 0.0f;                     ///< The point's applied impulse divided by the step's seconds.
};
