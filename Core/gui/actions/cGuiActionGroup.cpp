/*
 * Steps a set of actions in parallel, keeping a finished flag for each so that the group ends with
 * its slowest child.
 */
#include "Core/gui/actions/cGuiActionGroup.h"

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{

void cGuiActionGroup::addAction(cGuiAction* action)
{
    mActions.push_back({false, shared_ptr<cGuiAction>(action)});
}

void cGuiActionGroup::start()
{
    for (sActionInfo& info : mActions)
    {
        // The target comes first, because composite children hand it on inside their own start().
        info.action->setTarget(getTarget());
        info.action->start();
    }
}

bool cGuiActionGroup::step(float dt)
{
    bool allFinished = true;
    for (sActionInfo& info : mActions)
    {
        // A finished child is not stepped again; the others are stepped even when an earlier one
        // is still running.
        if (!info.finished && info.action->step(dt))
            info.finished = true;
        allFinished = allFinished && info.finished;
    }
    return allFinished;
}

} // namespace Tovk
