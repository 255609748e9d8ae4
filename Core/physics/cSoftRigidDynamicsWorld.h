#pragma once

#include "Core/physics/rayTestWithEngineTerrain.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace Tovk
{

/// The soft-rigid world of the engine (ropes): the library's, with rays that see the engine's heightfield.
class cSoftRigidDynamicsWorld : public btSoftRigidDynamicsWorld
{
public:
    using btSoftRigidDynamicsWorld::btSoftRigidDynamicsWorld;

    void rayTest(const btVector3& from, const btVector3& to, RayResultCallback& callback) const override
    {
        rayTestWithEngineTerrain(*this, from, to, callback, true);
    }
};

} // namespace Tovk
