/*
 * Binds an action to its widget through a weak pointer.
 */
#include "Core/gui/actions/cGuiAction.h"

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{

void cGuiAction::setTarget(cWidget* target)
{
    mTarget = target;
}

} // namespace Tovk
