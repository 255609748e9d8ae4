#include "particles/Engine/CCryptedString.h"

#include "particles/Engine/CCryptedInt.h"

#include <cstring>

namespace Engine
{

CCryptedString::CCryptedString(const char* text)
{
    Set(text);
}

unsigned char CCryptedString::MaskAt(size_t index) const
{
    const unsigned turn = static_cast<unsigned>(index % 32);
    const uint32_t turned = turn == 0 ? m_nKey : (m_nKey >> turn) | (m_nKey << (32 - turn));
    return static_cast<unsigned char>(turned ^ (turned >> 8));
}

void CCryptedString::Set(const char* text)
{
    m_nKey = CCryptedInt::NextKey();
    const size_t length = text ? std::strlen(text) : 0;
    m_Masked.resize(length);
    for (size_t i = 0; i < length; ++i)
        m_Masked[i] = static_cast<unsigned char>(text[i]) ^ MaskAt(i);
}

std::string CCryptedString::Get() const
{
    std::string text(m_Masked.size(), '\0');
    for (size_t i = 0; i < m_Masked.size(); ++i)
        text[i] = static_cast<char>(m_Masked[i] ^ MaskAt(i));
    return text;
}

} // namespace Engine
