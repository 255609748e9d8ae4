/*
 * Reads and writes an animated shape, manages its frame list and picks the frame to show at a
 * given age. Embedded frames are read from the archive, while external ones are counted by asking
 * the loader's bitmaps for the shape's name. Each frame holds a pointer back to its shape, through
 * which it reaches the name and the external bitmaps when textures are made. Frames must therefore
 * not outlive the shape.
 */
#include "particles/MoteParticles/CMoteParticleShape.h"

#include "particles/Engine/CArchive.h"
#include "particles/MoteParticles/IMoteBitmapsFileLoader.h"

namespace MoteParticles
{

namespace
{

// The smallest frame record: its size word and its two floats.
constexpr long kLeastFrameBytes = 12;

// Lets the loader see a missing path or name as a null pointer instead of an empty string.
const char* NullWhenEmpty(const Engine::CString& text)
{
    return text.IsEmpty() ? nullptr : text.c_str();
}

} // namespace

CMoteParticleShape::CMoteParticleShape(CMoteFile* file, IMoteBitmapsFileLoader* loader)
    : mFile(file), mLoader(loader)
{
}

CMoteParticleShape::~CMoteParticleShape()
{
    // Frames go first, so that textures obtained from the external bitmaps are released before
    // those bitmaps are closed.
    DestroyFrames();
    if (mExternal && mLoader)
        mLoader->Close(mExternal);
}

bool CMoteParticleShape::Deserialize(Engine::CArchive& archive, int version)
{
    int frameCount = 0;
    if (version < kVersionFrameCountFirst)
        archive >> frameCount;
    archive >> mName >> mId;
    unsigned flags = 0;
    if (version >= kVersionFrameCountFirst)
    {
        archive >> flags;
        if (flags & kFlagExternalBitmap)
            archive >> mExternalPath;
        else
            archive >> frameCount;
    }
    // The name has been read by now, which CreateFrames needs to ask for the count. If there is no
    // loader or it opens nothing, the frame list stays as it was and reading goes on.
    if (flags & kFlagExternalBitmap)
    {
        CreateFrames();
    }
    else
    {
        if (frameCount < 0 || !archive.CheckCount(frameCount, kLeastFrameBytes))
        {
            archive.SetFailed();
            return false;
        }
        mFrames.clear();
        mFrames.reserve(static_cast<size_t>(frameCount));
        for (int i = 0; i < frameCount && !archive.IsFailed(); ++i)
        {
            // The frame is built in place with its back pointer, then filled from the archive.
            mFrames.emplace_back(this);
            mFrames.back().Deserialize(archive, version);
        }
    }
    unsigned char reverse = 0;
    unsigned char pingPong = 0;
    unsigned char randomStart = 0;
    archive >> mLoopCount >> mFrameRate >> reverse >> pingPong;
    // Older files lack this byte, and the flag then becomes false.
    if (version >= kVersionRandomStart)
        archive >> randomStart;
    mReverse = reverse != 0;
    mPingPong = pingPong != 0;
    mRandomStartFrame = randomStart != 0;
    return !archive.IsFailed();
}

void CMoteParticleShape::Serialize(Engine::CArchive& archive, int version) const
{
    const bool external = !mExternalPath.IsEmpty();
    if (version < kVersionFrameCountFirst)
        archive << GetFrameCount();
    archive << mName << mId;
    if (version >= kVersionFrameCountFirst)
    {
        archive << (external ? kFlagExternalBitmap : 0u);
        if (external)
            archive << mExternalPath;
        else
            archive << GetFrameCount();
    }
    // The older layout has no external flag, so its frame records must follow the count written at
    // the front, whatever the source of the frames.
    if (!external || version < kVersionFrameCountFirst)
        for (const CMoteParticleShapeFrame& frame : mFrames)
            frame.Serialize(archive);
    archive << mLoopCount << mFrameRate << static_cast<unsigned char>(mReverse)
            << static_cast<unsigned char>(mPingPong);
    if (version >= kVersionRandomStart)
        archive << static_cast<unsigned char>(mRandomStartFrame);
}

void CMoteParticleShape::CreateFrames()
{
    if (!mLoader)
        return;
    // The bitmaps are opened once and reused by later calls until the destructor closes them.
    if (!mExternal)
        mExternal = mLoader->Open(NullWhenEmpty(mExternalPath), NullWhenEmpty(mName));
    if (!mExternal)
        return;
    SetFrameCount(mExternal->GetFrameCount(NullWhenEmpty(mName)));
}

void CMoteParticleShape::SetFrameCount(int count)
{
    if (count < 0)
        count = 0;
    // Frames are removed and added at the end only, so the remaining ones keep their index, image
    // and texture.
    while (GetFrameCount() > count)
        mFrames.pop_back();
    while (GetFrameCount() < count)
        mFrames.emplace_back(this);
}

void CMoteParticleShape::DestroyTextures()
{
    for (CMoteParticleShapeFrame& frame : mFrames)
        frame.DestroyTexture();
}

void CMoteParticleShape::InvalidateTextures()
{
    for (CMoteParticleShapeFrame& frame : mFrames)
        frame.InvalidateTexture();
}

void CMoteParticleShape::GetMemoryUsage(unsigned& first, unsigned& second) const
{
    for (const CMoteParticleShapeFrame& frame : mFrames)
        frame.GetMemoryUsage(first, second);
}

void CMoteParticleShape::DestroyFrames()
{
    mFrames.clear();
}

// Counts frame steps from the clamped start, splits them into passes and a position within the
// pass, then applies the direction.
int CMoteParticleShape::ComputeFrameNumber(float age, int start) const
{
    const unsigned n = static_cast<unsigned>(mFrames.size());
    // Besides being quick, this keeps the ping-pong period n - 1 from being zero.
    if (n <= 1)
        return 0;
    const unsigned first = start < 0                           ? 0u
                           : static_cast<unsigned>(start) >= n ? n - 1
                                                               : static_cast<unsigned>(start);
    if (mFrameRate == 0.0f)
        return static_cast<int>(first);
    // A ping-pong pass leaves out its turning frame, which opens the next pass. With four frames
    // the period is 3 and the order is 0 1 2 3 2 1 0; step 4 from frame 0 gives q = 1, r = 1 and
    // so frame 2.
    const unsigned period = mPingPong ? n - 1 : n;
    const float steps = mFrameRate * age;
    const unsigned k = steps > 0.0f ? static_cast<unsigned>(steps) : 0u;
    const unsigned q = (first + k) / period;
    unsigned r = (first + k) - q * period;
    // There and back make one ping-pong loop. The start frame counts as steps already taken, so a
    // later start ends the loops sooner.
    const unsigned loops = mPingPong ? q / 2 : q;
    if (mLoopCount != 0 && loops >= static_cast<unsigned>(mLoopCount))
        return 0;
    if (mPingPong && (q & 1u))
        r = n - 1 - r;
    return static_cast<int>(mReverse ? n - 1 - r : r);
}

} // namespace MoteParticles
