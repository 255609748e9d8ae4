#pragma once
// A colour gradient over a particle's life, optionally repeated or sampled once at random.

#include "particles/Engine/CArchive.h"

#include <vector>

namespace MoteParticles
{

class CMoteParticleColorParam
{
public:
    struct SKey
    {
        float time;
        float r, g, b, a;
    };

    bool Deserialize(Engine::CArchive& ar, int version);
    void Serialize(Engine::CArchive& ar, int version) const;

    /// The colour at relative age t; a gradient without keys is opaque white.
    void GetValue(float t, float& r, float& g, float& b, float& a) const;

    int GetKeyCount() const { return static_cast<int>(m_Keys.size()); }
    const SKey& GetKey(int index) const { return m_Keys[static_cast<size_t>(index)]; }
    void SetKeys(std::vector<SKey> keys) { m_Keys = std::move(keys); }
    int GetRepeat() const { return m_nRepeat; }
    void SetRepeat(int repeat) { m_nRepeat = repeat; }
    bool IsRandomColor() const { return m_bRandomColor; }
    void SetRandomColor(bool random) { m_bRandomColor = random; }

private:
    std::vector<SKey> m_Keys;
    int m_nRepeat = 1;           ///< Runs of the gradient over one life.
    bool m_bRandomColor = false; ///< One random point of the gradient per particle.
};

} // namespace MoteParticles
