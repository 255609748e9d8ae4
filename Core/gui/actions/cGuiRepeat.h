#pragma once

#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/object/shared_ptr.h"

namespace Tovk
{

/// A timed action run `count` times in a row.
class cGuiRepeat : public cGuiFiniteTimeAction
{
public:
    cGuiRepeat(int count, cGuiFiniteTimeAction* action);

    void start() override;
    void update(float progress) override;

private:
    shared_ptr<cGuiFiniteTimeAction> mAction;
    int mCount;
    int mRemaining = 0;
    float mSpanStart = 0.0f;
    float mShare = 0.0f; ///< One run's part of the whole progress.
};

/// A timed action run again whenever it finished; it never finishes itself.
class cGuiRepeatForever : public cGuiAction
{
public:
    explicit cGuiRepeatForever(cGuiFiniteTimeAction* action);

    void start() override;
    bool step(float dt) override;

private:
    shared_ptr<cGuiFiniteTimeAction> mAction;
};

} // namespace Tovk
