/*
 * Moves two kinds of loose mesh: one copies its rigid body's matrix to the render node, the other
 * integrates its own velocity.
 */
#include "Game/Actors/Props/cActorMeshParticle.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"

#include <LinearMath/btTransform.h>
#include <cmath>

void cActorMeshParticle::update(float)
{
    if (!mBody || !mNode)
        return;
    float m[16];
    mBody->getMatrix().getOpenGLMatrix(m);
    if (mScale != 1.0f)
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                m[4 * column + row] *= mScale;
    m[12] += mOffset.x;
    m[13] += mOffset.y;
    m[14] += mOffset.z;
    mNode->setTransformMatrix(m);
    // With a box centred at y 0 and 50 in half height, the body sleeps below -200.
    if (mWorld && m[13] < mWorld->getWorldBox().centre.y - mWorld->getWorldBox().halfSize.y - kSleepDepth)
        mBody->sleep();
}

void cActorResourceAnimated::update(float dt)
{
    Tovk::cActorMesh::update(dt);
    mVelocity.y -= kGravity * dt;
    // The power makes the drag independent of the frame rate: two steps of 0.25 s keep the same
    // share as one of 0.5 s, about 0.45.
    mVelocity = mVelocity * std::pow(kKeptPerSecond, dt);
    mPosition = mPosition + mVelocity * dt;
    setRenderNodeTransform();
    if (mVelocity.y < 0.0f && mWorld)
        mWorld->releaseActor(this);
}
