#include "Core/object/cProperty_string.h"

namespace Tovk
{

void cProperty_string::set(void* object, const char* value)
{
    // Setters are written for real text; null stands for the empty text.
    cProperty_typed::set(object, value ? value : "");
}

} // namespace Tovk
