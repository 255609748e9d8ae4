#include "particles/Engine/CRandom.h"

#include <ctime>

namespace Engine
{

namespace
{
constexpr uint32_t kSeedAddA = 0xFA2B30BDu;
constexpr uint32_t kSeedAddB = 0x14593BF1u;
constexpr uint32_t kSeedStep = 0x6768EB15u;
constexpr int kSeedRotation = 7;
constexpr uint32_t kMixAdd = 0xB4E50197u;
constexpr uint32_t kMixFactor = 371u;
constexpr uint32_t kFeedFactor = 317u;
constexpr uint32_t kFeedAdd = 0x0023BF9Cu;
constexpr int kLastWord = CRandom::kStateWords - 1;
constexpr double kDWordMax = 4294967295.0;
constexpr double kFullTurn = 6.283185307179586;
} // namespace

CRandom::CRandom()
{
    Seed();
}

CRandom::CRandom(unsigned seed)
{
    Seed(seed);
}

void CRandom::Seed()
{
    Seed(static_cast<unsigned>(std::clock()));
}

void CRandom::Seed(unsigned seed)
{
    uint32_t t = seed;
    for (uint32_t& word : m_State)
    {
        word = (t + kSeedAddA) ^ (t + kSeedAddB);
        t = ((t >> kSeedRotation) | (t << (32 - kSeedRotation))) + kSeedStep;
    }
}

void CRandom::AdvanceCursors()
{
    if (m_nSecond == kLastWord)
    {
        m_nSecond = 0;
        return;
    }
    m_nFirst = m_nFirst == kLastWord ? 0 : m_nFirst + 1;
    ++m_nSecond;
}

uint32_t CRandom::GenRandDWord()
{
    const uint32_t a = m_State[m_nFirst];
    const uint32_t b = m_State[m_nSecond];
    const uint32_t d = ((a + b) << 7) ^ (b >> 7);
    const uint32_t c = b + kMixFactor * d + kMixAdd;
    m_State[m_nFirst] = a ^ c;
    m_State[m_nSecond] = b + d + kFeedFactor * c * c + kFeedAdd;
    // Two cursors on one word would make the step feed itself, so they always move apart again.
    AdvanceCursors();
    while (m_nFirst == m_nSecond)
        AdvanceCursors();
    return c;
}

double CRandom::GenRandDouble()
{
    return GenRandDWord() / kDWordMax;
}

uint32_t CRandom::GetDWordRandMinMax(uint32_t a, uint32_t b)
{
    if (a == b)
        return a;
    return a + GenRandDWord() % (b - a + 1);
}

int CRandom::GetIntRandMinMax(int a, int b)
{
    if (a == b)
        return b;
    const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
    return static_cast<int>(static_cast<uint32_t>(a) + GenRandDWord() % span);
}

float CRandom::GetFloatRand01()
{
    return static_cast<float>(GenRandDouble());
}

float CRandom::GetFloatRand11()
{
    return static_cast<float>(2.0 * GenRandDouble() - 1.0);
}

float CRandom::GetFloatRandMod(float x)
{
    return static_cast<float>(GenRandDouble() * x);
}

float CRandom::GetFloatRandMinMax(float a, float b)
{
    if (a == b)
        return a;
    return static_cast<float>(a + GenRandDouble() * (static_cast<double>(b) - a));
}

float CRandom::GetFloatRandAngle()
{
    return static_cast<float>(GenRandDouble() * kFullTurn);
}

} // namespace Engine
