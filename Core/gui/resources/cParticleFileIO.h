#pragma once

#include "particles/MoteParticles/IMoteFileIO.h"

namespace Tovk
{

/// The particle library's reader over a block of memory the caller keeps alive. The position never
/// leaves 0..size, so no read or write reaches outside the block.
class cParticleFileIO : public MoteParticles::IMoteFileIO
{
public:
    /// Seek origins, as the library passes them.
    static constexpr int kSeekSet = 0;
    static constexpr int kSeekCurrent = 1;
    static constexpr int kSeekEnd = 2;

    cParticleFileIO(void* data, long size)
        : mData(static_cast<unsigned char*>(data)), mSize(size < 0 ? 0 : size)
    {
    }

    long Read(void* buffer, long size) override;
    long Write(const void* buffer, long size) override;
    /// Always 0; an unknown origin leaves the position.
    long Seek(long offset, int origin) override;
    long Tell() override { return mPosition; }

private:
    long available(long wanted) const;

    unsigned char* mData;
    long mSize;         ///< Bytes in the block.
    long mPosition = 0; ///< 0..mSize.
};

} // namespace Tovk
