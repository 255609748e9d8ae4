#pragma once

namespace MoteParticles
{

class IMoteBitmapsFileLoader;
class IMoteFile;
class IMoteFileIO;

namespace MoteGraphics
{
class IDevice;
}

/// The particle library as its host sees it.
class IMoteParticleLibrary
{
public:
    /// A file read through the library's own file object, or null; the caller owns it.
    virtual IMoteFile* LoadMoteFile(const char* path) = 0;
    /// A file read from the host's byte source, or null; the caller owns it.
    virtual IMoteFile* LoadMoteFile(IMoteFileIO* io) = 0;
    virtual bool Init(MoteGraphics::IDevice* device, IMoteBitmapsFileLoader* loader) = 0;
    virtual void Done() = 0;
    virtual int GetMaxRenderParticleQuads() const = 0;
    virtual ~IMoteParticleLibrary() = default;
};

} // namespace MoteParticles
