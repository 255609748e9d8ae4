#pragma once

#include "Core/world/cActorParticle.h"
#include "Game/World/cComponentVirtualization.h"

/// A level's particle effect that links switch on and off, and that leaves the live world with
/// distance like other still props.
class cActorParticleSystem : public Tovk::cActorParticle
{
    TOVK_OBJECT(cActorParticleSystem, Tovk::cActorParticle)
public:
    static void registerClass();

    static constexpr float kVirtualRadius = 10.0f;

    cActorParticleSystem();
    ~cActorParticleSystem() override;

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    /// The virtualization component for its class; null for every other class.
    Tovk::cObject* getComponent_(Tovk::cClassInfo* classInfo) override;
    using Tovk::cActorParticle::getComponent_;

    virtual void checkVirtuality();

    /// Level actions.
    void enableEmitting(int parameterType, const void* parameter);
    void disableEmitting(int parameterType, const void* parameter);

    cComponentVirtualization& getVirtualization() { return mVirtualization; }

protected:
    cComponentVirtualization mVirtualization;
};
