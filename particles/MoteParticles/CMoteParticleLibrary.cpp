#include "particles/MoteParticles/CMoteParticleLibrary.h"

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CFile.h"
#include "particles/MoteParticles/CBitmapIO.h"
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
    Done();
    --g_nLiveLibraries;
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
    const bool withoutW = (m_nFlags & FLAG_VERTICES_WITHOUT_W) != 0;
    const unsigned vertices = kVerticesPerQuad * kMaxQuads;
    const unsigned format = withoutW ? MoteGraphics::kFormatXyzColorUv : MoteGraphics::kFormatXyzwColorUv;
    if (device->CreateVertexBuffer2(&m_pVertexBuffer, vertices, GetVertexSize(), format, 0) < 0 ||
        !m_pVertexBuffer)
    {
        m_pVertexBuffer = nullptr;
        return false;
    }
    m_StagingVertices.assign(static_cast<size_t>(vertices) * GetVertexSize(), 0);
    m_nVertexCursor = 0;
    return true;
}

void CMoteParticleLibrary::Done()
{
    m_StagingVertices.clear();
    m_StagingVertices.shrink_to_fit();
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release();
    m_pVertexBuffer = nullptr;
    m_nVertexCursor = 0;
}

int CMoteParticleLibrary::CreateBitmap(MoteGraphics::CBitmap** out, unsigned char* data, int size)
{
    constexpr unsigned kDecodedPixels = 0;
    constexpr unsigned kFileBytes = 1;
    constexpr unsigned char kOpaque = 255;
    *out = nullptr;
    if (!m_pDevice || !data || size <= 0)
        return -1;
    if (m_nFlags & FLAG_UNDECODED_BITMAPS)
    {
        const int result = m_pDevice->CreateBitmap(out, data, static_cast<unsigned>(size), 0, kFileBytes);
        return result < 0 ? result : 0;
    }
    CBitmapIO image;
    if (!image.Load(data, size, kOpaque))
        return -1;
    const unsigned width = static_cast<unsigned>(image.GetWidth());
    const unsigned height = static_cast<unsigned>(image.GetHeight());
    unsigned char* pixels = image.DetachPixels();
    const int result = m_pDevice->CreateBitmap(out, pixels, width, height, kDecodedPixels);
    if (result < 0)
    {
        // The device did not take the pixels, so they are still ours to free.
        delete[] pixels;
        return result;
    }
    return 0;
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
