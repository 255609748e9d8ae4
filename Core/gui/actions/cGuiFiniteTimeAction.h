#pragma once

#include "Core/gui/actions/cGuiAction.h"

namespace Tovk
{

/// An action that takes a fixed time and is told its progress from 0 to 1.
class cGuiFiniteTimeAction : public cGuiAction
{
public:
    cGuiFiniteTimeAction() = default;
    explicit cGuiFiniteTimeAction(float duration) : mDuration(duration) {}

    /// Adds `dt` to the elapsed time and calls update() with the progress; true once it reached 1.
    bool step(float dt) override;
    void start() override;

    virtual float getDuration() const { return mDuration; }
    /// Applies the action at `progress`, 0..1.
    virtual void update(float progress);

    float getElapsed() const { return mElapsed; }

protected:
    float mDuration = 0.0f; ///< Seconds.
    float mElapsed = 0.0f;  ///< Seconds since start().
};

/// Only takes time.
class cGuiDelay : public cGuiFiniteTimeAction
{
public:
    explicit cGuiDelay(float duration) : cGuiFiniteTimeAction(duration) {}
};

/// Removes its widget from the widget's parent.
class cGuiRemove : public cGuiFiniteTimeAction
{
public:
    cGuiRemove() = default;
    void update(float progress) override;
};

} // namespace Tovk
