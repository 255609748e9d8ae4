#include "Core/gui/actions/cGuiFiniteTimeAction.h"

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{

void cGuiFiniteTimeAction::start()
{
    mElapsed = 0.0f;
}

bool cGuiFiniteTimeAction::step(float dt)
{
    mElapsed += dt;
    // An action without duration is complete at once; dividing would give 0/0 on a frame of zero
    // length (the first after a resume) and hand NaN to update().
    float progress = 1.0f;
    if (mDuration > 0.0f)
        progress = mElapsed / mDuration;
    if (progress > 1.0f)
        progress = 1.0f;
    update(progress);
    return progress == 1.0f;
}

void cGuiFiniteTimeAction::update(float) {}

void cGuiRemove::update(float)
{
    if (cWidget* target = getTarget())
        target->removeFromParent();
}

} // namespace Tovk
