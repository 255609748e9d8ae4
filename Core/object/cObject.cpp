/*
 * Answers name and property queries from the class record returned by the virtual getClass(), so a
 * derived object reports its own class.
 */
#include "Core/object/cObject.h"

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"

namespace Tovk
{

void cObject::registerClass()
{
    // Until this runs the record is null, and a plain cObject reports an empty name and no
    // properties.
    mClassInfo = cClassManager::addClass(kClassName, kRootParentName, &cObject::newInstance);
}

cObject* cObject::newInstance()
{
    return new cObject();
}

cClassInfo* cObject::getClass() const
{
    return mClassInfo;
}

const char* cObject::getClassName() const
{
    const cClassInfo* record = getClass();
    return record ? record->getName().c_str() : "";
}

int cObject::getPropertyCount() const
{
    const cClassInfo* record = getClass();
    return record ? static_cast<int>(record->getProperties().size()) : 0;
}

cProperty* cObject::getProperty(const char* name) const
{
    const cClassInfo* record = getClass();
    if (!record || !name)
        return nullptr;
    return record->getProperty(name);
}

} // namespace Tovk
