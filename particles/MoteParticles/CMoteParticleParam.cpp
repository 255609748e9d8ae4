/*
 * Keeps a list of time/value keys and evaluates it at any time. Each way of filling the list goes
 * through CreateKeyList, which first frees the old keys and then picks the inline array or the
 * heap, so m_pKeys points at usable storage even when the list is empty. Readers rely on that and
 * on m_nKeys alone.
 */
#include "particles/MoteParticles/CMoteParticleParam.h"

#include <algorithm>

namespace MoteParticles
{

namespace
{
constexpr long kKeyBytes = 8;              ///< Time and value.
constexpr long kKeyExtraBytes = 4 + 4 * 4; ///< One int and four floats of the newer files.
} // namespace

CMoteParticleParam& CMoteParticleParam::operator=(const CMoteParticleParam& other)
{
    if (this != &other)
        CopyKeysFrom(&other);
    return *this;
}

void CMoteParticleParam::CreateKeyList(int count)
{
    DeleteKeyList();
    if (count <= 0)
        return;
    m_pKeys = count <= kInlineKeys ? m_InlineKeys : new SKey[static_cast<size_t>(count)];
    std::fill(m_pKeys, m_pKeys + count, SKey{0.0f, 0.0f});
    m_nKeys = count;
}

void CMoteParticleParam::DeleteKeyList()
{
    // The inline array is part of the object, so only a heap list may be deleted. Pointing back at
    // it afterwards makes a second call harmless.
    if (m_pKeys != m_InlineKeys)
        delete[] m_pKeys;
    m_pKeys = m_InlineKeys;
    m_nKeys = 0;
}

void CMoteParticleParam::CopyKeysFrom(const CMoteParticleParam* other)
{
    // CreateKeyList frees the current keys first, so copying from itself would lose them before
    // they were read.
    if (other == this)
        return;
    CreateKeyList(other->m_nKeys);
    std::copy(other->m_pKeys, other->m_pKeys + other->m_nKeys, m_pKeys);
    m_bSmooth = other->m_bSmooth;
}

void CMoteParticleParam::CreateOneKey(float value)
{
    CreateKeyList(1);
    m_pKeys[0] = {0.0f, value};
    m_bSmooth = false;
}

void CMoteParticleParam::ScaleKeys(float factor)
{
    for (int i = 0; i < m_nKeys; ++i)
        m_pKeys[i].value *= factor;
}

bool CMoteParticleParam::Deserialize(Engine::CArchive& ar, int version)
{
    DeleteKeyList();
    const bool extras = version >= kVersionKeyExtras;
    int count = 0;
    ar >> count;
    // The count is tested against the bytes each key takes in this version before it sizes an
    // allocation.
    if (!ar.CheckCount(count, kKeyBytes + (extras ? kKeyExtraBytes : 0)))
        return false;
    CreateKeyList(count);
    for (int i = 0; i < count; ++i)
    {
        ar >> m_pKeys[i].time >> m_pKeys[i].value;
        if (extras)
        {
            int dropped = 0;
            float droppedValues[4];
            ar >> dropped >> droppedValues[0] >> droppedValues[1] >> droppedValues[2] >> droppedValues[3];
        }
    }
    int smooth = 0;
    ar >> smooth;
    m_bSmooth = smooth != 0;
    // A constant written as two equal keys is one key, which GetValue answers without interpolating.
    if (m_nKeys == 2 && m_pKeys[0].value == m_pKeys[1].value)
        m_nKeys = 1;
    if (ar.IsFailed())
    {
        DeleteKeyList();
        return false;
    }
    return true;
}

void CMoteParticleParam::Serialize(Engine::CArchive& ar, int version) const
{
    ar << m_nKeys;
    for (int i = 0; i < m_nKeys; ++i)
    {
        ar << m_pKeys[i].time << m_pKeys[i].value;
        // Zeros fill the five extra values, so that Deserialize at the same version finds each key
        // where it expects it.
        if (version >= kVersionKeyExtras)
            ar << 0 << 0.0f << 0.0f << 0.0f << 0.0f;
    }
    ar << static_cast<int>(m_bSmooth ? 1 : 0);
}

float CMoteParticleParam::GetValueInternal(float t) const
{
    if (m_nKeys == 0)
        return 0.0f;
    if (m_nKeys == 1 || t <= m_pKeys[0].time)
        return m_pKeys[0].value;
    const SKey& last = m_pKeys[m_nKeys - 1];
    if (t >= last.time)
        return last.value;
    // No bound is needed, since t lies before the last key's time. The loop stops with a.time < t
    // <= b.time, so the division below never has a zero divisor, even when keys share a time.
    int next = 1;
    while (m_pKeys[next].time < t)
        ++next;
    const SKey& a = m_pKeys[next - 1];
    const SKey& b = m_pKeys[next];
    float s = (t - a.time) / (b.time - a.time);
    // Keys (0, 10) and (2, 20) at t = 0.5 give s = 0.25 and a linear 12.5; smoothing turns s into
    // 0.15625 and the result into 11.5625.
    if (m_bSmooth)
        s = s * s * (3.0f - 2.0f * s);
    return a.value + (b.value - a.value) * s;
}

} // namespace MoteParticles
