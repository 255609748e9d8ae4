/*
 * Reads, writes and samples a colour gradient. Sampling blends between the two keys around t,
 * after wrapping t when the gradient repeats; the search assumes keys in ascending time order,
 * which neither reading nor SetKeys enforces.
 */
#include "particles/MoteParticles/CMoteParticleColorParam.h"

#include <cmath>

namespace MoteParticles
{

namespace
{
constexpr long kColorKeyBytes = 5 * 4;
}

bool CMoteParticleColorParam::Deserialize(Engine::CArchive& ar, int)
{
    m_Keys.clear();
    int count = 0;
    ar >> count;
    // The count is tested before the resize, so a rejected one never becomes an allocation.
    if (!ar.CheckCount(count, kColorKeyBytes))
        return false;
    m_Keys.resize(static_cast<size_t>(count));
    for (SKey& key : m_Keys)
        ar >> key.time >> key.r >> key.g >> key.b >> key.a;
    int random = 0;
    ar >> m_nRepeat >> random;
    m_bRandomColor = random != 0;
    // A failure midway drops the half-read keys, and GetValue then yields opaque white.
    if (ar.IsFailed())
        m_Keys.clear();
    return !ar.IsFailed();
}

void CMoteParticleColorParam::Serialize(Engine::CArchive& ar, int) const
{
    ar << static_cast<int>(m_Keys.size());
    for (const SKey& key : m_Keys)
        ar << key.time << key.r << key.g << key.b << key.a;
    ar << m_nRepeat << static_cast<int>(m_bRandomColor ? 1 : 0);
}

void CMoteParticleColorParam::GetValue(float t, float& r, float& g, float& b, float& a) const
{
    const auto take = [&](const SKey& key) { r = key.r, g = key.g, b = key.b, a = key.a; };
    if (m_Keys.empty())
    {
        r = g = b = a = 1.0f;
        return;
    }
    const SKey& first = m_Keys.front();
    const SKey& last = m_Keys.back();
    if (m_Keys.size() == 1 || t <= first.time)
        return take(first);
    if (m_nRepeat > 1)
    {
        const float span = last.time - first.time;
        if (span <= 0.0f)
            return take(first);
        // Keys from 0 to 1 with a repeat of 2: t = 0.75 gives fmod(1.5, 1) = 0.5, the middle of
        // the second run.
        t = first.time + std::fmod(static_cast<float>(m_nRepeat) * t, span);
    }
    else if (t >= last.time)
    {
        return take(last);
    }
    size_t next = 1;
    while (next + 1 < m_Keys.size() && m_Keys[next].time < t)
        ++next;
    const SKey& lo = m_Keys[next - 1];
    const SKey& hi = m_Keys[next];
    // Two keys at the same time give s = 0, the earlier key's colour, instead of a division by
    // zero.
    const float s = hi.time > lo.time ? (t - lo.time) / (hi.time - lo.time) : 0.0f;
    r = lo.r + (hi.r - lo.r) * s;
    g = lo.g + (hi.g - lo.g) * s;
    b = lo.b + (hi.b - lo.b) * s;
    a = lo.a + (hi.a - lo.a) * s;
}

} // namespace MoteParticles
