/*
 * Wraps a timed action and bends the progress it receives; the wrapper keeps the time and drives
 * the child through update(), never through step().
 */
#include "Core/gui/actions/cGuiEase.h"

#include "Core/gui/actions/GuiEase.h"
#include "Core/gui/widgets/cWidget.h"

#include <cmath>

namespace Tovk
{

cGuiEase::cGuiEase(float rate, cGuiFiniteTimeAction* action)
    : cGuiFiniteTimeAction(action->getDuration()), mAction(action), mRate(rate)
{
}

void cGuiEase::start()
{
    cGuiFiniteTimeAction::start();
    mAction->setTarget(getTarget());
    mAction->start();
}

void cGuiEase::update(float progress)
{
    // With rate 2, progress 0.5 reaches the child as 0.25, while 1 stays exactly 1, so the child
    // still completes.
    mAction->update(std::pow(progress, mRate));
}

void cGuiEaseInOut::update(float progress)
{
    mAction->update(easeFunction(eGuiEaseFunction::InOutPower, progress, mRate));
}

} // namespace Tovk
