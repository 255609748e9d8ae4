#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"
#include "Core/world/cGameWorld.h"
#include "Platform/PlatformClock.h"

#include <cmath>
#include <cstdint>

namespace Tovk
{

void cGameWorld::physicsTask(int)
{
    if (mDestroyed)
    {
        cLogger::logInternal(eLogSeverity::CodeError, "GameWorld",
                             "Cannot do physicsTask: GameWorld already destroyed");
        return;
    }
    const long long start = cTimer::getPC();
    const int64_t cpuStart = platform::PlatformClock::threadCpuNanoseconds();
    if (mFixedStepMode)
        takeFixedSteps();
    else
        takeVariableStep();
    mAveragePhysicsSteps += (static_cast<float>(mLastPhysicsSteps) - mAveragePhysicsSteps) * kAverageWeight;
    onPhysicsTaskFinished();
    mPhysicsTaskSeconds = static_cast<float>(cTimer::getPCDifference(start, cTimer::getPC()));
    mPhysicsTaskCpuSeconds =
        static_cast<float>(double(platform::PlatformClock::threadCpuNanoseconds() - cpuStart) * 1e-9);
}

void cGameWorld::takeFixedSteps()
{
    // As many whole steps as the time holds, and at most one early step for a remainder close to a
    // step, taken only while this task has fewer steps than usual: frames then keep an even count
    // of steps rather than alternating between too few and a catch-up.
    const int usualSteps = static_cast<int>(std::lround(mAveragePhysicsSteps));
    const float step = mFixedStep;
    const float stepDt = step * mPhysicsTimeScale;
    int steps = 0;
    bool early = false;
    for (;;)
    {
        if (mPhysicsAccumulator <= step)
        {
            if (early || mPhysicsAccumulator <= kEarlyStepShare * step || steps >= usualSteps)
                break;
        }
        ++steps;
        if (mPhysicsAccumulator < step)
            early = true;
        stepPhysicsWorld(stepDt, kFixedStepSubSteps);
        for (std::size_t i = 0; i < mActors.size(); ++i)
            if (cActor* actor = mActors[i].get())
            {
                actor->netPhysicsUpdate(stepDt);
                actor->physicsUpdate(stepDt);
            }
        physicsUpdate(stepDt);
        mPhysicsAccumulator -= step;
    }
    mLastPhysicsSteps = steps;
}

void cGameWorld::takeVariableStep()
{
    const float dt = mPhysicsAccumulator;
    stepPhysicsWorld(dt, kVariableStepSubSteps);
    for (std::size_t i = 0; i < mActors.size(); ++i)
        if (cActor* actor = mActors[i].get())
            actor->physicsUpdate(dt);
    physicsUpdate(dt);
    mPhysicsAccumulator = 0.0f;
    mLastPhysicsSteps = 1;
}

void cGameWorld::stepPhysicsWorld(float dt, int maxSubSteps)
{
    if (mPhysicsWorld)
        mPhysicsWorld->step(dt, maxSubSteps);
}

} // namespace Tovk
