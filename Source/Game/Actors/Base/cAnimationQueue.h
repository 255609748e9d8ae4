#pragma once

#include "Core/render/cRenderResource.h"

#include <climits>
#include <string>
#include <vector>

namespace Tovk
{
class cRenderNodeModel;
}

/// One named frame range of an animation resource, played at a speed.
struct sAnimationClip
{
    std::string mName;
    float mStart = 0.0f;  ///< First frame.
    float mLength = 0.0f; ///< Frames from the first to the last.
    float mSpeed = 1.0f;  ///< Frames of clip time per second of play.
    bool mLoop = false;   ///< Kept from the file; the queue repeats by count.
    Tovk::cRenderResAnimation mAnimation;
};

/// The clips of one clip list file.
struct sAnimationClipList
{
    std::string mFile;
    std::vector<sAnimationClip> mClips;
};

/// Plays a queue of named clips on stage 0 of a model node, each clip repeated a given number of
/// times; a clip that ends hands the time left over to the next one. The clips come from a JSON clip
/// list file, read once per process and shared by every later queue of that file.
///
/// Main thread only, the shared cache included.
class cAnimationQueue
{
public:
    static constexpr int kForever = INT_MAX; ///< Repeats of a clip that never ends.

    /// One clip to play.
    struct sEntry
    {
        int mClip = 0;      ///< Index into the clips.
        float mTime = 0.0f; ///< Clip time played so far.
        int mRepeats = 1;   ///< Plays left, this one included.
    };

    /// Takes the clips of the file; nothing for a null or empty name.
    void setAnimationFile(const char* file);
    /// The node that plays the clips; its animation stage is set up again at the next update.
    void setRenderNode(Tovk::cRenderNodeModel* node);
    /// Queues the first clip of that name; a name that no clip has is logged and queues nothing.
    cAnimationQueue& play(const char* clipName, int repeats);
    cAnimationQueue& clear();
    /// Advances the playing entry and applies it to the node.
    void update(float dt);
    /// The clip of the playing entry (the first after clear); empty when there is none.
    std::string getCurrentClipName() const;

    const std::vector<sAnimationClip>& getClips() const { return mClips; }
    const std::vector<sEntry>& getQueue() const { return mQueue; }
    int getCurrent() const { return mCurrent; }

    /// Every clip list file read so far; entries stay until the process ends.
    static const std::vector<sAnimationClipList>& getClipLists() { return clipLists(); }

private:
    /// Parses the file and appends it to the cache; false when it cannot be read.
    bool loadClipList(const char* file);
    /// Moves through the queue by dt; true when the playing entry changed.
    bool advance(float dt);

    /// The cache. It is never destroyed: its resource handles must not be released after the
    /// renderer has gone at exit.
    static std::vector<sAnimationClipList>& clipLists();

    std::vector<sAnimationClip> mClips;
    std::vector<sEntry> mQueue;
    int mCurrent = 0; ///< The playing entry; -1 after clear.
    bool mStageDirty = false;
    Tovk::cRenderNodeModel* mNode = nullptr; ///< Not owned.
};

/// A model node with one animation, for reading a joint's pose at any time of the animation.
class cAnimationHelper
{
public:
    /// Loads both resources at once; the node is made hidden.
    cAnimationHelper(const char* modelFile, const char* animationFile);
    ~cAnimationHelper();
    cAnimationHelper(const cAnimationHelper&) = delete;
    cAnimationHelper& operator=(const cAnimationHelper&) = delete;

    /// The absolute matrix of the node's direct child of that name at `time` (taken modulo 100
    /// frames); false when the node has no such child.
    bool getMatrix(const char* jointName, float time, const float** matrix);

private:
    Tovk::cRenderResModel mModel;
    Tovk::cRenderResAnimation mAnimation;
    Tovk::cRenderNodeModel* mNode = nullptr; ///< Owned.
};
