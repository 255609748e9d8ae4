#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace Tovk
{

/// The library's ray test, except that the engine's heightfield is tested through its own triangles:
/// the library would take any shape of the terrain type for its own heightfield class.
void rayTestWithEngineTerrain(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& callback, bool softBodies);

/// The rigid-body world of the engine: the library's, with rayTestWithEngineTerrain.
class cDiscreteDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void rayTest(const btVector3& from, const btVector3& to, RayResultCallback& callback) const override
    {
        rayTestWithEngineTerrain(*this, from, to, callback, false);
    }
};

/// The soft-rigid world of the engine (ropes): the library's, with rayTestWithEngineTerrain.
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
