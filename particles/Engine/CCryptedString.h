#pragma once
// A text that is never held in memory as itself: its bytes are kept masked with a key of its own.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class CCryptedString
{
public:
    explicit CCryptedString(const char* text = "");
    CCryptedString& operator=(const char* text)
    {
        Set(text);
        return *this;
    }

    /// Null is the empty text.
    void Set(const char* text);
    std::string Get() const;
    int GetLength() const { return static_cast<int>(m_Masked.size()); }

private:
    /// The mask of byte `index`: the key turned by the byte's place, so that a repeated letter is not
    /// stored as a repeated byte.
    unsigned char MaskAt(size_t index) const;

    uint32_t m_nKey = 0;
    std::vector<unsigned char> m_Masked;
};

} // namespace Engine
