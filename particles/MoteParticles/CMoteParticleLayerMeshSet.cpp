/*
 * Keeps a weighted list of meshes with its running total, and draws from it a mesh together with a
 * spin axis, start angle and scale.
 */
#include "particles/MoteParticles/CMoteParticleLayerMeshSet.h"

#include "particles/Engine/CRandom.h"

#include <cmath>

namespace MoteParticles
{

namespace
{

// Axes shorter than this would be normalised from mostly rounding.
constexpr float kLeastSquaredAxis = 0.1f;

} // namespace

void CMoteParticleLayerMeshSet::AddEntry(const SEntry& entry)
{
    mEntries.push_back(entry);
    mTotalWeight += entry.weight;
}

// Needs at least one entry, since the modulo divides by the count; ChooseMesh returns before this
// on an empty set.
const CMoteParticleLayerMeshSet::SEntry& CMoteParticleLayerMeshSet::ChooseEntry(Engine::CRandom& random) const
{
    const unsigned count = static_cast<unsigned>(mEntries.size());
    if (count == 1)
        return mEntries[0];
    if (mTotalWeight <= 0)
        return mEntries[random.GetDWordRand() % count];
    int w = static_cast<int>(random.GetDWordRand() % static_cast<unsigned>(mTotalWeight));
    // With weights 2, 0 and 3 the total is 5: a draw of 3 fails 3 < 2, becomes 1, fails 1 < 0 and
    // stops at the third entry.
    for (const SEntry& entry : mEntries)
    {
        if (w < entry.weight)
            return entry;
        w -= entry.weight;
    }
    return mEntries.back();
}

CMoteParticleMesh* CMoteParticleLayerMeshSet::ChooseMesh(Engine::CRandom& random, float axis[3], float& angle,
                                                         float& scale) const
{
    axis[0] = 0.0f;
    axis[1] = 0.0f;
    axis[2] = 1.0f;
    angle = 0.0f;
    scale = 1.0f;
    if (mEntries.empty())
        return nullptr;
    const SEntry& entry = ChooseEntry(random);
    scale = entry.scale;
    if (entry.randomAxis)
    {
        float v[3];
        float lengthSquared = 0.0f;
        // Short vectors are drawn again, so the division by the length below never meets zero.
        do
        {
            for (float& c : v)
                c = random.GetFloatRand11();
            lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        } while (lengthSquared < kLeastSquaredAxis);
        const float length = std::sqrt(lengthSquared);
        for (int i = 0; i < 3; ++i)
            axis[i] = v[i] / length;
        angle = random.GetFloatRandAngle();
    }
    return entry.mesh;
}

} // namespace MoteParticles
