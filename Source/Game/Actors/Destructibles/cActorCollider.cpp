/*
 * Builds an undrawn trigger box from a model and lets the model and the actor follow its physics
 * body. create measures the scaled model for the box and radius, hides it and makes the body a
 * trigger; update copies the body's transform to the node and mPosition before checkVirtuality
 * runs.
 */
#include "Game/Actors/Destructibles/cActorCollider.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/MeshActorBody.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kDrawnFlag = 1;
} // namespace

void cActorCollider::registerClass()
{
    Reflect::begin();
    Reflect::property("ScaleMod", &cActorCollider::getScaleMod, &cActorCollider::setScaleMod);
}

cActorCollider::cActorCollider()
{
    mSideCode = eSideCode::Collider;
    mNonWalkableArea = true;
}

cActorCollider::~cActorCollider() = default;

void cActorCollider::create(Tovk::cGameWorld* world)
{
    cActorCubicMesh::create(world);
    const Tovk::vec3 scale = axisScale();
    if (mNode)
    {
        Tovk::vec3 lo;
        Tovk::vec3 hi;
        mNode->getLocalAABB(&lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z);
        lo = Tovk::vec3(lo.x * scale.x, lo.y * scale.y, lo.z * scale.z);
        hi = Tovk::vec3(hi.x * scale.x, hi.y * scale.y, hi.z * scale.z);
        mBoxSize = Tovk::vec3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
        mBoxCenter = Tovk::vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
        float farthest = 0.0f;
        // The bits of corner pick the high or low side per axis: 5 gives hi.x, lo.y, hi.z.
        // Distances are taken from the model's origin, so the radius also covers a box that lies
        // off centre.
        for (int corner = 0; corner < 8; ++corner)
        {
            const Tovk::vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                               (corner & 4) ? hi.z : lo.z);
            farthest = std::max(farthest, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z));
        }
        mRadius = farthest;
        mVirtualization.setRadius(farthest);
        mNode->setFlags(kDrawnFlag, false);
    }
    if (mBody)
        mBody->setTrigger();
}

void cActorCollider::update(float)
{
    if (mBody)
    {
        const btTransform transform = mBody->getMatrix();
        if (mNode)
        {
            float matrix[16];
            Tovk::MeshActorBody::toNodeMatrix(transform, 1.0f, matrix);
            const Tovk::vec3 scale = axisScale();
            for (int row = 0; row < 3; ++row)
            {
                // Elements 0 to 2, 4 to 6 and 8 to 10 are the local axes, each stretched by its
                // own factor; the translation from 12 on stays as it is.
                matrix[row] *= scale.x;
                matrix[4 + row] *= scale.y;
                matrix[8 + row] *= scale.z;
            }
            mNode->setTransformMatrix(matrix);
        }
        const btVector3& origin = transform.getOrigin();
        mPosition = Tovk::vec3(origin.x(), origin.y(), origin.z());
    }
    checkVirtuality();
}
