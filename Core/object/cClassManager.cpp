/*
 * Keeps the process-wide list of class records, searched linearly by name. Adding a class copies
 * its parent's properties, links waiting records and marks the cast numbers stale;
 * generateCastInfo then renumbers the whole tree, so it has to run again after later
 * registrations.
 */
#include "Core/object/cClassManager.h"

namespace Tovk
{

std::vector<cClassInfo*>& cClassManager::msClassInfos()
{
    static auto* records = new std::vector<cClassInfo*>();
    return *records;
}

cClassInfo* cClassManager::addClass(const char* name, const char* parentName, cClassInfo::tFactory factory)
{
    auto* record = new cClassInfo(name, parentName, factory);
    if (const cClassInfo* parent = getClassInfo(parentName))
    {
        // This is a snapshot: properties added to the parent afterwards do not reach this record.
        record->mProperties = parent->mProperties;
        record->mInheritedPropertyCount = static_cast<int>(parent->mProperties.size());
    }
    msClassInfos().push_back(record);
    msCastInfoCurrent = false;
    // Runs over all records, because the new one may be the parent that earlier ones were waiting
    // for.
    checkParents();
    return record;
}

void cClassManager::checkParents()
{
    for (cClassInfo* record : msClassInfos())
        if (!record->mParent)
            record->mParent = getClassInfo(record->mParentName.c_str());
}

void cClassManager::generateCastInfo()
{
    for (cClassInfo* record : msClassInfos())
    {
        // A record outside every tree (its parents name each other) keeps -1 and is cast the slow way.
        record->mCastId = -1;
        record->mCastRange = 0;
    }
    int counter = 0;
    for (cClassInfo* record : msClassInfos())
        if (!record->mParent)
            numberSubtree(record, counter);
    msCastInfoCurrent = true;
}

void cClassManager::numberSubtree(cClassInfo* record, int& counter)
{
    record->mCastId = counter++;
    for (cClassInfo* child : msClassInfos())
        if (child->mParent == record && child != record)
            numberSubtree(child, counter);
    // The counter has now passed the whole subtree. A root 0 with children 1 and 3, where 1 has
    // child 2, gets range 4 - 1 - 0 = 3, and class 1 gets 3 - 1 - 1 = 1.
    record->mCastRange = counter - 1 - record->mCastId;
}

cClassInfo* cClassManager::getClassInfo(const char* name)
{
    if (!name)
        return nullptr;
    for (cClassInfo* record : msClassInfos())
        if (record->mName == name)
            return record;
    return nullptr;
}

cClassInfo* cClassManager::getClassInfo(unsigned index)
{
    return index < msClassInfos().size() ? (msClassInfos())[index] : nullptr;
}

unsigned cClassManager::getClassCount()
{
    return static_cast<unsigned>(msClassInfos().size());
}

cObject* cClassManager::create(const char* name)
{
    const cClassInfo* record = getClassInfo(name);
    return record ? record->create() : nullptr;
}

} // namespace Tovk
