#include "Game/Actors/Vehicle/cFlap.h"

#include "Core/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

cFlap::cFlap(Tovk::PhysicsWorld* world, btHingeConstraint* constraint)
    : mConstraint(constraint), mPhysicsWorld(world)
{
}

cFlap::~cFlap()
{
    if (!mConstraint)
        return;
    // A hinge whose world is gone went with it; only a live world still holds one to take out.
    if (Tovk::PhysicsWorld* world = mPhysicsWorld.get())
    {
        world->removeConstraint(mConstraint);
        delete mConstraint;
    }
    mConstraint = nullptr;
}

float cFlap::getAppliedImpulse() const
{
    return mConstraint ? mConstraint->getAppliedImpulse() : 0.0f;
}
