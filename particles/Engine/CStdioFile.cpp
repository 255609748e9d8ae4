#include "particles/Engine/CStdioFile.h"

namespace Engine
{

long CStdioFile::Read(void* buffer, long size)
{
    if (size <= 0)
        return 0;
    return static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(size), m_pFile));
}

long CStdioFile::Write(const void* buffer, long size)
{
    if (size <= 0)
        return 0;
    return static_cast<long>(std::fwrite(buffer, 1, static_cast<size_t>(size), m_pFile));
}

long CStdioFile::Seek(long offset, int origin)
{
    const int whence = origin == SEEK_ORIGIN_CURRENT ? SEEK_CUR
                       : origin == SEEK_ORIGIN_END   ? SEEK_END
                                                     : SEEK_SET;
    return std::fseek(m_pFile, offset, whence);
}

long CStdioFile::Tell()
{
    return std::ftell(m_pFile);
}

long CStdioFile::GetSize()
{
    const long position = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_END);
    const long size = std::ftell(m_pFile);
    std::fseek(m_pFile, position, SEEK_SET);
    return size;
}

} // namespace Engine
