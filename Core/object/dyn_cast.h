#pragma once

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cObject.h"

namespace Tovk
{

/// The object as a T, or null when it is none. Registered classes answer with one range test on the
/// numbered class tree; an object or target without a record, or a tree not numbered since the last
/// registration, is asked through the language's cast instead.
// GCC follows the pointer adjustment of the final cast into objects whose class it can see and warns
// about a branch that the range test never takes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
template <class T> T* dyn_cast(cObject* object)
{
    if (!object)
        return nullptr;
    const cClassInfo* objectClass = object->getClass();
    const cClassInfo* target = T::mClassInfo;
    if (!objectClass || !target || !cClassManager::isCastInfoCurrent() || objectClass->getCastId() < 0 ||
        target->getCastId() < 0)
        return dynamic_cast<T*>(object);
    const unsigned offset = static_cast<unsigned>(objectClass->getCastId() - target->getCastId());
    return offset <= static_cast<unsigned>(target->getCastRange()) ? static_cast<T*>(object) : nullptr;
}
#pragma GCC diagnostic pop

template <class T> const T* dyn_cast(const cObject* object)
{
    return dyn_cast<T>(const_cast<cObject*>(object));
}

} // namespace Tovk
