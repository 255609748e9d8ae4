#pragma once
// The byte source through which the host hands effect files to the library.

namespace MoteParticles
{

class IMoteFileIO
{
public:
    /// Bytes actually read, at most `size`.
    virtual long Read(void* buffer, long size) = 0;
    virtual long Write(const void* buffer, long size) = 0;
    /// Origins: 0 start, 1 current, 2 end.
    virtual long Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    virtual ~IMoteFileIO() = default;
};

} // namespace MoteParticles
