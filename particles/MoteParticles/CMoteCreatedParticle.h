#pragma once

namespace MoteParticles
{

/// A particle at birth, as the creation callback sees it; the particle takes back what it changes.
struct CMoteCreatedParticle
{
    float x, y, z;
    float dx, dy, dz;
    float angle;
    float emitterX, emitterY, emitterZ;
};

using MoteParticleCreationCallback = void (*)(CMoteCreatedParticle* particle, void* data);

} // namespace MoteParticles
