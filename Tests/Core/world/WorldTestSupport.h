#pragma once
// What the world tests share: the engine's part of the frame road, and actors that record what
// their world does to them.

#include "Core/engine/cTaskManager.h"
#include "Core/object/cEventQueue.h"
#include "Core/world/cActor.h"
#include "Core/world/cGameWorld.h"
#include "Core/world/cWorldEngineServices.h"

#include <memory>
#include <string>
#include <vector>

namespace worldtest
{

/// Registers the object root and the world's classes once per test program.
void registerClasses();

/// Stands in for the engine object's share of a frame: the after-tasks queue, the registered tasks
/// and, with a task manager, the background group joined at the start of the next frame.
class tFrameRoad
{
public:
    /// `workers` < 0: no task manager, so worlds step their physics inside update.
    explicit tFrameRoad(int workers = -2);
    ~tFrameRoad();

    /// The frame: join the previous background group, update the world, purge at the safe point,
    /// start the background tasks.
    void frame(Tovk::cGameWorld& world, float dt);
    /// beginFrame's wait for the previous background group.
    void join();

    Tovk::cEventQueue afterTasks;
    struct sTask
    {
        Tovk::eGameEngineTask::Enum kind;
        Tovk::weak_ptr<Tovk::cWeakPtrBase> owner;
        Tovk::cWorldEngineServices::tTask task;
    };
    std::vector<sTask> registered;
    int startedTasks = 0;

private:
    void registerTask(Tovk::eGameEngineTask::Enum kind, Tovk::cWeakPtrBase* owner,
                      const Tovk::cWorldEngineServices::tTask& task);
    void startBackgroundTasks();

    std::unique_ptr<Tovk::cTaskManager> mTasks;
    unsigned mBackground = 0;
};

/// An actor that writes what its world calls into a shared journal.
class tJournalActor : public Tovk::cActor
{
public:
    tJournalActor(std::vector<std::string>* journal, const char* name) : mJournal(journal), mName(name) {}
    ~tJournalActor() override { note("deleted"); }

    void create(Tovk::cGameWorld* world) override
    {
        cActor::create(world);
        note("create");
    }
    void destroy() override { note("destroy"); }
    void update(float dt) override
    {
        updates.push_back(dt);
        if (releaseInUpdate)
            removeFromWorld();
    }
    void netPhysicsUpdate(float dt) override
    {
        note("net");
        netDts.push_back(dt);
    }
    void physicsUpdate(float dt) override
    {
        note("physics");
        physicsDts.push_back(dt);
    }

    void note(const char* what) { mJournal->push_back(mName + " " + what); }

    bool releaseInUpdate = false;
    std::vector<float> updates;
    std::vector<float> netDts;
    std::vector<float> physicsDts;

private:
    std::vector<std::string>* mJournal;
    std::string mName;
};

/// A world whose step statistics and hooks the tests can reach.
class tWorld : public Tovk::cGameWorld
{
public:
    explicit tWorld(bool withPhysics, std::vector<std::string>* journal = nullptr)
        : cGameWorld(false, false, withPhysics), mJournal(journal)
    {
    }

    void physicsUpdate(float dt) override
    {
        cGameWorld::physicsUpdate(dt);
        if (mJournal)
            mJournal->push_back("world physics");
    }
    void onPhysicsTaskFinished() override
    {
        if (mJournal)
            mJournal->push_back("world finished");
    }

    using cGameWorld::mAveragePhysicsSteps;
    using cGameWorld::mFixedStepMode;
    using cGameWorld::mPhysicsAccumulator;

private:
    std::vector<std::string>* mJournal;
};

} // namespace worldtest
