/*
 * Runs a widget's actions and places its timed calls on the GUI manager's schedule queue.
 * _updateActions is scheduled when an action enters an empty mActions and unscheduled once the
 * list is empty again. A pass steps the list by index with mUpdatingActions set; meanwhile the
 * stop methods null slots instead of erasing them, and the end of the pass sweeps those out. With
 * no manager, the schedule methods do nothing.
 */
#include "Core/gui/widgets/cWidget.h"

#include "Core/gui/actions/cGuiActionGroup.h"
#include "Core/gui/manager/cGuiManager.h"

#include <algorithm>

namespace Tovk
{

cGuiAction* cWidget::runAction(cGuiAction* action)
{
    // The test must come before the push, since only an empty list means that no update is
    // scheduled. During a pass the nulled slots still count, so the update isn't scheduled twice.
    if (mActions.empty())
        scheduleCall(fastdelegate::FastDelegate1<float>(this, &cWidget::_updateActions), this, 0.0f, false);
    mActions.push_back(shared_ptr<cGuiAction>(action));
    action->setTarget(this);
    action->start();
    return action;
}

cGuiAction* cWidget::runAction(int tag, cGuiAction* action)
{
    action->setTag(tag);
    return runAction(action);
}

cGuiAction* cWidget::runAction(const char* name, cGuiAction* action)
{
    return _runActions(name, 0, 1, &action);
}

cGuiAction* cWidget::runAction(const char* name, int number, cGuiAction* action)
{
    return _runActions(name, number, 1, &action);
}

// The name and number are ignored. One action runs as it is; two or more go into one group, so
// mActions holds, and the caller gets back, just the group. A count below 1 gives null.
cGuiAction* cWidget::_runActions(const char*, int, int count, cGuiAction** list)
{
    if (count < 1)
        return nullptr;
    if (count < 2)
        return runAction(list[0]);
    cGuiActionGroup* group = new cGuiActionGroup();
    for (int i = 0; i < count; ++i)
        group->addAction(list[i]);
    return runAction(group);
}

void cWidget::_updateActions(float dt)
{
    // A step may drop the last outside reference to this widget; the hold keeps mActions and the
    // flag valid until the pass ends.
    const shared_ptr<cWidget> hold(this);
    // Actions stopped during the pass are only cleared here, so that the indices stay put; actions run
    // during the pass are appended and stepped in the same pass.
    mUpdatingActions = true;
    for (std::size_t i = 0; i < mActions.size(); ++i)
    {
        // This is a copy because a step that runs another action can grow the vector and move its
        // slots.
        const shared_ptr<cGuiAction> action = mActions[i];
        if (!action)
            continue;
        // The slot is compared again after the step, which may itself have stopped the action.
        if (action->step(dt) && mActions[i] == action)
            mActions[i] = nullptr;
    }
    mUpdatingActions = false;
    std::erase_if(mActions, [](const shared_ptr<cGuiAction>& action) { return !action; });
    if (mActions.empty())
        unScheduleCall(fastdelegate::FastDelegate1<float>(this, &cWidget::_updateActions));
}

void cWidget::stopAction(cGuiAction* action)
{
    const auto found = std::find_if(mActions.begin(), mActions.end(),
                                    [action](const shared_ptr<cGuiAction>& a) { return a.get() == action; });
    if (found == mActions.end())
        return;
    if (mUpdatingActions)
    {
        *found = nullptr;
        return;
    }
    mActions.erase(found);
    if (mActions.empty())
        unScheduleCall(fastdelegate::FastDelegate1<float>(this, &cWidget::_updateActions));
}

void cWidget::stopActionByTag(int tag)
{
    if (cGuiAction* action = getActionByTag(tag))
        stopAction(action);
}

cGuiAction* cWidget::getActionByTag(int tag) const
{
    // Slots nulled during a pass are skipped; among equal tags the earliest action wins.
    for (const shared_ptr<cGuiAction>& action : mActions)
        if (action && action->getTag() == tag)
            return action.get();
    return nullptr;
}

void cWidget::stopAllActions()
{
    if (mActions.empty())
        return;
    if (mUpdatingActions)
    {
        for (shared_ptr<cGuiAction>& action : mActions)
            action = nullptr;
        // The pass under way does the sweep and the unscheduling at its end.
        return;
    }
    mActions.clear();
    unScheduleCall(fastdelegate::FastDelegate1<float>(this, &cWidget::_updateActions));
}

void cWidget::scheduleCall(const fastdelegate::FastDelegate1<float>& call, cWeakPtrBase* target,
                           float interval, bool paused)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    if (!manager)
        return;
    cEventQueue& queue = manager->getScheduleQueue();
    queue.schedule(call, target, interval, false);
    if (paused)
        queue.pauseSchedule(call);
}

void cWidget::unScheduleCall(const fastdelegate::FastDelegate1<float>& call)
{
    if (cGuiManager* manager = cGuiManager::mSingleton)
        manager->getScheduleQueue().unSchedule(call);
}

void cWidget::pauseSchedules(bool recursive)
{
    if (cGuiManager* manager = cGuiManager::mSingleton)
        manager->getScheduleQueue().pauseSchedules(this);
    if (recursive)
        for (const sChild& child : mChildren)
            child.widget->pauseSchedules(true);
}

void cWidget::resumeSchedules(bool recursive)
{
    if (cGuiManager* manager = cGuiManager::mSingleton)
        manager->getScheduleQueue().resumeSchedules(this);
    if (recursive)
        for (const sChild& child : mChildren)
            child.widget->resumeSchedules(true);
}

} // namespace Tovk
