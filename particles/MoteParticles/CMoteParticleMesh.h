#pragma once

namespace MoteParticles
{

struct SMoteSceneObject;

namespace MoteGraphics
{
class IDevice;
class IVertexBuffer2;
} // namespace MoteGraphics

/// A mesh that layers may give their particles: an object of the file's mesh scene at a scale,
/// with the vertex buffer the device made of its faces.
class CMoteParticleMesh
{
public:
    static constexpr int kVertexSize = 24; ///< x, y, z, colour, u, v.

    CMoteParticleMesh() = default;
    ~CMoteParticleMesh();
    CMoteParticleMesh(CMoteParticleMesh&& other) noexcept;
    CMoteParticleMesh(const CMoteParticleMesh&) = delete;
    CMoteParticleMesh& operator=(const CMoteParticleMesh&) = delete;

    /// Three white vertices per face, texture coordinates from the first mapping channel.
    void CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device);

    unsigned m_nId = 0;
    unsigned m_nObjectId = 0;
    float m_fScale[3] = {1.0f, 1.0f, 1.0f};
    const SMoteSceneObject* m_pObject = nullptr; ///< Null when no object has the id.
    MoteGraphics::IVertexBuffer2* m_pVertexBuffer = nullptr;
};

} // namespace MoteParticles
