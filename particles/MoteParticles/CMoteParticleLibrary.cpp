#include "particles/MoteParticles/CMoteParticleLibrary.h"

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CFile.h"
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteFileIO.h"

namespace MoteParticles
{

namespace
{
// Plain counter: the library and everything it makes live on the thread that owns the device.
int g_nLiveLibraries = 0;
} // namespace

CMoteParticleLibrary::CMoteParticleLibrary(unsigned flags) : m_nFlags(flags)
{
    ++g_nLiveLibraries;
}

CMoteParticleLibrary::~CMoteParticleLibrary()
{
    --g_nLiveLibraries;
}

int CMoteParticleLibrary::GetLiveLibraries()
{
    return g_nLiveLibraries;
}

CMoteFile* CMoteParticleLibrary::LoadFrom(Engine::CAbstractFile& source)
{
    CMoteFile* file = new CMoteFile(this);
    Engine::CArchive ar(source);
    const long size = source.GetSize();
    // A short read fails the archive: without that a truncated file would read zeros, stop at the
    // end, and pass the end check below.
    const bool read = file->Deserialize(ar) && !ar.IsFailed();
    if (!read || source.Tell() != size)
    {
        delete file;
        return nullptr;
    }
    return file;
}

CMoteFile* CMoteParticleLibrary::LoadMoteFile(const char* path)
{
    Engine::CFile file;
    if (!file.Open(path))
        return nullptr;
    return LoadFrom(file);
}

CMoteFile* CMoteParticleLibrary::LoadMoteFile(IMoteFileIO* io)
{
    if (!io)
        return nullptr;
    CMoteFileIO source(*io);
    return LoadFrom(source);
}

} // namespace MoteParticles

MoteParticles::CMoteParticleLibrary* CreateParticleLibrary(unsigned, unsigned flags)
{
    return new MoteParticles::CMoteParticleLibrary(flags);
}

void DestroyParticleLibrary(MoteParticles::CMoteParticleLibrary* library)
{
    delete library;
}
