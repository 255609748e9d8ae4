/*
 * Runs a particle effect as an actor and decides what happens when it ends. createRenderNode loads
 * the material and effect, builds the node, applies the stored settings and pre-warms it; create
 * and both file name setters lead there. Each frame update advances the node and, once particles
 * have appeared and run out, restarts the effect in an editor world or, if RemoveOnFinish is set,
 * releases the actor in any other. An editor world also gets a cube model at the same position,
 * and destroy takes away both.
 */
#include "Core/world/cActorParticle.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cGameWorld.h"
#include "r3d-bgfx/r3d.h"

namespace Tovk
{

namespace
{
constexpr int kSceneRoot = 1;
} // namespace

void cActorParticle::registerClass()
{
    Reflect::begin();
    Reflect::property("EffectFilename", &cActorParticle::getEffectFilename,
                      &cActorParticle::setEffectFilename);
    Reflect::property("MaterialFilename", &cActorParticle::getMaterialFilename,
                      &cActorParticle::setMaterialFilename);
    Reflect::property("EmitterDirection", &cActorParticle::getEmitterDirection,
                      &cActorParticle::setEmitterDirection);
    Reflect::property("AirVector", &cActorParticle::getAirVector, &cActorParticle::setAirVector);
    Reflect::property("EmitterScale", &cActorParticle::getEmitterScale, &cActorParticle::setEmitterScale);
    Reflect::property("LocalBoundingBoxSize", &cActorParticle::getLocalBoundingBoxSize,
                      &cActorParticle::setLocalBoundingBoxSize);
    Reflect::property("Emitting", &cActorParticle::getEmitting, &cActorParticle::setEmitting);
    Reflect::property("RemoveOnFinish", &cActorParticle::getRemoveOnFinish,
                      &cActorParticle::setRemoveOnFinish);
    Reflect::property("PreWarmTime", &cActorParticle::getPreWarmTime, &cActorParticle::setPreWarmTime);
    Reflect::property("SimulationSpeedMul", &cActorParticle::getSimulationSpeedMul,
                      &cActorParticle::setSimulationSpeedMul);
}

cActorParticle::cActorParticle() = default;

cActorParticle::~cActorParticle()
{
    destroy();
}

void cActorParticle::create(cGameWorld* world)
{
    cActor::create(world);
    createRenderNode(world ? world->getRenderWorld() : nullptr);
}

// Overwrites mNode and mEditorCube without freeing them, so an existing node has to be destroyed
// first, as the file name setters do.
void cActorParticle::createRenderNode(cRenderWorld* renderWorld)
{
    cRenderResMaterial material(mMaterialFilename.c_str(), 0);
    if (!material.isLoaded())
        material.loadFromFile();
    cRenderResMote effect(mEffectFilename.c_str(), 0);
    if (!effect.isLoaded())
        effect.loadFromFile();

    mNode = new cRenderNodeMote(renderWorld, effect, nullptr, material);
    mNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    mNode->setEmitterScale(mEmitterScale);
    mNode->setEmitterDirection(mEmitterDirection.x, mEmitterDirection.y, mEmitterDirection.z);
    mNode->setEmitting(mEmitting);
    // Without an air vector set on the actor, the node keeps its own.
    if (mAirVectorSet)
        mNode->setAirVector(mAirVector.x, mAirVector.y, mAirVector.z);
    mNode->setBoundingBoxSize(mLocalBoundingBoxSize.x, mLocalBoundingBoxSize.y, mLocalBoundingBoxSize.z);

    // Comes after the settings above, so that the warmed-up particles already obey them. The time
    // is rounded up to whole steps: 2.5 steps' worth runs three updates, and zero or less runs
    // none. The simulation speed is not applied here.
    for (float t = mPreWarmTime; t > 0.0f; t -= kPreWarmStep)
        mNode->update(kPreWarmStep);

    if (inEditorWorld())
    {
        cRenderResModel cube(kEditorCubeModel, 0);
        if (cRenderRoot* root = cRenderRoot::mSingleton)
            root->loadResourceWithGeometry(cube.getHandle());
        mEditorCube = r3dAddModel(kSceneRoot, cube.getHandle());
        r3dSetNodeTransform(mEditorCube, mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                            1.0f);
    }
}

void cActorParticle::destroy()
{
    delete mNode;
    mNode = nullptr;
    if (mEditorCube != 0)
        r3dRemoveNode(mEditorCube);
    // Zero stands for no cube; resetting it keeps a second destroy from removing the same node
    // again.
    mEditorCube = 0;
}

bool cActorParticle::inEditorWorld() const
{
    return mWorld && mWorld->isEditorMode();
}

void cActorParticle::update(float dt)
{
    if (!mNode)
        return;
    mNode->update(dt * mSimulationSpeedMul);
    // A new effect may hold no particles yet. mHasHadParticles separates that from one that has
    // run dry, so the actor is not taken for finished before it has begun.
    if (mNode->hasParticles())
        mHasHadParticles = true;
    else if (!mHasHadParticles)
        return;
    if (mNode->hasParticles() || mNode->hasInfiniteLife())
        return;

    // An editor world plays the effect again from a new node. Elsewhere the release is the very
    // last step, so no member is touched after that call.
    if (inEditorWorld())
    {
        cGameWorld* world = mWorld;
        destroy();
        create(world);
    }
    else if (mRemoveOnFinish && mWorld)
        mWorld->releaseActor(this);
}

void cActorParticle::setEffectFilename(const char* name)
{
    mEffectFilename = name ? name : "";
    // Without a node the name waits for create; with one, the node is rebuilt at once and the
    // effect starts over.
    if (!mNode)
        return;
    destroy();
    createRenderNode(mWorld ? mWorld->getRenderWorld() : nullptr);
}

void cActorParticle::setMaterialFilename(const char* name)
{
    mMaterialFilename = name ? name : "";
    if (!mNode)
        return;
    destroy();
    createRenderNode(mWorld ? mWorld->getRenderWorld() : nullptr);
}

void cActorParticle::setEmitterDirection(const vec3& direction)
{
    if (mNode)
        mNode->setEmitterDirection(direction.x, direction.y, direction.z);
    else
        mEmitterDirection = direction;
}

void cActorParticle::setAirVector(const vec3& air)
{
    if (mNode)
        mNode->setAirVector(air.x, air.y, air.z);
    else
    {
        mAirVector = air;
        mAirVectorSet = true;
    }
}

float cActorParticle::getEmitterScale() const
{
    return mNode ? mNode->getEmitterScale() : 1.0f;
}

void cActorParticle::setEmitterScale(float scale)
{
    if (mNode)
        mNode->setEmitterScale(scale);
    mEmitterScale = scale;
}

// Changes the live node only. mEmitterScale stays as it was, so a rebuilt node goes back to that
// scale.
void cActorParticle::setParticleScale(float scale)
{
    if (mNode)
        mNode->setEmitterScale(scale);
}

void cActorParticle::setLocalBoundingBoxSize(const vec3& size)
{
    mLocalBoundingBoxSize = size;
    if (mNode)
        mNode->setBoundingBoxSize(size.x, size.y, size.z);
}

void cActorParticle::setEmitting(bool emitting)
{
    mEmitting = emitting;
    if (mNode)
        mNode->setEmitting(emitting);
}

void cActorParticle::setPosition(const vec3& position)
{
    mPosition = position;
    placeNodes();
}

// Only the position comes from the actor; rotation stays zero and scale one, the same values as
// createRenderNode uses.
void cActorParticle::placeNodes()
{
    if (mNode)
        mNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    if (mEditorCube != 0)
        r3dSetNodeTransform(mEditorCube, mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                            1.0f);
}

bool cActorParticle::hasR3dNode(int handle)
{
    return handle == mEditorCube;
}

} // namespace Tovk
