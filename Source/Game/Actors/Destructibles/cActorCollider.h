#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

/// An invisible box that ground zombies do not cross and that the walk map counts as not walkable: a
/// physics trigger, its box scaled per axis by ScaleMod on top of the actor's scale.
class cActorCollider : public cActorDestroyable
{
    TOVK_OBJECT(cActorCollider, cActorDestroyable)
public:
    static void registerClass();

    cActorCollider();
    ~cActorCollider() override;

    /// The cubic mesh's create, not the destroyable's: the box and radius come from the scaled model.
    void create(Tovk::cGameWorld* world) override;
    /// The model follows the body and the actor its body; no health, hits or death.
    void update(float dt) override;

    Tovk::vec3 getScaleMod() const { return mScaleMod; }
    void setScaleMod(const Tovk::vec3& scale) { mScaleMod = scale; }

private:
    Tovk::vec3 axisScale() const { return mScaleMod * mScale; }

    Tovk::vec3 mScaleMod{1.0f, 1.0f, 1.0f};
};
