#pragma once

#include <vector>

namespace Engine
{
class CRandom;
}

namespace MoteParticles
{

class CMoteParticleMesh;

/// The weighted choice of meshes a layer gives its particles at birth.
class CMoteParticleLayerMeshSet
{
public:
    struct SEntry
    {
        CMoteParticleMesh* mesh = nullptr; ///< Null when no particle mesh has the entry's id.
        int weight = 0;
        float scale = 1.0f;
        bool randomAxis = false;
    };

    void AddEntry(const SEntry& entry);
    int GetEntryCount() const { return static_cast<int>(mEntries.size()); }
    int GetTotalWeight() const { return mTotalWeight; }

    /// The mesh of one particle (or null) with its spin axis, start angle and scale.
    CMoteParticleMesh* ChooseMesh(Engine::CRandom& random, float axis[3], float& angle, float& scale) const;

private:
    const SEntry& ChooseEntry(Engine::CRandom& random) const;

    std::vector<SEntry> mEntries;
    int mTotalWeight = 0;
};

} // namespace MoteParticles
