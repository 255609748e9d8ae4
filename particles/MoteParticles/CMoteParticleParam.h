#pragma once
// A keyed parameter: a short list of (time, value) keys, interpolated linearly or smoothly.

#include "particles/Engine/CArchive.h"

namespace MoteParticles
{

/// From this file version on, every key carries five more values (read and dropped).
constexpr int kVersionKeyExtras = 0x16000;

class CMoteParticleParam
{
public:
    struct SKey
    {
        float time;
        float value;
    };

    static constexpr int kInlineKeys = 3; ///< Lists this short need no allocation.

    CMoteParticleParam() = default;
    CMoteParticleParam(const CMoteParticleParam& other) { CopyKeysFrom(&other); }
    CMoteParticleParam& operator=(const CMoteParticleParam& other);
    ~CMoteParticleParam() { DeleteKeyList(); }

    /// False when the data ran out; the archive is failed then.
    bool Deserialize(Engine::CArchive& ar, int version);
    void Serialize(Engine::CArchive& ar, int version) const;

    /// The value at time t; a list without keys gives 0.
    float GetValue(float t) const
    {
        if (m_nKeys == 1)
            return m_pKeys[0].value;
        return GetValueInternal(t);
    }
    float GetValueInternal(float t) const;

    void CreateKeyList(int count);
    void DeleteKeyList();
    void CopyKeysFrom(const CMoteParticleParam* other);
    void CreateOneKey(float value);
    void ScaleKeys(float factor);

    int GetKeyCount() const { return m_nKeys; }
    const SKey& GetKey(int index) const { return m_pKeys[index]; }
    SKey& GetKey(int index) { return m_pKeys[index]; }
    bool IsSmooth() const { return m_bSmooth; }
    void SetSmooth(bool smooth) { m_bSmooth = smooth; }

private:
    int m_nKeys = 0;
    SKey* m_pKeys = m_InlineKeys;
    SKey m_InlineKeys[kInlineKeys] = {};
    bool m_bSmooth = false;
};

} // namespace MoteParticles
