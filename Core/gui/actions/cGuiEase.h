#pragma once

#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/object/shared_ptr.h"

namespace Tovk
{

/// Runs a timed action over the same time with its progress raised to a power.
class cGuiEase : public cGuiFiniteTimeAction
{
public:
    cGuiEase(float rate, cGuiFiniteTimeAction* action);

    void start() override;
    void update(float progress) override;

protected:
    shared_ptr<cGuiFiniteTimeAction> mAction;
    float mRate;
};

/// Runs a timed action over the same time through the in-out power curve.
class cGuiEaseInOut : public cGuiEase
{
public:
    using cGuiEase::cGuiEase;

    void update(float progress) override;
};

} // namespace Tovk
