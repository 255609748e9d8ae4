/*
 * Measures a file by seeking to its end, then restores the position.
 */
#include "particles/Engine/CAbstractFile.h"

namespace Engine
{

long CAbstractFile::GetSize()
{
    const long position = Tell();
    Seek(0, SEEK_ORIGIN_END);
    const long size = Tell();
    Seek(position, SEEK_ORIGIN_START);
    return size;
}

} // namespace Engine
