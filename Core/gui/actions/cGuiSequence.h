#pragma once

#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/object/shared_ptr.h"

#include <vector>

namespace Tovk
{

/// Timed actions one after another; lasts as long as all of them together. Children of no duration
/// finish at once, and a large step may finish several children in one frame.
class cGuiSequence : public cGuiFiniteTimeAction
{
public:
    cGuiSequence() = default;
    /// Any number of actions, ended by a null.
    explicit cGuiSequence(cGuiFiniteTimeAction* first, ...);

    void _init(int count, cGuiFiniteTimeAction** list);
    void addAction(cGuiFiniteTimeAction* action);

    void start() override;
    void update(float progress) override;

    int getActionCount() const { return static_cast<int>(mActions.size()); }

private:
    float shareOf(const cGuiFiniteTimeAction* action) const;

    std::vector<shared_ptr<cGuiFiniteTimeAction>> mActions;
    std::size_t mCurrent = 0; ///< Index of the running child.
    float mSpanStart = 0.0f;  ///< Progress at which the running child began.
    float mShare = 0.0f;      ///< The running child's part of the whole progress.
};

} // namespace Tovk
