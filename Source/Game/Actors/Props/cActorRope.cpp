/*
 * Builds a Bullet soft-body rope and keeps one render model for each of its nodes. create makes
 * the body first and the balls after it, since their number comes from the body's node list;
 * update then copies node positions to the balls and shortens the first link. update, setPosition
 * and anchor look the body up anew and return when there is none, as after a create without a
 * physics world.
 */
#include "Game/Actors/Props/cActorRope.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletSoftBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"

#include <algorithm>

void cActorRope::registerClass()
{
    Reflect::begin();
}

cActorRope::cActorRope() = default;

cActorRope::~cActorRope()
{
    release();
}

void cActorRope::create(Tovk::cGameWorld* world)
{
    cActor::create(world);
    Tovk::PhysicsWorld* physics = world ? world->getPhysicsWorld() : nullptr;
    if (!physics)
        return;
    mSoftBody = new Tovk::BulletSoftBody(physics);
    mSoftBody->initRope(btVector3(mRopeStart.x, mRopeStart.y, mRopeStart.z),
                        btVector3(mRopeEnd.x, mRopeEnd.y, mRopeEnd.z), mSegments, 0, kMass);
    btSoftBody* rope = mSoftBody->getBulletBody();
    if (!rope)
        return;
    rope->m_cfg.piterations = kPositionIterations;
    rope->m_cfg.collisions = kCollisionFlags;
    Tovk::cRenderResModel model(kBallModel, 0);
    model.loadWithGeometry();
    for (int i = 0; i < rope->m_nodes.size(); ++i)
        mBalls.push_back(new Tovk::cRenderNodeModel(world->getRenderWorld(), model));
}

void cActorRope::update(float dt)
{
    btSoftBody* rope = mSoftBody ? mSoftBody->getBulletBody() : nullptr;
    if (!rope)
        return;
    // The smaller count bounds the loop, so neither list is read past its end if their lengths
    // differ.
    const int nodes = std::min(rope->m_nodes.size(), static_cast<int>(mBalls.size()));
    for (int i = 0; i < nodes; ++i)
    {
        const btVector3& at = rope->m_nodes[i].m_x;
        mBalls[i]->setTransform(at.x(), at.y(), at.z(), 0.0f, 0.0f, 0.0f, 1.0f, kBallScale, kBallScale,
                                kBallScale);
    }
    if (rope->m_links.size() == 0)
        return;
    btSoftBody::Link& first = rope->m_links[0];
    if (first.m_rl > kShortestLink)
    {
        // Stops at 0: a step longer than what is left must not give the link a negative length.
        first.m_rl = std::max(first.m_rl - dt * kWinchRate, 0.0f);
        // Bullet's link solver uses the squared rest length cached in m_c1, so it has to follow
        // each change of m_rl. With 0.5 left and a dt of 0.02, m_rl becomes 0.48 and m_c1 0.2304.
        first.m_c1 = first.m_rl * first.m_rl;
    }
}

void cActorRope::setPosition(const Tovk::vec3& position)
{
    cActor::setPosition(position);
    btSoftBody* rope = mSoftBody ? mSoftBody->getBulletBody() : nullptr;
    if (!rope || rope->m_nodes.size() == 0)
        return;
    const btVector3 at(position.x, position.y, position.z);
    rope->m_nodes[0].m_x = at;
    // m_q is the node's previous position in Bullet; moving it together with m_x keeps the jump
    // from being read as motion.
    rope->m_nodes[0].m_q = at;
}

void cActorRope::anchor(bool first, Tovk::BulletRigidBody* body)
{
    btSoftBody* rope = mSoftBody ? mSoftBody->getBulletBody() : nullptr;
    if (!rope || !body || !body->getBody() || rope->m_nodes.size() == 0)
        return;
    rope->appendAnchor(first ? 0 : rope->m_nodes.size() - 1, body->getBody(), false, 1.0f);
}

bool cActorRope::hasRenderNode(Tovk::cRenderNode* node)
{
    return node && std::find(mBalls.begin(), mBalls.end(), node) != mBalls.end();
}

void cActorRope::destroy()
{
    release();
}

// Both destroy and the destructor come here; nulling the pointer and emptying the list let the
// second call find nothing to free.
void cActorRope::release()
{
    delete mSoftBody;
    mSoftBody = nullptr;
    for (Tovk::cRenderNodeModel* ball : mBalls)
        delete ball;
    mBalls.clear();
}
