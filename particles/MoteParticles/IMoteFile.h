#pragma once

namespace MoteParticles
{

class IMoteParticleEmitter;
class IMoteParticleEmitterPrototype;
class IMoteRenderEmitterList;

/// A loaded effect file as its host sees it.
class IMoteFile
{
public:
    virtual void CreateTextures() = 0;
    virtual void DestroyTextures() = 0;
    /// A live emitter of the named file emitter, or null; the caller owns it.
    virtual IMoteParticleEmitter* CreateEmitter(const char* name) = 0;
    virtual int GetFileEmitters() const = 0;
    virtual IMoteParticleEmitterPrototype* FindEmitter(const char* name) = 0;
    virtual IMoteParticleEmitterPrototype* GetFileEmitter(int index) = 0;
    virtual void InvalidateTextures() = 0;
    /// Draws emitters of one file emitter as one run per layer; the particles drawn.
    virtual int RenderEmitters(IMoteRenderEmitterList& list) = 0;
    virtual ~IMoteFile() = default;
    virtual void GetMemoryUsage(unsigned& first, unsigned& second) const = 0;
    virtual void SetUserData(void* data) = 0;
    virtual void* GetUserData() const = 0;
};

} // namespace MoteParticles
