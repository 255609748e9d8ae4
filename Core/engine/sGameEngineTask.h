#pragma once

#include "Core/object/cWeakPtrBase.h"
#include "Core/object/weak_ptr.h"
#include "Core/world/eGameEngineTask.h"
#include "Platform/FastDelegate.h"

namespace Tovk
{

/// One task registered with the engine for the next frame road.
struct sGameEngineTask
{
    using tDelegate = fastdelegate::FastDelegate1<int>;

    eGameEngineTask::Enum kind = eGameEngineTask::WaitInFrame;
    weak_ptr<cWeakPtrBase> owner; ///< Tested on the main thread when the task starts; a dead one is skipped.
    tDelegate delegate;           ///< Called once on a worker with invocation 0.
};

} // namespace Tovk
