#include "Core/physics/BulletFilterCallback.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

bool BulletFilterCallback::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    if (!groupsMeet(proxy0->m_collisionFilterGroup, proxy0->m_collisionFilterMask,
                    proxy1->m_collisionFilterGroup, proxy1->m_collisionFilterMask))
        return false;
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // Two static objects can never push each other, so they are not worth a pair.
    return !(object0 && object1 && object0->isStaticObject() && object1->isStaticObject());
}
