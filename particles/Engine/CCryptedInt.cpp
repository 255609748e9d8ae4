#include "particles/Engine/CCryptedInt.h"

namespace Engine
{

namespace
{
// A counter walked by a fixed odd step and mixed: keys differ from one another without drawing on
// the effects' random generator, whose sequence the particles depend on.
constexpr uint32_t kKeyStep = 0x9E3779B9u;
uint32_t g_nKeyCounter = 0x6A09E667u;
} // namespace

uint32_t CCryptedInt::NextKey()
{
    g_nKeyCounter += kKeyStep;
    uint32_t key = g_nKeyCounter;
    key = (key ^ (key >> 16)) * 0x85EBCA6Bu;
    key = (key ^ (key >> 13)) * 0xC2B2AE35u;
    return key ^ (key >> 16);
}

CCryptedInt::CCryptedInt(int value)
{
    Set(value);
}

void CCryptedInt::Set(int value)
{
    m_nKey = NextKey();
    m_nMasked = static_cast<uint32_t>(value) ^ m_nKey;
}

int CCryptedInt::Get() const
{
    return static_cast<int>(m_nMasked ^ m_nKey);
}

} // namespace Engine
