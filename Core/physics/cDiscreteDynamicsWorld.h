#pragma once

#include "Core/physics/rayTestWithEngineTerrain.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace Tovk
{

/// The rigid-body world of the engine: the library's, with rays that see the engine's heightfield.
class cDiscreteDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void rayTest(const btVector3& from, const btVector3& to, RayResultCallback& callback) const override
    {
        rayTestWithEngineTerrain(*this, from, to, callback, false);
    }
};

} // namespace Tovk
