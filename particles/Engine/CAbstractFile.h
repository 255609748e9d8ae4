#pragma once
// The byte source and sink that the library's archive reads and writes.

namespace Engine
{

/// Seek origins of every file of the library.
enum ESeekOrigin
{
    SEEK_ORIGIN_START = 0,
    SEEK_ORIGIN_CURRENT = 1,
    SEEK_ORIGIN_END = 2,
};

class CAbstractFile
{
public:
    virtual ~CAbstractFile() = default;

    /// Bytes actually read, at most `size`.
    virtual long Read(void* buffer, long size) = 0;
    virtual long Write(const void* buffer, long size) = 0;
    virtual long Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    /// The end position, found by seeking there and back.
    virtual long GetSize();

    long Skip(long size) { return Seek(size, SEEK_ORIGIN_CURRENT); }
};

} // namespace Engine
