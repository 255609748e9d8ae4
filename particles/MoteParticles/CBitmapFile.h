#pragma once
// An image embedded in an effect file as the bitmap reader's byte source.

#include "particles/Engine/CMemoryFile.h"
#include "particles/MoteParticles/CBitmapIO.h"

namespace MoteParticles
{

/// The bitmap reader's view of bytes in memory, which stay the caller's; reads stop at their end.
class CBitmapFile : public CBitmapIO::CFile
{
public:
    CBitmapFile(unsigned char* data, long size) : mFile(data, size) {}

    long Read(void* buffer, long size) override { return mFile.Read(buffer, size); }
    /// The bytes are only read: writing them is refused.
    long Write(const void* buffer, long size) override { return mFile.Write(buffer, size); }
    long GetSize() override { return mFile.GetSize(); }
    long Seek(long offset, int origin) override { return mFile.Seek(offset, origin); }
    long Tell() override { return mFile.Tell(); }

private:
    Engine::CMemoryFile mFile;
};

} // namespace MoteParticles
