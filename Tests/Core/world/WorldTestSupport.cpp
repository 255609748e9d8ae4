/*
 * Runs a game world frame by frame without the engine object. The constructor hands the
 * after-tasks queue and a task callback to cWorldEngineServices, tasks that arrive through the
 * callback collect in a list, and the end of a frame starts the background ones as one group that
 * the next frame waits for.
 */
#include "WorldTestSupport.h"

#include "Core/object/cObject.h"

#include <mutex>

namespace worldtest
{

using namespace Tovk;

void registerClasses()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       cObject::registerClass();
                       cGameWorld::registerClasses();
                   });
}

tFrameRoad::tFrameRoad(int workers)
{
    if (workers >= -1)
        mTasks = std::make_unique<cTaskManager>(workers);
    const int flags = mTasks ? cWorldEngineServices::kRunTasksFlag : 0;
    cWorldEngineServices::set(&afterTasks, flags,
                              cWorldEngineServices::tRegisterTask(this, &tFrameRoad::registerTask));
}

tFrameRoad::~tFrameRoad()
{
    // Waiting comes first, so no background task is still running when the services are cleared.
    join();
    cWorldEngineServices::clear();
}

void tFrameRoad::registerTask(eGameEngineTask::Enum kind, cWeakPtrBase* owner,
                              const cWorldEngineServices::tTask& task)
{
    registered.push_back({kind, owner, task});
}

void tFrameRoad::join()
{
    if (mTasks && mBackground)
        mTasks->wait(mBackground);
    mBackground = 0;
}

void tFrameRoad::frame(cGameWorld& world, float dt)
{
    join();
    world.update(dt);
    afterTasks.process(dt);
    startBackgroundTasks();
}

void tFrameRoad::startBackgroundTasks()
{
    if (!mTasks)
        return;
    const std::vector<sTask> tasks = std::move(registered);
    // A moved-from vector has no guaranteed content, so the clear makes sure no task starts twice.
    registered.clear();
    mBackground = mTasks->beginAdd(cTaskManager::TaskDelegate(), 1);
    // Tasks of another kind, or whose owner has died since registering, are dropped here.
    for (const sTask& task : tasks)
        if (task.kind == eGameEngineTask::Background && task.owner.get())
        {
            mTasks->add(task.task, 1, mBackground);
            ++startedTasks;
        }
    mTasks->finishAdd(mBackground);
}

} // namespace worldtest
