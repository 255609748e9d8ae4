/*
 * Drives a particle effect node through two optional bridge functions and the 3D layer's numbered
 * node parameters. The constructor creates the node under the world's root, or under node 1
 * without a world, and hands it to adopt; update then forwards the time step to the bridge. Every
 * setter and getter goes straight to a parameter of mHandle, so no copy of the values is kept
 * here.
 */
#include "Core/render/cRenderNode.h"

#include "Core/render/cRenderWorld.h"
#include "r3d-bgfx/r3d.h"

// The particle-effect node type's functions come with the particle bridge; until it is linked they
// resolve to null and a particle wrapper has no node.
extern "C"
{
    // A weak function that stays unresolved has a null address instead of failing the link, which
    // is why both callers test the name before calling it.
    int r3dextAddMoteNode(int parent, const char* name, int effectRes, const char* emitterName,
                          int materialRes) __attribute__((weak));
    bool r3dextUpdateMote(int node, float dt) __attribute__((weak));
}

namespace Tovk
{

namespace
{
constexpr int kEmitting = 11001;
constexpr int kHasParticles = 11003;
constexpr int kInfiniteLife = 11004;
constexpr int kEmitterScale = 11005;
constexpr int kEmitterDirection = 11006;
constexpr int kAirVector = 11007;
constexpr int kEmitterShapeAxis = 11008;
constexpr int kBoundingBoxSize = 11009;

// INT32_MIN counts as false together with 0; without that test it would pass as non-zero, hence
// true. 1 and -1 both give true.
bool flag(int node, int param)
{
    const int value = r3dGetNodeParamI(node, param);
    return value != 0 && value != INT32_MIN;
}
} // namespace

cRenderNodeMote::cRenderNodeMote(cRenderWorld* world, cRenderResMote& effect, const char* emitterName,
                                 cRenderResMaterial& material)
    : cRenderNode(world)
{
    if (r3dextAddMoteNode)
        adopt(r3dextAddMoteNode(world ? world->getRoot() : 1, nullptr, effect.getHandle(), emitterName,
                                material.getHandle()));
}

void cRenderNodeMote::update(float dt)
{
    if (r3dextUpdateMote)
        r3dextUpdateMote(mHandle, dt);
}

void cRenderNodeMote::setEmitting(bool on)
{
    r3dSetNodeParamI(mHandle, kEmitting, on ? 1 : 0);
}

bool cRenderNodeMote::getEmitting() const
{
    return flag(mHandle, kEmitting);
}

bool cRenderNodeMote::hasParticles() const
{
    return flag(mHandle, kHasParticles);
}

bool cRenderNodeMote::hasInfiniteLife() const
{
    return flag(mHandle, kInfiniteLife);
}

void cRenderNodeMote::setEmitterScale(float scale)
{
    r3dSetNodeParamF(mHandle, kEmitterScale, 0, scale);
}

float cRenderNodeMote::getEmitterScale() const
{
    return r3dGetNodeParamF(mHandle, kEmitterScale, 0);
}

void cRenderNodeMote::setEmitterDirection(float x, float y, float z)
{
    // The vector setters wrap the handle in a temporary r3dNode to write three components in one
    // call, where setEmitterScale names component 0 itself.
    r3dNode(mHandle).setParamF3(kEmitterDirection, x, y, z);
}

void cRenderNodeMote::setAirVector(float x, float y, float z)
{
    r3dNode(mHandle).setParamF3(kAirVector, x, y, z);
}

void cRenderNodeMote::setEmitterShapeAxis(float x, float y, float z)
{
    r3dNode(mHandle).setParamF3(kEmitterShapeAxis, x, y, z);
}

void cRenderNodeMote::setBoundingBoxSize(float x, float y, float z)
{
    r3dNode(mHandle).setParamF3(kBoundingBoxSize, x, y, z);
}

} // namespace Tovk
