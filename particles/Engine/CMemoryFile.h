#pragma once
// A file in memory: either an owned, growing buffer or a view of outside bytes.

#include "particles/Engine/CAbstractFile.h"

namespace Engine
{

class CMemoryFile : public CAbstractFile
{
public:
    CMemoryFile() = default;
    /// An owned buffer with room for at least `capacity` bytes; the file is empty.
    explicit CMemoryFile(long capacity);
    /// An owned copy of the next `size` bytes of `file` (fewer when the file ends first).
    CMemoryFile(CAbstractFile* file, long size);
    /// A view of outside bytes, which stay the caller's; such a file cannot be written.
    CMemoryFile(void* data, long size);
    ~CMemoryFile() override { Free(); }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    long Read(void* buffer, long size) override;
    long Write(const void* buffer, long size) override;
    /// The new position, never below 0.
    long Seek(long offset, int origin) override;
    long Tell() override { return m_nPosition; }
    long GetSize() override { return m_nSize; }

    void Compact();
    void Free();

    const unsigned char* GetData() const { return m_pData; }
    bool OwnsData() const { return m_bOwner; }

private:
    static long RoundedCapacity(long size);

    unsigned char* m_pData = nullptr;
    long m_nSize = 0;
    long m_nCapacity = 0;
    long m_nPosition = 0;
    bool m_bOwner = true;
};

} // namespace Engine
