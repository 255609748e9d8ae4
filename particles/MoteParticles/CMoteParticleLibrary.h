#pragma once
// The particle library: loads effect files and holds what all of their emitters share.

#include "particles/MoteParticles/IMoteFileIO.h"

namespace Engine
{
class CAbstractFile;
}

namespace MoteParticles
{

class CMoteFile;

class CMoteParticleLibrary
{
public:
    enum EFlags : unsigned
    {
        FLAG_UNDECODED_BITMAPS = 1u << 0,  ///< Embedded bitmaps go to the device as file bytes.
        FLAG_VERTICES_WITHOUT_W = 1u << 1, ///< 24-byte vertices instead of 28-byte ones.
        FLAG_KEEP_UNUSED_SHAPES = 1u << 2, ///< Shapes no layer uses keep their frames.
    };
    static constexpr int kMaxQuads = 512;

    explicit CMoteParticleLibrary(unsigned flags);
    ~CMoteParticleLibrary();
    CMoteParticleLibrary(const CMoteParticleLibrary&) = delete;
    CMoteParticleLibrary& operator=(const CMoteParticleLibrary&) = delete;

    /// A file read through the library's file manager, or null.
    CMoteFile* LoadMoteFile(const char* path);
    /// A file read from the host's byte source, or null. The caller owns the file.
    CMoteFile* LoadMoteFile(IMoteFileIO* io);

    int GetMaxRenderParticleQuads() const { return kMaxQuads; }
    unsigned GetFlags() const { return m_nFlags; }
    /// Libraries alive in the process; they share the particle free list.
    static int GetLiveLibraries();

private:
    /// Reads a whole file; null unless the data ends exactly at the file's last field.
    CMoteFile* LoadFrom(Engine::CAbstractFile& source);

    unsigned m_nFlags;
};

} // namespace MoteParticles

/// The version argument is not examined; it names the interface the caller was built for.
MoteParticles::CMoteParticleLibrary* CreateParticleLibrary(unsigned version, unsigned flags);
/// Null is ignored.
void DestroyParticleLibrary(MoteParticles::CMoteParticleLibrary* library);
