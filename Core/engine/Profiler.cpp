/*
 * Node names live in one table whose indices never change, and each frame of the ring keeps its
 * figures under those same indices. A caller gets an index from ProfileNodeID, stamps it through
 * ProfileBegin and ProfileEnd, and ProfileNextFrame then moves gCurrent on to a cleared slot.
 * Readers count back from gCurrent, so a given distance names a different frame after each
 * advance. Ticks are kept as raw performance counter values and turned into seconds by cTimer.
 */
#include "Core/engine/Profiler.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Tovk
{

std::mutex gNodesThreadMutex;

namespace
{

struct sProfileNode
{
    std::string name;
    int unused = -1;
};

std::vector<sProfileNode> gNodes;
// One start per node, shared by all frames: a second begin before the end replaces the first, so
// nested use of one node measures from the innermost begin.
long long gNodeStarts[kProfileMaxNodes] = {}; ///< Performance counter of each node's last begin.
sProfileFrame gFrames[kProfileFrameCount];
int gCurrent = 0;
bool gPaused = false;
bool gStarted = false;
// Counter value at the previous ProfileNextFrame, kept apart from startTime because it also
// advances while paused.
long long gLastFrameCall = 0;

sProfileFrame& current()
{
    return gFrames[gCurrent];
}

/// A node index that may come from a full table (-1) or a caller's slip never reaches the arrays.
bool validNode(int node)
{
    return node >= 0 && node < kProfileMaxNodes;
}

float secondsSinceFrameStart(long long now)
{
    return static_cast<float>(cTimer::getPCDifference(static_cast<long long>(current().startTime), now));
}

void copyCut(char* to, std::size_t size, const char* from)
{
    if (!from)
        from = "";
    std::snprintf(to, size, "%s", from);
}

} // namespace

// Searches the names in order and returns the position as the index. Entries are never removed or
// reordered, so a caller may keep the index. A null name counts as the empty name.
int ProfileNodeID(const char* name)
{
    if (!name)
        name = "";
    std::lock_guard<std::mutex> lock(gNodesThreadMutex);
    for (std::size_t i = 0; i < gNodes.size(); ++i)
        if (gNodes[i].name == name)
            return static_cast<int>(i);
    if (gNodes.size() >= static_cast<std::size_t>(kProfileMaxNodes))
        return -1;
    const int node = static_cast<int>(gNodes.size());
    gNodes.push_back({name, -1});
    // The slot is cleared here because nodeCount was fixed when the frame began; readers see the
    // new node from the next frame on.
    current().nodes[node] = sProfileNodeInfo{};
    return node;
}

void ProfileBegin(int node)
{
    if (!validNode(node))
        return;
    const long long now = cTimer::getPC();
    gNodeStarts[node] = now;
    sProfileNodeInfo& info = current().nodes[node];
    // Zero means not begun yet, so later begins in the same frame leave the first stamp alone.
    if (info.firstBegin == 0.0f)
        info.firstBegin = secondsSinceFrameStart(now);
}

// Adds the span since the node's last begin. Begins at 1 ms and 5 ms with ends at 3 ms and 9 ms
// give time 2 + 4 = 6 ms, count 2, firstBegin 1 ms and lastEnd 9 ms.
void ProfileEnd(int node)
{
    if (!validNode(node))
        return;
    const long long now = cTimer::getPC();
    sProfileNodeInfo& info = current().nodes[node];
    ++info.count;
    info.time += static_cast<float>(cTimer::getPCDifference(gNodeStarts[node], now));
    info.lastEnd = secondsSinceFrameStart(now);
}

void ProfileRaw(int node, float seconds, int count)
{
    if (!validNode(node))
        return;
    sProfileNodeInfo& info = current().nodes[node];
    info.time += seconds;
    info.count = static_cast<unsigned>(count);
}

unsigned long long ProfileTime()
{
    return static_cast<unsigned long long>(cTimer::getPC());
}

// The strict comparison picks the lowest index among equal times, so with nonzero times the
// entries fill from the front: times 50, 70, 0, 0 put the message into entry 2. ProfileGetLog's
// count relies on that. A full log loses its oldest message, and long strings are cut to fit.
void ProfileLog(const char* name, const char* text, unsigned long long time)
{
    sProfileLogEntry* log = current().log;
    sProfileLogEntry* oldest = &log[0];
    for (int i = 1; i < kProfileLogEntries; ++i)
        if (log[i].time < oldest->time)
            oldest = &log[i];
    copyCut(oldest->name, sizeof(oldest->name), name);
    copyCut(oldest->text, sizeof(oldest->text), text);
    oldest->time = time;
}

void ProfileNextFrame()
{
    if (!cTimer::mSingleton)
        return;
    const long long now = cTimer::getPC();
    if (!gStarted)
    {
        // The first call has no predecessor, so the frame it closes gets a duration of 0.
        gStarted = true;
        gLastFrameCall = now;
    }
    current().frameTime = static_cast<float>(cTimer::getPCDifference(gLastFrameCall, now));
    gLastFrameCall = now;

    std::lock_guard<std::mutex> lock(gNodesThreadMutex);
    if (gPaused)
    {
        // The ring stands still while paused; clearing the times keeps them from adding up over
        // the paused frames.
        for (sProfileNodeInfo& info : current().nodes)
            info.time = 0.0f;
        return;
    }
    gCurrent = (gCurrent + 1) % kProfileFrameCount;
    sProfileFrame& next = current();
    next.nodeCount = static_cast<unsigned>(gNodes.size());
    // The slot still holds figures from 511 frames ago, so they go before new stamps are added.
    for (sProfileNodeInfo& info : next.nodes)
        info = sProfileNodeInfo{};
    next.startTime = static_cast<unsigned long long>(now);
    for (sProfileLogEntry& entry : next.log)
        entry.time = 0;
}

// The pointer leads into the table's own string and is used after the lock is gone, so read it
// before another node is added.
const char* ProfileNodeName(int node)
{
    std::lock_guard<std::mutex> lock(gNodesThreadMutex);
    if (node < 0 || static_cast<std::size_t>(node) >= gNodes.size())
        return nullptr;
    return gNodes[static_cast<std::size_t>(node)].name.c_str();
}

int ProfileNodeCount()
{
    std::lock_guard<std::mutex> lock(gNodesThreadMutex);
    return static_cast<int>(gNodes.size());
}

int ProfileGetFrameCount()
{
    return kProfileFrameCount;
}

sProfileFrame* getFrame(int back)
{
    if (back < 0 || back >= kProfileFrameCount)
        return nullptr;
    // Adding the ring size keeps the remainder from going negative: with gCurrent 0 and back 1, (0
    // - 1 + 511) % 511 is slot 510.
    return &gFrames[(gCurrent - back + kProfileFrameCount) % kProfileFrameCount];
}

sProfileNodeInfo* ProfileGetNodeInfo(int back, unsigned& count)
{
    count = 0;
    sProfileFrame* frame = getFrame(back);
    if (!frame || frame->nodeCount == 0)
        return nullptr;
    count = frame->nodeCount;
    return frame->nodes;
}

float ProfileGetFrameTime(int back)
{
    const sProfileFrame* frame = getFrame(back);
    return frame ? frame->frameTime : 0.0f;
}

// Seconds are worked out on each read, from the frame's own start. A valid frame without messages
// gives a non-null log with count 0, unlike ProfileGetNodeInfo, which gives null when empty.
sProfileLogEntry* ProfileGetLog(int back, unsigned& count)
{
    count = 0;
    sProfileFrame* frame = getFrame(back);
    if (!frame)
        return nullptr;
    for (sProfileLogEntry& entry : frame->log)
    {
        if (entry.time == 0)
            continue;
        entry.seconds = static_cast<float>(cTimer::getPCDifference(static_cast<long long>(frame->startTime),
                                                                   static_cast<long long>(entry.time)));
        ++count;
    }
    return frame->log;
}

void ProfilePause()
{
    gPaused = true;
}

void ProfileResume()
{
    gPaused = false;
}

void ProfileScreenToggle() {}

// The name is kept as a pointer, so it must outlive the block; string literals do.
cTimedBlock::cTimedBlock(const char* name) : mName(name), mStart(cTimer::getPC()) {}

cTimedBlock::~cTimedBlock()
{
    const double seconds = cTimer::getPCDifference(mStart, cTimer::getPC());
    cLogger::logInternal(eLogSeverity::ImportantInfo, "Profile", "%s %.1fms", mName ? mName : "",
                         seconds * 1000.0);
}

} // namespace Tovk
