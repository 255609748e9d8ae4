#include "particles/Engine/CMemoryFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Engine
{

namespace
{
constexpr long kSmallestBlock = 16; ///< Least capacity of a buffer sized ahead.
constexpr long kFirstGrowth = 128;  ///< Capacity of the first write into an empty file.
} // namespace

long CMemoryFile::RoundedCapacity(long size)
{
    long capacity = kSmallestBlock;
    while (capacity < size)
        capacity *= 2;
    return capacity;
}

CMemoryFile::CMemoryFile(long capacity) : m_nCapacity(RoundedCapacity(capacity))
{
    m_pData = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(m_nCapacity)));
}

CMemoryFile::CMemoryFile(CAbstractFile* file, long size) : CMemoryFile(size)
{
    if (file && size > 0)
        m_nSize = std::max(0L, file->Read(m_pData, size));
}

CMemoryFile::CMemoryFile(void* data, long size)
    : m_pData(static_cast<unsigned char*>(data)), m_nSize(std::max(0L, size)), m_bOwner(false)
{
}

long CMemoryFile::Read(void* buffer, long size)
{
    const long count = std::min(size, m_nSize - m_nPosition);
    if (count <= 0)
        return 0;
    std::memcpy(buffer, m_pData + m_nPosition, static_cast<size_t>(count));
    m_nPosition += count;
    return count;
}

long CMemoryFile::Write(const void* buffer, long size)
{
    if (!m_bOwner || size <= 0)
        return 0;
    const long end = m_nPosition + size;
    if (end >= m_nCapacity)
    {
        long capacity = m_nCapacity == 0 ? kFirstGrowth : m_nCapacity;
        while (capacity <= end)
            capacity *= 2;
        unsigned char* grown =
            static_cast<unsigned char*>(std::realloc(m_pData, static_cast<size_t>(capacity)));
        if (!grown)
            return 0;
        m_pData = grown;
        m_nCapacity = capacity;
    }
    // A write after a seek past the end leaves no stale heap bytes in the gap.
    if (m_nPosition > m_nSize)
        std::memset(m_pData + m_nSize, 0, static_cast<size_t>(m_nPosition - m_nSize));
    std::memcpy(m_pData + m_nPosition, buffer, static_cast<size_t>(size));
    m_nPosition = end;
    m_nSize = std::max(m_nSize, m_nPosition);
    return size;
}

long CMemoryFile::Seek(long offset, int origin)
{
    if (origin == SEEK_ORIGIN_START)
        m_nPosition = offset;
    else if (origin == SEEK_ORIGIN_CURRENT)
        m_nPosition += offset;
    else if (origin == SEEK_ORIGIN_END)
        m_nPosition = m_nSize;
    // Reads copy from data + position, so a position before the start must not exist.
    m_nPosition = std::max(0L, m_nPosition);
    return m_nPosition;
}

void CMemoryFile::Compact()
{
    if (!m_bOwner || m_nSize == m_nCapacity || m_nSize == 0)
        return;
    unsigned char* fitted = static_cast<unsigned char*>(std::realloc(m_pData, static_cast<size_t>(m_nSize)));
    if (!fitted)
        return;
    m_pData = fitted;
    m_nCapacity = m_nSize;
}

void CMemoryFile::Free()
{
    if (m_bOwner)
        std::free(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nCapacity = 0;
    m_nPosition = 0;
    m_bOwner = true;
}

} // namespace Engine
