/*
 * Keeps the render wrappers of one world and draws its debug shapes. The destructor deletes from
 * mChildren until it is empty, so being in that list means being owned. cube() and line() both end
 * in drawShape, which hands out pooled nodes by the count in used; imFrame, scheduled by the
 * constructor, hides the rest and sets the count back to 0. Picks go through pickR3DNode, which
 * climbs from the node hit to its model.
 */
#include "Core/render/cRenderWorld.h"

#include "Core/math/matrix4.h"
#include "Core/object/cEngineEventQueues.h"
#include "Core/render/cRenderNode.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>

namespace Tovk
{

namespace
{
constexpr int kFlagDrawn = 1;
constexpr int kNodeTypeModel = 1;
} // namespace

cRenderWorld::cRenderWorld()
{
    if (cEventQueue* queue = cEngineEventQueues::getAfterRender())
        queue->schedule(this, &cRenderWorld::imFrame, 0.0f, false);
}

cRenderWorld::~cRenderWorld()
{
    // Each wrapper unregisters itself as it dies, pooled shapes included.
    while (!mChildren.empty())
        delete mChildren.front();
}

void cRenderWorld::registerChild(cRenderNode* node)
{
    // Duplicates are not rejected here, while unregisterChild takes out a single entry, so a node
    // must be added once only.
    mChildren.push_back(node);
}

void cRenderWorld::unregisterChild(cRenderNode* node)
{
    const auto it = std::find(mChildren.begin(), mChildren.end(), node);
    if (it != mChildren.end())
        mChildren.erase(it);
}

void cRenderWorld::addChild(cRenderNode* node)
{
    if (!node || node->getWorld() == this)
        return;
    // The old list lets go first, or the node would be owned by two worlds at once.
    if (cRenderWorld* previous = node->getWorld())
        previous->unregisterChild(node);
    registerChild(node);
    node->setWorld(this);
}

int cRenderWorld::pickR3DNode(float ox, float oy, float oz, float dx, float dy, float dz, float* distance,
                              float* hx, float* hy, float* hz)
{
    // Cleared before the cast, so a miss leaves zeros and not the caller's old values.
    for (float* out : {distance, hx, hy, hz})
        if (out)
            *out = 0.0f;
    if (r3dCastRay(ox, oy, oz, dx, dy, dz, 1) == 0)
        return 0;
    int node = 0;
    float hitDistance = 0.0f;
    float point[3] = {};
    if (!r3dGetCastRayResult(0, &node, &hitDistance, point))
        return 0;
    if (distance)
        *distance = hitDistance;
    if (hx)
        *hx = point[0];
    if (hy)
        *hy = point[1];
    if (hz)
        *hz = point[2];
    // The hit is a mesh of a model, or a node of its own.
    while (node && r3dGetNodeType(node) != kNodeTypeModel)
    {
        // With mesh 9 under model 4 the climb goes from 9 to 4 and stops there; distance and point
        // stay those of the mesh hit.
        const int parent = r3dGetNodeParent(node);
        if (parent == 0)
            break;
        node = parent;
    }
    return node;
}

cRenderNode* cRenderWorld::pickNode(float ox, float oy, float oz, float dx, float dy, float dz,
                                    float* distance, float* hx, float* hy, float* hz)
{
    return cRenderNode::getNode(pickR3DNode(ox, oy, oz, dx, dy, dz, distance, hx, hy, hz));
}

void cRenderWorld::cube(const vec3& position, const vec3& size, const quat& rotation, const vec3& colour)
{
    const matrix4 m(rotation, position, size);
    drawShape(mCubes, cRenderPrimitives::cube(), m.m, colour);
}

void cRenderWorld::line(const vec3& from, const vec3& to, float width, const vec3& colour)
{
    float m[16];
    cRenderPrimitives::transformPrism(from, to, width, m);
    drawShape(mLines, cRenderPrimitives::prism(), m, colour);
}

void cRenderWorld::drawShape(sShapePool& pool, const cRenderResModel& model, const float* transform,
                             const vec3& colour)
{
    cRenderNodeModel* node;
    // Nodes below used are taken. With 3 nodes and used at 2, node 2 is shown again and used
    // becomes 3; the next call finds no spare and builds a fourth.
    if (pool.used < pool.nodes.size())
    {
        node = pool.nodes[pool.used++];
        node->setFlags(kFlagDrawn, true);
    }
    else
    {
        node = new cRenderNodeModel(this, model);
        node->setMaterial(cRenderResMaterial("", 0));
        pool.nodes.push_back(node);
        ++pool.used;
    }
    node->setTransformMatrix(transform);
    node->getMaterial().setUniform("diffuseColor", colour.x, colour.y, colour.z, 1.0f, true);
}

void cRenderWorld::imFrame(float)
{
    for (sShapePool* pool : {&mCubes, &mLines})
    {
        // With 5 nodes and used at 3, nodes 3 and 4 are hidden. They stay in the pool for reuse,
        // so it never shrinks here.
        for (size_t i = pool->used; i < pool->nodes.size(); ++i)
            pool->nodes[i]->setFlags(kFlagDrawn, false);
        pool->used = 0;
    }
}

} // namespace Tovk
