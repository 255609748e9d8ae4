#pragma once

#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/object/shared_ptr.h"

#include <vector>

namespace Tovk
{

/// Timed actions that each begin at their own time; lasts until the last of them ends.
class cGuiTimeline : public cGuiFiniteTimeAction
{
public:
    enum eState : int
    {
        Waiting = 0,
        Running = 1,
        Done = 2,
    };

    struct sDelayedAction
    {
        int state = Waiting;
        float startTime = 0.0f; ///< Seconds after the timeline's start.
        shared_ptr<cGuiFiniteTimeAction> action;
    };

    /// Adds every action of the list at time 0; a null ends the list.
    void _init(int count, cGuiFiniteTimeAction** list);
    /// Adds an action beginning at `time` seconds (a negative time is 0).
    void add(float time, cGuiFiniteTimeAction* action);

    void start() override;
    void update(float progress) override;

    const std::vector<sDelayedAction>& getActions() const { return mActions; }

private:
    std::vector<sDelayedAction> mActions;
};

/// A new, empty timeline.
cGuiTimeline* GuiTimeline();

} // namespace Tovk
