/*
 * Lets level links turn a particle effect's emission on and off, through two reflected actions
 * that both end in setEmitting. After the base class's particle step, update hands the
 * virtualization component this actor, its world and its current position; the radius is set once
 * in create.
 */
#include "Game/Actors/Props/cActorParticleSystem.h"

#include "Core/object/cClassRegistration.h"

void cActorParticleSystem::registerClass()
{
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::action("enableEmitting", &cActorParticleSystem::enableEmitting, action);
    Reflect::action("disableEmitting", &cActorParticleSystem::disableEmitting, action);
}

cActorParticleSystem::cActorParticleSystem()
{
    setRemoveOnFinish(true);
}

cActorParticleSystem::~cActorParticleSystem() = default;

void cActorParticleSystem::create(Tovk::cGameWorld* world)
{
    Tovk::cActorParticle::create(world);
    mVirtualization.setRadius(kVirtualRadius);
}

void cActorParticleSystem::update(float dt)
{
    Tovk::cActorParticle::update(dt);
    checkVirtuality();
}

// The null test comes first, so a null request gets null even if the component's own class pointer
// is null too.
Tovk::cObject* cActorParticleSystem::getComponent_(Tovk::cClassInfo* classInfo)
{
    return classInfo && classInfo == cComponentVirtualization::mClassInfo ? &mVirtualization : nullptr;
}

void cActorParticleSystem::checkVirtuality()
{
    mVirtualization.checkVirtuality(this, mWorld, mPosition, nullptr);
}

void cActorParticleSystem::enableEmitting(int, const void*)
{
    setEmitting(true);
}

void cActorParticleSystem::disableEmitting(int, const void*)
{
    setEmitting(false);
}
