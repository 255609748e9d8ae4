/*
 * Deletes the constraint here, where the Bullet type is complete.
 */
#include "Core/physics/BulletConstraint.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace Tovk
{

BulletConstraint::~BulletConstraint()
{
    delete mConstraint;
}

} // namespace Tovk
