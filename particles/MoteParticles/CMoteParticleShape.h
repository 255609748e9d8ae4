#pragma once

#include "particles/Engine/CStringBase.h"
#include "particles/MoteParticles/CMoteParticleShapeFrame.h"

#include <vector>

namespace Engine
{
class CArchive;
}

namespace MoteParticles
{

class CMoteFile;
class CMoteParticleLibrary;
class IMoteBitmapsFileLoader;
class IMoteExternalBitmaps;

namespace MoteGraphics
{
class IDevice;
}

/// An animated image that layers draw on their quads: frames embedded in the effect file, or kept
/// outside it and handed out by the host's bitmaps loader.
class CMoteParticleShape
{
public:
    static constexpr int kVersionFrameCountFirst = 0x28000; ///< Older files give the count first.
    static constexpr int kVersionRandomStart = 0x25000;
    static constexpr unsigned kFlagExternalBitmap = 1u;

    explicit CMoteParticleShape(CMoteFile* file = nullptr, IMoteBitmapsFileLoader* loader = nullptr);
    ~CMoteParticleShape();
    CMoteParticleShape(const CMoteParticleShape&) = delete;
    CMoteParticleShape& operator=(const CMoteParticleShape&) = delete;

    bool Deserialize(Engine::CArchive& archive, int version);
    void Serialize(Engine::CArchive& archive, int version) const;

    /// Empty frames, one per frame the external bitmaps hold for this shape's name.
    void CreateFrames();
    /// Stops at the first frame whose device bitmap cannot be made.
    void CreateTextures(MoteGraphics::IDevice& device, unsigned libraryFlags);
    void DestroyTextures();
    void InvalidateTextures();
    void DestroyFrames();
    void GetMemoryUsage(unsigned& first, unsigned& second) const;

    /// The frame shown at `age` seconds for a particle that started on frame `start`.
    int ComputeFrameNumber(float age, int start) const;

    CMoteParticleLibrary* GetLibrary() const;
    CMoteFile* GetFile() const { return mFile; }
    IMoteExternalBitmaps* GetExternalBitmaps() const { return mExternal; }
    int GetFrameCount() const { return static_cast<int>(mFrames.size()); }
    CMoteParticleShapeFrame& GetFrame(int index) { return mFrames[static_cast<size_t>(index)]; }
    const CMoteParticleShapeFrame& GetFrame(int index) const { return mFrames[static_cast<size_t>(index)]; }
    /// For building shapes in code: frames already made are kept.
    void SetFrameCount(int count);

    int mId = -1;            ///< What layer prototypes refer to.
    float mFrameRate = 5.0f; ///< Frames per second; 0 shows one still frame.
    bool mPingPong = false;
    bool mReverse = false;
    bool mRandomStartFrame = false;
    int mLoopCount = 0; ///< 0: endless.
    Engine::CString mName;

private:
    CMoteFile* mFile;
    IMoteBitmapsFileLoader* mLoader;
    IMoteExternalBitmaps* mExternal = nullptr;
    Engine::CString mExternalPath;
    std::vector<CMoteParticleShapeFrame> mFrames;
};

} // namespace MoteParticles
