/*
 * Flies one tracer along a straight line, tracked as a share of the path rather than as a
 * distance. create turns the distance into a rate, and update adds to the share until it reaches
 * 1, after which further calls do nothing.
 */
#include "Game/World/Effects/cBulletTrail.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cGameWorld.h"

cBulletTrail::~cBulletTrail()
{
    mNode.reset();
}

float cBulletTrail::create(Tovk::cGameWorld* world, Tovk::vec3 from, Tovk::vec3 to, Tovk::vec3 colour)
{
    mFrom = from;
    mTo = to;
    mHead = from;
    mProgress = 0.0f;
    // A path of 70 units gives 2 paths per second and a flight time of 0.5 s.
    const float length = (to - from).length();
    // A shot that starts where it hits arrives at once rather than flying at an infinite speed.
    mSpeed = length > 0.0f ? kSpeed / length : kSpeed;
    const float flightTime = length / kSpeed;

    mNode = std::make_unique<Tovk::cRenderNodeModel>(world ? world->getRenderWorld() : nullptr,
                                                     Tovk::cRenderPrimitives::prism());
    mNode->setTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    Tovk::cRenderResMaterial material("", 0);
    material.loadDefault();
    material.setUniform("diffuseColor", colour.x, colour.y, colour.z, 0.0f, true);
    mNode->setMaterial(material);
    return flightTime;
}

void cBulletTrail::update(float dt)
{
    if (mFinished || !mNode)
        return;
    mProgress += mSpeed * dt;
    Tovk::vec3 back = mFrom - mTo;
    if (back.lengthSquared() > 0.0f)
        back.normalize();
    // The rear end stops kLength short of the hit point, so that at progress 1 the front tip just
    // touches it.
    mHead = Tovk::Lerp(mFrom, mTo + kLength * back, mProgress);
    float m[16];
    Tovk::cRenderPrimitives::transformPrism(mHead - kLength * back, mHead, kWidth, m);
    mNode->setTransformMatrix(m);
    if (mProgress >= 1.0f)
        mFinished = true;
}
