/*
 * Ignores the object and reports that nothing was edited.
 */
#include "Core/object/imguiPropertyEditor.h"

namespace Tovk
{

bool imguiPropertyEditor(cObject*)
{
    return false;
}

} // namespace Tovk
