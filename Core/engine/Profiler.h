#pragma once

#include <mutex>

namespace Tovk
{

/// The frame profiler: named timing nodes whose begin and end stamps are summed per frame into a ring
/// of recent frames, each frame with a short log of messages. The director closes a frame with
/// ProfileNextFrame() at the end of every frame.
///
/// Finding or adding a node and closing a frame take gNodesThreadMutex; begin, end, raw and log write
/// the current frame without a lock.

static constexpr int kProfileMaxNodes = 128;
static constexpr int kProfileFrameCount = 511;
static constexpr int kProfileLogEntries = 8;
static constexpr int kProfileLogNameSize = 64;  ///< Bytes, terminator included.
static constexpr int kProfileLogTextSize = 128; ///< Bytes, terminator included.

/// A node's figures within one frame.
struct sProfileNodeInfo
{
    float time = 0.0f;       ///< Seconds accumulated between begins and ends.
    unsigned count = 0;      ///< Ends (or the count a raw sample set).
    float firstBegin = 0.0f; ///< Seconds from the frame's start to the first begin; 0 = not begun.
    float lastEnd = 0.0f;    ///< Seconds from the frame's start to the last end.
};

/// One message of a frame's log.
struct sProfileLogEntry
{
    char name[kProfileLogNameSize] = {};
    char text[kProfileLogTextSize] = {};
    unsigned long long time = 0; ///< Performance counter; 0 = empty entry.
    float seconds = 0.0f;        ///< From the frame's start to `time`, filled by ProfileGetLog.
};

/// One frame of the ring.
struct sProfileFrame
{
    sProfileNodeInfo nodes[kProfileMaxNodes];
    unsigned nodeCount = 0;           ///< Nodes that existed when the frame began.
    unsigned long long startTime = 0; ///< Performance counter.
    float frameTime = 0.0f;           ///< Seconds, set when the frame closes.
    sProfileLogEntry log[kProfileLogEntries];
};

extern std::mutex gNodesThreadMutex;

/// The node of that name, added when absent; -1 when the table is full and the name is new.
int ProfileNodeID(const char* name);
void ProfileBegin(int node);
void ProfileEnd(int node);
/// Adds a measured time and sets the node's count.
void ProfileRaw(int node, float seconds, int count);
/// The performance counter.
unsigned long long ProfileTime();
/// Writes the message over the frame's entry with the oldest time (an empty one first).
void ProfileLog(const char* name, const char* text, unsigned long long time);
/// Closes the current frame and, unless paused, starts the next one of the ring.
void ProfileNextFrame();

/// The node's name; null out of range.
const char* ProfileNodeName(int node);
int ProfileNodeCount();
int ProfileGetFrameCount();
/// The frame `back` frames before the current one (0 = current); null for back outside 0..510.
sProfileFrame* getFrame(int back);
/// That frame's node entries and their number; null when it has none.
sProfileNodeInfo* ProfileGetNodeInfo(int back, unsigned& count);
/// That frame's duration in seconds; 0 out of range.
float ProfileGetFrameTime(int back);
/// That frame's used log entries with their seconds computed, and their number.
sProfileLogEntry* ProfileGetLog(int back, unsigned& count);

/// While paused the same frame stays current and its times restart every frame.
void ProfilePause();
void ProfileResume();
/// Bound to the GUI's profiler key and a fourth finger; nothing opens the profile screen from it.
void ProfileScreenToggle();

/// Measures its scope and logs the duration when it ends.
class cTimedBlock
{
public:
    explicit cTimedBlock(const char* name);
    ~cTimedBlock();
    cTimedBlock(const cTimedBlock&) = delete;
    cTimedBlock& operator=(const cTimedBlock&) = delete;

private:
    const char* mName;
    long long mStart; ///< Performance counter.
};

} // namespace Tovk
