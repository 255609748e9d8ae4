/*
 * Serves the particle library's file calls from a fixed memory block. Read and Write clip their
 * length through available and advance the shared position by what was really copied, while Seek
 * clamps the position to the block.
 */
#include "Core/gui/resources/cParticleFileIO.h"

#include <algorithm>
#include <cstring>

namespace Tovk
{

long cParticleFileIO::available(long wanted) const
{
    if (wanted <= 0)
        return 0;
    // Because the position never exceeds mSize, the remainder is never negative: at position 90 of
    // 100, a request for 20 gives 10.
    return std::min(wanted, mSize - mPosition);
}

long cParticleFileIO::Read(void* buffer, long size)
{
    const long count = available(size);
    if (count > 0)
        std::memcpy(buffer, mData + mPosition, size_t(count));
    mPosition += count;
    return count;
}

long cParticleFileIO::Write(const void* buffer, long size)
{
    // The block cannot grow, so bytes past its end are dropped and the shorter count is returned.
    const long count = available(size);
    if (count > 0)
        std::memcpy(mData + mPosition, buffer, size_t(count));
    mPosition += count;
    return count;
}

long cParticleFileIO::Seek(long offset, int origin)
{
    long position = mPosition;
    switch (origin)
    {
    case kSeekSet:
        position = offset;
        break;
    case kSeekCurrent:
        position = mPosition + offset;
        break;
    case kSeekEnd:
        position = offset > 0 ? mSize - offset : mSize;
        break;
    default:
        break;
    }
    // The clamp keeps the invariant that available depends on.
    mPosition = std::clamp(position, 0L, mSize);
    return 0;
}

} // namespace Tovk
