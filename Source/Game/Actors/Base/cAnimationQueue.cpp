/*
 * Turns JSON clip lists into named frame ranges and plays them in sequence on a model node.
 * setAnimationFile copies the clips from a process-wide cache, which loadClipList fills on first
 * use of a file. play then appends entries that refer to those clips by index, so clips must be
 * set before anything is queued. Each update moves the current entry through advance and poses the
 * node at the resulting frame. The helper class is separate: it poses a hidden node of its own to
 * read one joint's matrix.
 */
#include "Game/Actors/Base/cAnimationQueue.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/render/cRenderNode.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* kLogCategory = "Animation";
constexpr int kFrameCountParam = 301; ///< Of an animation resource: the frames its file holds.
constexpr int kStage = 0;
constexpr float kFullWeight = 1.0f;
constexpr float kHelperTimeWrap = 100.0f; ///< Frames after which the helper's time starts again.
constexpr int kHelperUpdateFlags = 9;
constexpr int kAnimateFlag = 1; ///< Of a model update: pose the joints at the stages' times.
constexpr int kDrawnFlag = 1;
constexpr int kNodeNameParam = 1;

int frameCountOf(const Tovk::cRenderResAnimation& animation)
{
    return r3dGetResParamI(animation.getHandle(), 0, 0, kFrameCountParam);
}

void loadNow(Tovk::cRenderResource& resource)
{
    if (!resource.isLoaded())
        resource.loadFromFile();
}
} // namespace

std::vector<sAnimationClipList>& cAnimationQueue::clipLists()
{
    static auto* lists = new std::vector<sAnimationClipList>();
    return *lists;
}

void cAnimationQueue::setAnimationFile(const char* file)
{
    if (!file || !*file)
        return;
    // Cleared before the lookup, so a file that cannot be read leaves no clips instead of those of
    // the previous file.
    mClips.clear();
    for (const sAnimationClipList& list : clipLists())
        if (list.mFile == file)
        {
            mClips = list.mClips;
            return;
        }
    // A successful load appends its list last, so back() is the one just read.
    if (loadClipList(file))
        mClips = clipLists().back().mClips;
}

bool cAnimationQueue::loadClipList(const char* file)
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    Tovk::shared_ptr<Tovk::cFile> loaded = files ? files->load(file) : Tovk::shared_ptr<Tovk::cFile>();
    if (!loaded || !loaded->getData() || loaded->getSize() == 0)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Animation file not found:%s", file);
        // Nothing is cached on this path, so a later request for the same file tries to read it
        // again.
        return false;
    }
    // The parse writes into its buffer, so it gets a copy of the file's bytes.
    std::vector<char> text(loaded->getData(), loaded->getData() + loaded->getSize());
    // The terminator is extra: the size handed to the parser does not count it.
    text.push_back('\0');
    json_doc doc;
    const json_node root(doc.parse_buffer_inplace(text.data(), loaded->getSize()));
    // A parse error is only logged; the list is still cached under this name, so the file is not
    // read a second time.
    if (!root)
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Parse error in %s at line %d: %s", file, doc.error_line(),
                                   doc.error_desc() ? doc.error_desc() : "");

    sAnimationClipList list;
    list.mFile = file;
    for (json_node member = root.first_child(); member; member = member.next_sibling())
    {
        const json_node animationFile = member.child("file");
        const json_node start = member.child("start");
        const json_node end = member.child("end");
        // A member without a file, start or end is skipped silently; only the speed has a default.
        if (!animationFile || !start || !end)
            continue;
        sAnimationClip clip;
        clip.mName = member.name();
        const json_node speed = member.child("speed");
        clip.mSpeed = speed ? speed.value_float(1.0f) : 1.0f;
        clip.mStart = start.value_float(0.0f);
        const float endFrame = end.value_float(0.0f);
        // Length is relative to the start: start 10 and end 40 give 30 frames, which last one
        // second at speed 30.
        clip.mLength = endFrame - clip.mStart;
        clip.mLoop = std::strcmp(member.child("loop").text(), "true") == 0;
        clip.mAnimation = Tovk::cRenderResAnimation(animationFile.text(), 0);
        // The frame count below is read from the resource, so it has to be loaded by now.
        loadNow(clip.mAnimation);
        const int frames = frameCountOf(clip.mAnimation);
        // A range past the end of the animation is reported but kept; with 30 frames, an end of 30
        // passes and 31 is logged.
        if (frames < static_cast<int>(endFrame))
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                       "Invalid timeEnd parameter in %s/%s. %s's frameCount is %d", file,
                                       clip.mName.c_str(), animationFile.text(), frames);
        list.mClips.push_back(clip);
    }
    clipLists().push_back(std::move(list));
    return true;
}

void cAnimationQueue::setRenderNode(Tovk::cRenderNodeModel* node)
{
    mNode = node;
    mStageDirty = true;
}

