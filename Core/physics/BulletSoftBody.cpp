/*
 * Owns one library soft body, enters it into the world's soft-body simulation and takes it out
 * again on deletion. The world pointer must still be valid at that point.
 */
#include "Core/physics/BulletSoftBody.h"

#include "Core/physics/BulletFilterCallback.h"
#include "Core/physics/PhysicsWorld.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace Tovk
{

BulletSoftBody::~BulletSoftBody()
{
    if (!mSoftBody)
        return;
    // The pointer is null outside soft-body mode, where the rope was never added to a world.
    if (btSoftRigidDynamicsWorld* world = mWorld ? mWorld->getBulletSoftBodyWorld() : nullptr)
        world->removeSoftBody(mSoftBody);
    delete mSoftBody;
    mSoftBody = nullptr;
}

void BulletSoftBody::initRope(const btVector3& from, const btVector3& to, int resolution, int fixeds,
                              float mass)
{
    // A second call keeps the first rope. The world's soft-body settings exist only between its
    // init and destroy.
    if (mSoftBody || !mWorld || !mWorld->mSoftBodyWorldInfo)
        return;
    mSoftBody = btSoftBodyHelpers::CreateRope(*mWorld->mSoftBodyWorldInfo, from, to, resolution, fixeds);
    mSoftBody->setTotalMass(mass);
    if (btSoftRigidDynamicsWorld* world = mWorld->getBulletSoftBodyWorld())
        world->addSoftBody(mSoftBody, BulletFilterCallback::toFilterBits(kRopeGroup),
                           BulletFilterCallback::toFilterBits(PhysicsWorld::kAllGroups));
}

void BulletSoftBody::setBulletBody(btSoftBody* body)
{
    if (!mSoftBody)
        mSoftBody = body;
}

} // namespace Tovk
