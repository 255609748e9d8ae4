#pragma once

#include "Core/gui/resources/cGuiResource.h"

namespace MoteParticles
{
class IMoteFile;
class IMoteParticleEmitter;
} // namespace MoteParticles

namespace Tovk
{

/// A particle-effect file for the 2D particle widgets, loaded by the GUI manager's particle library.
class cParticle2DFile : public cGuiResource
{
public:
    explicit cParticle2DFile(const char* name) : cGuiResource(name, eGuiResourceType::Particle2DFile) {}
    ~cParticle2DFile() override;

    /// False, and the resource stays unloaded, when there is no particle library or the bytes are no
    /// effect file.
    bool load(void* data, unsigned size) override;
    /// Whether it was loaded.
    bool unload() override;
    /// Makes the textures again after the graphics device was lost.
    bool reuploadDeviceResources() override;

    /// A new emitter of the named prototype (the file's first with a null name); null without a file
    /// or such a prototype. The caller owns it.
    MoteParticles::IMoteParticleEmitter* createEmitter(const char* name);
    unsigned getFileEmitterCount() const;
    /// Null when i is out of range or there is no file.
    const char* getFileEmitterName(unsigned i) const;

    MoteParticles::IMoteFile* getFile() const { return mFile; }

private:
    MoteParticles::IMoteFile* mFile = nullptr; ///< Owned; null until a load succeeded.
};

} // namespace Tovk
