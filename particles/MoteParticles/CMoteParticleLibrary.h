#pragma once
// The particle library: loads effect files and holds what all of their emitters share.

#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteQuadBatch.h"
#include "particles/MoteParticles/IMoteFileIO.h"
#include "particles/MoteParticles/IMoteParticleLibrary.h"
#include "particles/MoteParticles/MoteGraphics.h"

namespace Engine
{
class CAbstractFile;
}

namespace MoteParticles
{

class IMoteBitmapsFileLoader;

class CMoteParticleLibrary : public IMoteParticleLibrary
{
public:
    enum EFlags : unsigned
    {
        FLAG_UNDECODED_BITMAPS = 1u << 0,  ///< Embedded bitmaps go to the device as file bytes.
        FLAG_VERTICES_WITHOUT_W = 1u << 1, ///< 24-byte vertices instead of 28-byte ones.
        FLAG_KEEP_UNUSED_SHAPES = 1u << 2, ///< Shapes no layer uses keep their frames.
    };
    static constexpr int kMaxQuads = 512;
    static constexpr unsigned kVertexSize = 28;         ///< x, y, z, w, colour, u, v.
    static constexpr unsigned kVertexSizeWithoutW = 24; ///< x, y, z, colour, u, v.
    static constexpr int kVerticesPerQuad = 4;

    explicit CMoteParticleLibrary(unsigned flags);
    ~CMoteParticleLibrary() override;
    CMoteParticleLibrary(const CMoteParticleLibrary&) = delete;
    CMoteParticleLibrary& operator=(const CMoteParticleLibrary&) = delete;

    /// A file read through the library's file manager, or null.
    CMoteFile* LoadMoteFile(const char* path) override;
    /// A file read from the host's byte source, or null. The caller owns the file.
    CMoteFile* LoadMoteFile(IMoteFileIO* io) override;

    /// Keeps both (neither is owned) and makes the shared vertex buffer and its staging copy;
    /// false when the device refuses the buffer.
    bool Init(MoteGraphics::IDevice* device, IMoteBitmapsFileLoader* loader) override;
    /// Frees the staging vertices and releases the vertex buffer; call before the device goes.
    void Done() override;

    int GetMaxRenderParticleQuads() const override { return kMaxQuads; }
    MoteGraphics::IDevice* GetGraphicsDevice() const { return m_pDevice; }
    IMoteBitmapsFileLoader* GetBitmapsFileLoader() const { return m_pLoader; }
    MoteGraphics::IVertexBuffer2* GetVertexBuffer() const { return m_Batch.GetVertexBuffer(); }
    int GetVertexBufferMaxQuads() const { return m_Batch.GetVertexBuffer() ? kMaxQuads : 0; }
    unsigned GetVertexSize() const;
    unsigned char* GetStagingVertices() { return m_Batch.GetStaging(); }
    /// The next free vertex of the shared buffer; layer drawing moves it on.
    int& GetVertexCursor() { return m_Batch.mVertexCursor; }
    /// The shared buffer every emitter of this library draws through.
    CMoteQuadBatch* GetQuadBatch() { return &m_Batch; }
    /// A device bitmap from an embedded image file: 0 on success, -1 when the image does not decode,
    /// or the device's own negative result.
    int CreateBitmap(MoteGraphics::CBitmap** out, unsigned char* data, int size);
    unsigned GetFlags() const { return m_nFlags; }
    /// Libraries alive in the process; they share the particle free list.
    static int GetLiveLibraries();

private:
    /// Reads a whole file; null unless the data ends exactly at the file's last field.
    CMoteFile* LoadFrom(Engine::CAbstractFile& source);

    unsigned m_nFlags;
    MoteGraphics::IDevice* m_pDevice = nullptr;
    IMoteBitmapsFileLoader* m_pLoader = nullptr;
    CMoteQuadBatch m_Batch;
};

} // namespace MoteParticles

/// The version argument is not examined; it names the interface the caller was built for.
MoteParticles::IMoteParticleLibrary* CreateParticleLibrary(unsigned version, unsigned flags);
/// Null is ignored.
void DestroyParticleLibrary(MoteParticles::IMoteParticleLibrary* library);
