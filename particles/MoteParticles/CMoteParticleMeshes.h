#pragma once

#include "particles/Engine/CArchive.h"
#include "particles/MoteParticles/CMoteAse.h"
#include "particles/MoteParticles/CMoteParticleMesh.h"

#include <vector>

namespace MoteParticles
{

/// The meshes block of an effect file: the embedded mesh scene and the particle meshes that refer
/// to it, looked up by id.
class CMoteParticleMeshes
{
public:
    CMoteParticleMeshes() = default;
    CMoteParticleMeshes(const CMoteParticleMeshes&) = delete;
    CMoteParticleMeshes& operator=(const CMoteParticleMeshes&) = delete;

    bool Deserialize(Engine::CArchive& ar, int version);
    void Serialize(Engine::CArchive& ar, int version) const;
    void Clear();

    /// A particle mesh of `objectId` (looked up in the scene now) at a scale.
    CMoteParticleMesh& AddMesh(unsigned id, unsigned objectId, const float scale[3]);
    void CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device);
    /// The first mesh with that id, or null.
    CMoteParticleMesh* FindMesh(unsigned id);
    int GetMeshCount() const { return static_cast<int>(m_Meshes.size()); }

    CMoteAse& GetAse() { return m_Ase; }

private:
    CMoteAse m_Ase;
    std::vector<CMoteParticleMesh> m_Meshes; ///< Point into the scene's objects.
};

} // namespace MoteParticles
