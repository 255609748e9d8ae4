/*
 * Stores change callbacks in registration order without checking for duplicates, so a callback
 * added twice takes two removals to disappear; nothing here calls them.
 */
#include "Core/files/cFileWatcher.h"

#include <algorithm>

namespace Tovk
{

cFileWatcher::cFileWatcher(const char* /*path*/) {}

void cFileWatcher::addChangedFileDelegate(ChangedFileDelegate callback)
{
    mCallbacks.push_back(callback);
}

void cFileWatcher::removeChangedFileDelegate(ChangedFileDelegate callback)
{
    auto found = std::find(mCallbacks.begin(), mCallbacks.end(), callback);
    if (found != mCallbacks.end())
        mCallbacks.erase(found);
}

} // namespace Tovk
