#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/cObject.h"
#include "Core/object/dyn_cast.h"
#include "Core/world/eActorWorldState.h"

class cCollisionInfo;

namespace Tovk
{

class cGameWorld;
class cRenderNode;

/// The base of everything that lives in a world. The world adds it (create), updates it every frame,
/// runs its physics updates after each physics step, and destroys it at the purge that follows its
/// release. Levels address it by unique id.
///
/// Main thread only, except physicsUpdate and netPhysicsUpdate, which run in the world's physics task
/// on a worker and must leave alone what the frame changes meanwhile (GUI, render nodes, queues).
class cActor : public cObject
{
    TOVK_OBJECT(cActor, cObject)
public:
    static void registerClass();

    virtual vec3 getPosition() const { return mPosition; }
    virtual void setPosition(const vec3& position) { mPosition = position; }
    virtual void setOrientation(const quat& orientation) { mOrientation = orientation; }
    virtual void setScale(float scale) { mScale = scale; }
    /// After each fixed physics step, with the step's seconds.
    virtual void physicsUpdate(float) {}
    /// Before physicsUpdate in each fixed step.
    virtual void netPhysicsUpdate(float) {}
    /// Once per frame, with the world's scaled frame time.
    virtual void update(float) {}
    virtual void virtualUpdate(cGameWorld* world, float) { mVirtualUpdateWorld = world; }
    virtual void updateUI(float) {}
    virtual void reset() {}
    virtual cRenderNode* getEditorRenderNode() { return nullptr; }
    virtual bool hasRenderNode(cRenderNode*) { return false; }
    virtual bool hasR3dNode(int) { return false; }
    /// One contact point with `other`, null for geometry that belongs to no actor.
    virtual void handleHit(cCollisionInfo&, cActor*) {}
    virtual void handleRayHit(float) {}
    virtual void handleTriggerHit(cActor*) {}
    virtual void setParent(cActor* parent) { mParent = parent; }
    virtual void shaderCache() {}
    virtual void editorUI() {}
    /// Called by the world that adds the actor; subclasses call it first in their own create.
    virtual void create(cGameWorld* world) { mWorld = world; }
    /// Called when the world purges the actor or ends; frees what create made.
    virtual void destroy() {}
    virtual cObject* getComponent_(cClassInfo*) { return nullptr; }
    virtual cObject* getComponent_(cClassInfo*, int) { return nullptr; }

    /// The actor's component of class T, or null.
    template <class T> T* getComponent() { return dyn_cast<T>(getComponent_(T::mClassInfo)); }

    int getUID() const { return mUID; }
    void setUID(int uid) { mUID = uid; }
    quat getOrientation() const { return mOrientation; }
    float getScale() const { return mScale; }
    cActor* getParent() const { return mParent; }

    cGameWorld* getWorld() const { return mWorld; }
    void setWorld(cGameWorld* world) { mWorld = world; }
    eActorWorldState::Enum getWorldState() const { return mWorldState; }
    void setWorldState(eActorWorldState::Enum state) { mWorldState = state; }
    /// The world handed to the last virtualUpdate.
    cGameWorld* getVirtualUpdateWorld() const { return mVirtualUpdateWorld; }

    /// Asks the actor's world, when it has one, to release it at its next purge.
    void removeFromWorld();

protected:
    vec3 mPosition;
    quat mOrientation;
    float mScale = 1.0f;
    int mUID = 0; ///< Given by the level; 0 until then.
    eActorWorldState::Enum mWorldState = eActorWorldState::NotInWorld;
    cGameWorld* mWorld = nullptr; ///< Set by create, cleared when the world purges the actor.
    cGameWorld* mVirtualUpdateWorld = nullptr;
    cActor* mParent = nullptr;
};

} // namespace Tovk
