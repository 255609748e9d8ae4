#include "r3d-bgfx/mote/MoteResource.h"

#include "particles/MoteParticles/IMoteFile.h"
#include "particles/MoteParticles/IMoteParticleLibrary.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/mote/ExtMote.h"

#include <algorithm>
#include <cstring>

namespace r3dMote
{

long cParticleFileIO::Read(void* buffer, long n)
{
    const long count = std::max(0L, std::min(n, mSize - mPosition));
    if (count > 0)
        std::memcpy(buffer, mData + mPosition, size_t(count));
    mPosition += count;
    return count;
}

long cParticleFileIO::Write(const void* buffer, long n)
{
    const long count = std::max(0L, std::min(n, mSize - mPosition));
    if (count > 0)
        std::memcpy(mData + mPosition, buffer, size_t(count));
    mPosition += count;
    return count;
}

long cParticleFileIO::Seek(long offset, int origin)
{
    switch (origin)
    {
    case 0:
        mPosition = std::min(offset, mSize);
        break;
    case 1:
        mPosition = std::min(mPosition + offset, mSize);
        break;
    case 2:
        mPosition = offset > 0 ? mSize - offset : mSize;
        break;
    default:
        break;
    }
    // A negative target would let the next read start before the bytes.
    mPosition = std::max(0L, mPosition);
    return 0;
}

r3dBgfx::Resource* MoteResource::factoryFunc(const std::string& name, int flags)
{
    return new MoteResource(name, flags);
}

MoteResource::MoteResource(const std::string& name, int flags)
    : r3dBgfx::Resource(r3dBgfx::ResourceTypes::ParticleEffect, name, flags)
{
    initDefault();
}

MoteResource::~MoteResource()
{
    release();
}

void MoteResource::initDefault()
{
    mFile = nullptr;
}

void MoteResource::release()
{
    if (!mFile)
        return;
    mFile->DestroyTextures();
    delete mFile;
    mFile = nullptr;
}

bool MoteResource::load(const char* data, int size)
{
    if (!r3dBgfx::Resource::load(data, size))
        return false;
    MoteParticles::IMoteParticleLibrary* library = ExtMote::mParticleLibrary;
    if (!library)
        return true;
    // The library only reads; the reader's write side is never used on these bytes.
    cParticleFileIO io(const_cast<char*>(data), size);
    mFile = library->LoadMoteFile(&io);
    // The library reads the file through a checked archive and refuses it whole when a read runs
    // past the end or bytes are left over; the resource stays loaded, so that it is not asked for again.
    if (!mFile)
        raiseError("Invalid particle effect file (cut short or damaged)");
    else
        mFile->CreateTextures();
    return true;
}

void MoteResource::reset(bool lost)
{
    if (!mFile)
        return;
    if (lost)
        mFile->DestroyTextures();
    else
        mFile->CreateTextures();
}

void MoteResource::raiseError(const std::string& message, int line)
{
    release();
    initDefault();
    if (line < 0)
        r3dBgfx::Modules::log().write(r3dBgfx::LogLevel::Error, "Mote resource '%s': %s", getName().c_str(),
                                      message.c_str());
    else
        r3dBgfx::Modules::log().write(r3dBgfx::LogLevel::Error, "Mote resource '%s' in line %i: %s",
                                      getName().c_str(), line, message.c_str());
}

} // namespace r3dMote
