/*
 * Steps a counter in place and returns its new value.
 */
#include "particles/Engine/CStringFunctions.h"

namespace Engine
{

long InterlockedIncrement(long* value)
{
    return ++*value;
}

long InterlockedDecrement(long* value)
{
    return --*value;
}

} // namespace Engine
