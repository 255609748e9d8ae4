#pragma once

namespace MoteParticles
{

class IMoteParticleEmitter;

/// The emitters a caller wants drawn together; all made from one file emitter.
class IMoteRenderEmitterList
{
public:
    virtual int GetCount() = 0;
    virtual IMoteParticleEmitter* GetEmitter(int index) = 0;

protected:
    ~IMoteRenderEmitterList() = default;
};

} // namespace MoteParticles
