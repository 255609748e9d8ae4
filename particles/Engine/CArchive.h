#pragma once
// Reads and writes the little-endian primitives of the library's files over an abstract file.
// Every byte read is outside input: a read that the data cannot satisfy fails the archive, and a
// failed archive reads only zeros, so loaders can read on and check IsFailed() once at the end.

#include "particles/Engine/CAbstractFile.h"
#include "particles/Engine/CStringBase.h"

#include <cstdint>

namespace Engine
{

class CArchive
{
public:
    static constexpr unsigned char kLongLength = 0xFF;         ///< A 16-bit length follows.
    static constexpr unsigned short kHugeLength = 0xFFFF;      ///< A 32-bit length follows (written).
    static constexpr unsigned short kFirstHugeLength = 0xFFFE; ///< Read: this or more means 32 bits.
    static constexpr int kLongestShortLength = 254;
    static constexpr int kLongestMediumLength = 0xFFFD;

    explicit CArchive(CAbstractFile& file);

    CArchive& operator<<(int value);
    CArchive& operator<<(unsigned int value);
    CArchive& operator<<(unsigned char value);
    CArchive& operator<<(unsigned short value);
    CArchive& operator<<(float value);
    CArchive& operator<<(const CString& text);

    CArchive& operator>>(int& value);
    CArchive& operator>>(unsigned int& value);
    CArchive& operator>>(unsigned char& value);
    CArchive& operator>>(unsigned short& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(CString& text);

    /// Reads exactly `size` bytes, or fails the archive and zeroes the buffer.
    bool SafeRead(void* buffer, long size);
    void SafeWrite(const void* buffer, long size);

    /// Checks that `count` records of at least `leastBytes` each can still follow; fails the archive
    /// otherwise, so that a hostile count never sizes an allocation.
    bool CheckCount(int count, long leastBytes);
    long GetRemaining();

    bool IsFailed() const { return m_bFailed; }
    void SetFailed() { m_bFailed = true; }
    CAbstractFile& GetFile() { return m_File; }

private:
    CAbstractFile& m_File;
    long m_nSize;
    bool m_bFailed = false;
};

} // namespace Engine
