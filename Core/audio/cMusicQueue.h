#pragma once

#include "Core/audio/MusicCommand.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Tovk
{

/// The only channels between the main thread and the music thread: commands go one way under one
/// mutex and are taken whole each pass; the id of the last ended request comes back as an atomic.
class cMusicQueue
{
public:
    void push(const MusicCommand& command)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCommands.push_back(command);
    }

    /// Moves every queued command into `out`, leaving the queue empty.
    void takeAll(std::vector<MusicCommand>& out)
    {
        out.clear();
        std::lock_guard<std::mutex> lock(mMutex);
        out.swap(mCommands);
    }

    void publishEnded(int requestId) { mEndedRequest.store(requestId); }
    int getEndedRequest() const { return mEndedRequest.load(); }

    void setRunning(bool running) { mRunning.store(running); }
    bool isRunning() const { return mRunning.load(); }

    /// Cleared by the music thread when it could not set up its source; commands are then dropped.
    void setAvailable(bool available) { mAvailable.store(available); }
    bool isAvailable() const { return mAvailable.load(); }

private:
    std::mutex mMutex;
    std::vector<MusicCommand> mCommands;
    std::atomic<int> mEndedRequest{0};
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mAvailable{true};
};

} // namespace Tovk
