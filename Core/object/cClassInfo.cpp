/*
 * Keeps one class's properties, inherited ones in front, so a search by name meets an inherited
 * property before the class's own.
 */
#include "Core/object/cClassInfo.h"

#include "Core/object/cProperty.h"

namespace Tovk
{

cClassInfo::cClassInfo(const char* name, const char* parentName, tFactory factory)
    : mName(name ? name : ""), mParentName(parentName ? parentName : ""), mFactory(factory)
{
}

cObject* cClassInfo::create() const
{
    return mFactory ? mFactory() : nullptr;
}

void cClassInfo::addProperty(cProperty* property)
{
    if (property)
        mProperties.push_back(property);
}

cProperty* cClassInfo::getProperty(const std::string& name) const
{
    for (cProperty* property : mProperties)
        if (property->getName() == name)
            return property;
    return nullptr;
}

cClassInfo* cClassInfo::getPropertyDefClass(int index)
{
    if (index < 0 || index >= static_cast<int>(mProperties.size()))
        return nullptr;
    // If this class inherited 5 properties and its parent 2, index 3 moves up once (3 < 5) and
    // stops at the parent (3 >= 2).
    cClassInfo* declaring = this;
    while (declaring && index < declaring->mInheritedPropertyCount)
        declaring = declaring->mParent;
    return declaring;
}

} // namespace Tovk
