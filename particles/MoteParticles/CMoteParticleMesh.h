#pragma once

namespace MoteParticles
{

/// A mesh that layers may give their particles: an object of the file's mesh scene at a scale.
class CMoteParticleMesh
{
public:
    unsigned m_nId = 0;
    unsigned m_nObjectId = 0;
    float m_fScale[3] = {1.0f, 1.0f, 1.0f};
};

} // namespace MoteParticles
