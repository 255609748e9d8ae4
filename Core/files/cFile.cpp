#include "Core/files/cFile.h"

#include <cstdlib>
#include <cstring>

namespace Tovk
{

cFile::~cFile()
{
    std::free(mData);
}

void cFile::setData(void* bytes, unsigned size)
{
    std::free(mData);
    mData = static_cast<unsigned char*>(bytes);
    mSize = bytes ? size : 0;
}

bool cFile::copyData(const void* bytes, unsigned size)
{
    // malloc(0) may give null, which would read as "no data" although a file of size 0 is valid.
    void* copy = std::malloc(size ? size : 1);
    if (!copy)
    {
        setData(nullptr, 0);
        return false;
    }
    if (size)
        std::memcpy(copy, bytes, size);
    setData(copy, size);
    return true;
}

} // namespace Tovk
