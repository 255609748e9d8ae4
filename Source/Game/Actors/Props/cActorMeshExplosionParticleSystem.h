#pragma once

#include "Core/math/vec3.h"
#include "Core/world/cActor.h"
#include "Game/World/cComponentVirtualization.h"
#include "Game/World/eExplosionParticleType.h"

namespace Tovk
{
class cRenderNodeModel;
}
class cMeshExplosionParticleSystem;

/// One mesh explosion (smoke, debris, sparks, shockwave) played where the actor stands; the actor
/// leaves the world once the effect has ended, unless told to stay.
class cActorMeshExplosionParticleSystem : public Tovk::cActor
{
    TOVK_OBJECT(cActorMeshExplosionParticleSystem, Tovk::cActor)
public:
    static void registerClass();

    static constexpr float kVirtualRadius = 10.0f;
    static constexpr const char* kEditorModel = "editor/models/particle_cube.r3d";

    cActorMeshExplosionParticleSystem();
    ~cActorMeshExplosionParticleSystem() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    /// The virtualization component for its class; null for every other class.
    Tovk::cObject* getComponent_(Tovk::cClassInfo* classInfo) override;
    using Tovk::cActor::getComponent_;
    /// Only the editor marker.
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    virtual void checkVirtuality();

    int getExplosionType() const { return mExplosionType; }
    void setExplosionType(int type) { mExplosionType = type; }
    bool getEmitting() const { return mEmitting; }
    void setEmitting(bool on) { mEmitting = on; }
    bool getRemoveOnFinish() const { return mRemoveOnFinish; }
    void setRemoveOnFinish(bool on) { mRemoveOnFinish = on; }
    /// Handed to the effect when it is made.
    void setEmitVelocity(const Tovk::vec3& velocity) { mEmitVelocity = velocity; }
    cMeshExplosionParticleSystem* getEffect() const { return mEffect; }

protected:
    int mExplosionType = eExplosionParticleType::Normal;
    bool mEmitting = true;
    bool mRemoveOnFinish = true;
    cMeshExplosionParticleSystem* mEffect = nullptr; ///< Owned.
    Tovk::cRenderNodeModel* mEditorNode = nullptr;   ///< Owned; only in an editor world.
    Tovk::vec3 mEmitVelocity{0.0f, 0.0f, 0.0f};
    cComponentVirtualization mVirtualization;
};
