#include "particles/Engine/CInFile.h"

#include <algorithm>

namespace Engine
{

CInFile::CInFile(CAbstractFile& file, long start, long length)
    : m_File(file), m_nStart(start), m_nLength(length < 0 ? file.GetSize() - start : length),
      m_nPosition(start)
{
    m_File.Seek(start, SEEK_ORIGIN_START);
}

long CInFile::BytesLeft() const
{
    return std::max(0L, m_nStart + m_nLength - m_nPosition);
}

long CInFile::Read(void* buffer, long size)
{
    const long done = m_File.Read(buffer, std::min(size, BytesLeft()));
    if (done > 0)
        m_nPosition += done;
    return std::max(0L, done);
}

long CInFile::Write(const void* buffer, long size)
{
    const long done = m_File.Write(buffer, std::min(size, BytesLeft()));
    if (done > 0)
        m_nPosition += done;
    return std::max(0L, done);
}

long CInFile::Seek(long offset, int origin)
{
    long target = m_nPosition;
    if (origin == SEEK_ORIGIN_START)
        target = m_nStart + offset;
    else if (origin == SEEK_ORIGIN_CURRENT)
        target = m_nPosition + offset;
    else if (origin == SEEK_ORIGIN_END)
        target = m_nStart + m_nLength;
    m_nPosition = std::clamp(target, m_nStart, m_nStart + m_nLength);
    return m_File.Seek(m_nPosition, SEEK_ORIGIN_START) - m_nStart;
}

long CInFile::Tell()
{
    return m_File.Tell() - m_nStart;
}

} // namespace Engine
