/*
 * Gives the profiler toggle an empty body, so calling it changes nothing.
 */
#include "Core/gui/manager/GuiProfileScreen.h"

namespace Tovk
{

void ProfileScreenToggle() {}

} // namespace Tovk
