/*
 * Plays one explosion effect on behalf of an actor. create builds the effect from the type,
 * position and velocity set so far, and update hands it the current position and emitting flag
 * before stepping it. Once the effect reports its end, an editor world starts a new one, while
 * elsewhere the actor is released if it is set to be. destroy removes just the marker; the effect
 * lives on until the destructor.
 */
#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/World/Effects/cMeshExplosionParticleSystem.h"

namespace
{
bool inEditorWorld(const Tovk::cGameWorld* world)
{
    return world && (world->isEditorMode() || world->showsEditorModels());
}
} // namespace

void cActorMeshExplosionParticleSystem::registerClass()
{
    Tovk::cAttributes type;
    type.groupName = "GameLogic";
    type.editorEnum("Small", 0, "Normal", 1, "Smoke", 2, "SmokePuff", 3, nullptr);
    Reflect::begin();
    Reflect::property("ExplosionType", &cActorMeshExplosionParticleSystem::getExplosionType,
                      &cActorMeshExplosionParticleSystem::setExplosionType, false, type);
    Reflect::property("Emitting", &cActorMeshExplosionParticleSystem::getEmitting,
                      &cActorMeshExplosionParticleSystem::setEmitting);
    Reflect::property("RemoveOnFinish", &cActorMeshExplosionParticleSystem::getRemoveOnFinish,
                      &cActorMeshExplosionParticleSystem::setRemoveOnFinish);
}

cActorMeshExplosionParticleSystem::cActorMeshExplosionParticleSystem() = default;

cActorMeshExplosionParticleSystem::~cActorMeshExplosionParticleSystem()
{
    delete mEffect;
    delete mEditorNode;
}

void cActorMeshExplosionParticleSystem::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    mVirtualization.setRadius(kVirtualRadius);
    // A create that follows a destroy finds the effect still there and lets it go on instead of
    // starting it over.
    if (!mEffect)
    {
        // Type and velocity are read here and at an editor restart, so changing them does not
        // alter an effect that is already running.
        mEffect = new cMeshExplosionParticleSystem(mPosition, mEmitVelocity,
                                                   static_cast<eExplosionParticleType::Enum>(mExplosionType));
        mEffect->mEmitting = mEmitting;
    }
    // inEditorWorld is false for a null world, so it must stay in front of the calls through the
    // pointer. Editor mode alone gives no marker.
    if (inEditorWorld(world) && world->showsEditorModels() && !mEditorNode)
        mEditorNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), kEditorModel, 0);
}

void cActorMeshExplosionParticleSystem::destroy()
{
    delete mEditorNode;
    // Cleared so that the destructor does not delete the marker again and a later create can make
    // a new one.
    mEditorNode = nullptr;
}

Tovk::cObject* cActorMeshExplosionParticleSystem::getComponent_(Tovk::cClassInfo* classInfo)
{
    // The null test keeps a null request from ever matching.
    return classInfo && classInfo == cComponentVirtualization::mClassInfo ? &mVirtualization : nullptr;
}

bool cActorMeshExplosionParticleSystem::hasRenderNode(Tovk::cRenderNode* node)
{
    return mEditorNode && node == mEditorNode;
}

void cActorMeshExplosionParticleSystem::checkVirtuality()
{
    mVirtualization.checkVirtuality(this, mWorld, mPosition, nullptr);
}

void cActorMeshExplosionParticleSystem::update(float dt)
{
    checkVirtuality();
    if (mEffect)
    {
        mEffect->mPosition = mPosition;
        mEffect->mEmitting = mEmitting;
        if (!mEffect->update(dt))
        {
            if (inEditorWorld(mWorld))
            {
                // The editor plays the effect over and over.
                delete mEffect;
                mEffect = new cMeshExplosionParticleSystem(
                    mPosition, mEmitVelocity, static_cast<eExplosionParticleType::Enum>(mExplosionType));
                mEffect->mEmitting = mEmitting;
            }
            else if (mRemoveOnFinish && mWorld)
            {
                // mEditorNode is still read below, so releaseActor must leave this object alive
                // until update returns. With mRemoveOnFinish off, the ended effect is kept and
                // stepped again on later frames.
                mWorld->releaseActor(this);
            }
        }
    }
    if (mEditorNode)
        mEditorNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}