cAnimationQueue& cAnimationQueue::play(const char* clipName, int repeats)
{
    // A null name matches no clip and takes the same path as an unknown one, returning the queue
    // so that chained calls go on.
    const auto found =
        std::find_if(mClips.begin(), mClips.end(),
                     [clipName](const sAnimationClip& clip) { return clipName && clip.mName == clipName; });
    if (found == mClips.end())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                   "Cannot find animation clip:%s", clipName ? clipName : "");
        return *this;
    }
    sEntry entry;
    entry.mClip = static_cast<int>(found - mClips.begin());
    entry.mRepeats = repeats;
    mQueue.push_back(entry);
    return *this;
}

cAnimationQueue& cAnimationQueue::clear()
{
    mQueue.clear();
    mCurrent = -1;
    return *this;
}

// Spends dt on the queue, passing through several short clips in one call if need be. mCurrent
// must not be negative here; update replaces the -1 left by clear before calling.
bool cAnimationQueue::advance(float dt)
{
    bool changed = false;
    while (mCurrent < static_cast<int>(mQueue.size()))
    {
        sEntry& entry = mQueue[static_cast<size_t>(mCurrent)];
        const sAnimationClip& clip = mClips[static_cast<size_t>(entry.mClip)];
        const float before = entry.mTime;
        entry.mTime = before + dt * clip.mSpeed;
        // A time exactly at the end still belongs to this clip, so its last frame can be shown.
        if (entry.mTime <= clip.mLength)
            break;
        // The count is tested as it was before the decrement: 2 restarts the clip with 1 play
        // left, and 1 finishes it. A count of 0 or less also plays once.
        const int repeats = entry.mRepeats--;
        if (repeats >= 2)
        {
            // The clip starts again; the time beyond its end is dropped.
            entry.mTime = 0.0f;
            break;
        }
        // Only the time this clip used is taken off. With length 30, speed 30 and 27 frames
        // played, a dt of 0.2 s spends 0.1 s here and leaves 0.1 s for the next entry.
        dt -= (clip.mLength - before) / clip.mSpeed;
        ++mCurrent;
        changed = true;
    }
    return changed;
}

void cAnimationQueue::update(float dt)
{
    if (!mNode || mQueue.empty())
        return;
    // The early return above leaves the flag set while the node or the clips are absent, so the
    // request for a stage setup is not lost.
    bool changed = mStageDirty;
    mStageDirty = false;
    // Starting from -1 counts as a change. Otherwise a queue cleared and refilled would have entry
    // 0 current with the old clip's animation still on the stage.
    if (mCurrent < 0)
    {
        mCurrent = 0;
        changed = true;
    }
    changed = advance(dt) || changed;
    if (mCurrent >= static_cast<int>(mQueue.size()))
        return; // The model keeps the last pose until more clips are queued.
    const sEntry& entry = mQueue[static_cast<size_t>(mCurrent)];
    const sAnimationClip& clip = mClips[static_cast<size_t>(entry.mClip)];
    if (changed)
        mNode->setupAnimStage(kStage, clip.mAnimation, 0, "", false);
    // Entry time counts from the clip's start, the stage's from the animation's: start 10 and 5
    // frames played show frame 15.
    mNode->setAnimParams(kStage, clip.mStart + entry.mTime, kFullWeight);
    mNode->update(kAnimateFlag);
}

std::string cAnimationQueue::getCurrentClipName() const
{
    // The -1 after clear is read as 0, and a finished queue has an index equal to its size, which
    // gives the empty name.
    const size_t index = static_cast<size_t>(std::max(mCurrent, 0));
    if (index >= mQueue.size())
        return std::string();
    return mClips[static_cast<size_t>(mQueue[index].mClip)].mName;
}

cAnimationHelper::cAnimationHelper(const char* modelFile, const char* animationFile)
    : mModel(modelFile, 0), mAnimation(animationFile, 0)
{
    mModel.loadWithGeometry();
    loadNow(mAnimation);
    mNode = new Tovk::cRenderNodeModel(nullptr, mModel);
    mNode->setFlags(kDrawnFlag, false);
    // The stage is set up once here, so getMatrix only has to change its time.
    mNode->setupAnimStage(kStage, mAnimation, 0, "", false);
}

cAnimationHelper::~cAnimationHelper()
{
    delete mNode;
}

bool cAnimationHelper::getMatrix(const char* jointName, float time, const float** matrix)
{
    // Handles, not wrappers: a wrapper made for a child would belong to this call and outlive it.
    for (int i = 0;; ++i)
    {
        const int child = r3dGetNodeChild(mNode->getHandle(), i);
        if (child == 0)
            return false;
        const char* name = r3dGetNodeParamStr(child, kNodeNameParam);
        // A null joint name matches no child, so the search runs to the end and returns false.
        if (!name || !jointName || std::strcmp(name, jointName) != 0)
            continue;
        // The node is posed only once the joint is found, so a miss changes neither the pose nor
        // the caller's pointer. A time of 250 becomes 50; a negative time keeps its sign.
        mNode->setAnimParams(kStage, std::fmod(time, kHelperTimeWrap), kFullWeight);
        mNode->update(kHelperUpdateFlags);
        r3dGetNodeTransMats(child, nullptr, matrix);
        return true;
    }
}
