#pragma once

#include "particles/MoteParticles/IMoteParticleEmitter.h"

namespace MoteParticles
{

/// An emitter as a file describes it, able to stand where a live emitter is expected; it answers
/// the questions about what it is and ignores the ones about running.
class IMoteParticleEmitterPrototype : public IMoteParticleEmitter
{
public:
    /// A new live emitter made from this prototype; the caller owns it.
    virtual IMoteParticleEmitter* CloneEmitter() = 0;
};

} // namespace MoteParticles
