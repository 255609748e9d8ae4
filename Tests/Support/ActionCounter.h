#pragma once
// A level-link target for tests of what actors trigger through their links.

#include "Core/object/cClassRegistration.h"
#include "Core/world/cActor.h"

namespace testsupport
{

/// Counts the calls of its action "count" and keeps the last call's type and parameter.
class ActionCounter : public Tovk::cActor
{
    TOVK_OBJECT(ActionCounter, Tovk::cActor)
public:
    static void registerClass()
    {
        Reflect::begin();
        Reflect::action("count", &ActionCounter::count);
    }
    void count(int type, const void* parameter)
    {
        ++calls;
        lastType = type;
        lastParameter = parameter;
    }
    int calls = 0;
    int lastType = -1;
    const void* lastParameter = nullptr;
};

} // namespace testsupport
