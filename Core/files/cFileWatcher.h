#pragma once

#include "Platform/FastDelegate.h"

#include <vector>

namespace Tovk
{

/// Reports changed data files to the registered callbacks, so that resources can reload while the
/// game runs. This platform has no change notification: the watcher watches nothing.
class cFileWatcher
{
public:
    using ChangedFileDelegate = fastdelegate::FastDelegate1<const char*>;

    /// The folder to watch; ignored here.
    explicit cFileWatcher(const char* path);

    int listen() { return 0; }
    /// Called each frame by the engine object.
    int update() { return 0; }
    void reportChangedFile(const char* /*name*/) {}
    void updateReportTiming() {}

    void addChangedFileDelegate(ChangedFileDelegate callback);
    /// Removes the first callback equal to the given one; the others keep their order.
    void removeChangedFileDelegate(ChangedFileDelegate callback);
    size_t getChangedFileDelegateCount() const { return mCallbacks.size(); }

private:
    std::vector<ChangedFileDelegate> mCallbacks;
};

} // namespace Tovk
