#pragma once

#include "Core/math/bbox.h"
#include "Core/object/cEventQueue.h"
#include "Core/object/cObject.h"
#include "Core/object/shared_ptr.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cActor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovk
{

class cActorMesh;

/// The base of every world. It owns its actors through shared pointers: adds them, updates them each
/// frame in list order, and removes released ones at the frame's safe point, the engine's after-tasks
/// queue. It owns a render world, an event queue and, when asked for, a physics world, which it steps in
/// fixed steps of 0.01 s as a background engine task on the job system while the frame draws.
///
/// Main thread only, but for the physics task. The engine joins that task at the start of the next
/// frame, before any world update, so update, the actor lists and the purge never overlap with it.
class cGameWorld : public cObject
{
public:
    static inline cClassInfo* mClassInfo = nullptr;
    static constexpr const char* kClassName = "cGameWorld";

    static constexpr float kMaxFrameTime = 0.1f;    ///< s; a longer frame is cut to this.
    static constexpr float kFixedStep = 0.01f;      ///< s of one physics step.
    static constexpr float kEarlyStepShare = 0.8f;  ///< Of a step: the least remainder for an early step.
    static constexpr float kAverageWeight = 0.1f;   ///< How fast the running step average follows.
    static constexpr int kFixedStepSubSteps = 1;    ///< Internal physics steps allowed per fixed step.
    static constexpr int kVariableStepSubSteps = 5; ///< Internal physics steps allowed per variable step.
    static constexpr int kSolverIterations = 10;
    static constexpr float kWorldExtent = 5000.0f; ///< m from the origin to each side of the world box.

    /// Registers "cGameWorld" and the engine's actor classes, once.
    static void registerClasses();

    /// `continuousPhysics` and `softBodies` configure the physics world that `withPhysics` asks for.
    cGameWorld(bool continuousPhysics, bool softBodies, bool withPhysics);
    ~cGameWorld() override;
    cGameWorld(const cGameWorld&) = delete;
    cGameWorld& operator=(const cGameWorld&) = delete;

    cClassInfo* getClass() const override { return mClassInfo; }

    /// Ends the world: destroys every actor and empties the lists; adding, reviving, updating and
    /// physics are refused afterwards.
    virtual bool destroy();
    /// The first actor in the actor list with that unique id, or null.
    virtual cActor* getActorByUID(int uid);
    /// The frame's update: accumulates physics time, updates the actors, runs the event queue and
    /// registers the physics task.
    virtual void update(float dt);
    /// After each physics step, following the actors' physics updates.
    virtual void physicsUpdate(float dt);
    virtual void onPhysicsTaskFinished() {}
    virtual void onTriggerHit(cActor*, cActor*) {}
    virtual void onActorHit(cActor*, cActor*, float*, float*) {}
    virtual void setupMaterials() {}
    virtual void updateMaterials(float) {}
    /// Destroys every released actor and takes it out of the world.
    virtual void purgeActors();

    /// The world owns the actor from now on and creates it.
    void addActor(cActor* actor);
    /// Marks the actor for removal at the next purge; it stays in the actor list until then.
    void releaseActor(cActor* actor);
    /// Takes a released actor back before the purge.
    void reviveActor(cActor* actor);
    /// The after-tasks queue's call.
    void purgeActorsSchedule(float dt);
    /// Steps the physics by the accumulated time; a background engine task, or called by update.
    void physicsTask(int invocation);

    bool isDestroyed() const { return mDestroyed; }
    const std::vector<shared_ptr<cActor>>& getActors() const { return mActors; }
    /// The mesh actors of the actor list whose rigid body has a mass above 0, in list order: gathered
    /// at the first call of a frame and again after the list changed, so that the many actors that
    /// look for bodies to push in one frame walk the whole list once. A body made, lost or given
    /// another mass later in the frame is seen from the next frame on; callers check the body again.
    const std::vector<cActorMesh*>& getActorsWithMass();
    const std::vector<shared_ptr<cActor>>& getReleasedActors() const { return mReleasedActors; }
    PhysicsWorld* getPhysicsWorld() const { return mPhysicsWorld.get(); }
    cRenderWorld* getRenderWorld() const { return mRenderWorld.get(); }
    cEventQueue& getEventQueue() { return mEventQueue; }
    float getTimeScale() const { return mPhysicsTimeScale; }
    void setTimeScale(float scale) { mPhysicsTimeScale = scale; }
    float getLastDeltaTime() const { return mLastDeltaTime; }
    int getLastPhysicsSteps() const { return mLastPhysicsSteps; }
    float getAveragePhysicsSteps() const { return mAveragePhysicsSteps; }
    float getPhysicsTaskSeconds() const { return mPhysicsTaskSeconds; }
    /// The CPU time the last physics task used: its wall time without the time its thread waited for
    /// a core.
    float getPhysicsTaskCpuSeconds() const { return mPhysicsTaskCpuSeconds; }
    const bbox& getWorldBox() const { return mWorldBox; }
    /// A world shown in the level editor: effects that run out start again.
    bool isEditorMode() const { return mEditorMode; }
    void setEditorMode(bool on) { mEditorMode = on; }
    /// Logic actors make their editor marker models; never in play.
    bool showsEditorModels() const { return mShowEditorModels; }
    void setShowEditorModels(bool on) { mShowEditorModels = on; }

protected:
    /// How many actors ahead of the one updated each stage of prefetchActorsAhead works.
    static constexpr std::size_t kPrefetchActorAhead = 8;
    static constexpr std::size_t kPrefetchNodeWrapperAhead = 6;
    static constexpr std::size_t kPrefetchSceneNodeAhead = 4;
    static constexpr std::size_t kPrefetchSubNodesAhead = 2;
    /// The first bytes of an actor asked for: a walker's hot fields, and all of most actors.
    static constexpr std::size_t kPrefetchActorBytes = 768;

    /// Asks for the memory of the actors ahead of actor i: the actor, then a mesh actor's node wrapper,
    /// then its scene node, then its model's sub-nodes.
    void prefetchActorsAhead(std::size_t i) const;
    void takeFixedSteps();
    void takeVariableStep();
    void stepPhysicsWorld(float dt, int maxSubSteps);
    void destroyLiveActors();

    bool mDestroyed = false;
    bool mEditorMode = false;
    bool mShowEditorModels = false;
    // Declared before the physics world and the queue, which are released first.
    std::vector<shared_ptr<cActor>> mActors;
    std::vector<shared_ptr<cActor>> mReleasedActors; ///< Waiting for the purge; each actor once.
    shared_ptr<cRenderWorld> mRenderWorld;           ///< Released after the physics world.
    shared_ptr<PhysicsWorld> mPhysicsWorld;          ///< Null for a world without physics.
    float mFixedStep = kFixedStep;                   ///< s.
    float mPhysicsAccumulator = 0.0f;                ///< s not yet stepped; negative after an early step.
    float mPhysicsTimeScale = 1.0f;                  ///< Scales the actors' frame time and the physics steps.
    bool mFixedStepMode = true;
    float mLastDeltaTime = 0.0f; ///< s, after the cut to kMaxFrameTime.
    int mLastPhysicsSteps = 0;
    float mAveragePhysicsSteps = 1.0f; ///< Running average of steps per physics task.
    float mPhysicsTaskSeconds = 0.0f;  ///< How long the last physics task ran.
    float mPhysicsTaskCpuSeconds = 0.0f;
    cEventQueue mEventQueue;
    std::uint64_t mUpdates = 0;          ///< Frames updated.
    std::uint64_t mActorListChanges = 0; ///< Actors added to or taken out of mActors.
    std::vector<cActorMesh*> mActorsWithMass;
    std::uint64_t mActorsWithMassUpdate = ~std::uint64_t(0); ///< The frame they were gathered in.
    std::uint64_t mActorsWithMassChanges = 0;                ///< mActorListChanges when they were.
    bbox mWorldBox{vec3(0.0f, 0.0f, 0.0f), vec3(kWorldExtent, kWorldExtent, kWorldExtent)};
};

} // namespace Tovk
