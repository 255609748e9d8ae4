#include "particles/MoteParticles/CMoteParticleLibrary.h"

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CFile.h"
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteFileIO.h"
#include "particles/MoteParticles/CMoteParticleLayer.h"
#include "particles/MoteParticles/CMoteParticleShapeFrame.h"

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
    Done();
    // The particle free list is shared by every library; the last one gone returns its blocks.
    if (--g_nLiveLibraries == 0)
        CMoteParticleLayer::FreeParticleRecords();
}

unsigned CMoteParticleLibrary::GetVertexSize() const
{
    return (m_nFlags & FLAG_VERTICES_WITHOUT_W) ? kVertexSizeWithoutW : kVertexSize;
}

bool CMoteParticleLibrary::Init(MoteGraphics::IDevice* device, IMoteBitmapsFileLoader* loader)
{
    Done();
    m_pDevice = device;
    m_pLoader = loader;
    if (!device)
        return false;
    if (!m_Batch.Init(device, m_nFlags))
    {
        // Without the buffer nothing can draw; no staging copy either, so layers skip drawing.
        m_Batch.Done();
        return false;
    }
    return true;
}

void CMoteParticleLibrary::Done()
{
    m_Batch.Done();
    m_Batch.mVertexCursor = 0;
}

int CMoteParticleLibrary::CreateBitmap(MoteGraphics::CBitmap** out, unsigned char* data, int size)
{
    *out = nullptr;
    if (!m_pDevice || !data || size <= 0)
        return -1;
    return CMoteParticleShapeFrame::CreateDeviceBitmap(*m_pDevice, m_nFlags, out, data, size);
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

MoteParticles::IMoteParticleLibrary* CreateParticleLibrary(unsigned, unsigned flags)
{
    return new MoteParticles::CMoteParticleLibrary(flags);
}

void DestroyParticleLibrary(MoteParticles::IMoteParticleLibrary* library)
{
    delete library;
}
