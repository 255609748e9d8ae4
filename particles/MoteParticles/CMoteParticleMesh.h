#pragma once

#include "particles/Engine/CArchive.h"
#include "particles/MoteParticles/CMoteAse.h"

namespace MoteParticles
{

namespace MoteGraphics
{
class IDevice;
} // namespace MoteGraphics

/// A mesh that layers may give their particles: a geometric object of the file's mesh scene at a
/// scale. The vertex buffer made of its faces belongs to the object's mesh.
class CMoteParticleMesh
{
public:
    static constexpr int kVertexSize = 24; ///< x, y, z, colour, u, v.

    /// The id, the object (looked up in `scene`) and the scale.
    bool Deserialize(Engine::CArchive& ar, CMoteAse& scene);
    void Serialize(Engine::CArchive& ar) const;

    /// Three white vertices per face, texture coordinates from the first mapping channel; nothing
    /// without an object or when its mesh has its buffer already.
    void CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device);

    unsigned m_nId = 0;
    unsigned m_nObjectId = 0;
    float m_fScale[3] = {1.0f, 1.0f, 1.0f};
    CMoteAse::CGeomObject* m_pObject = nullptr; ///< Null when no geometric object has the id.
};

} // namespace MoteParticles
