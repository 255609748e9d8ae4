#pragma once

#include "particles/MoteParticles/CMoteParticleMesh.h"

#include <vector>

namespace MoteParticles
{

struct SMoteMeshScene;

/// The particle meshes of one effect file, looked up by id, over the file's mesh scene.
class CMoteParticleMeshes
{
public:
    /// One mesh per particle-mesh record, each bound to its scene object.
    void Build(const SMoteMeshScene& scene);
    void CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device);
    /// The first mesh with that id, or null.
    CMoteParticleMesh* FindMesh(unsigned id);
    int GetMeshCount() const { return static_cast<int>(mMeshes.size()); }

private:
    std::vector<CMoteParticleMesh> mMeshes;
};

} // namespace MoteParticles
