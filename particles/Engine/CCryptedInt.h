#pragma once
// An int that is never held in memory as itself: a scanner of the process's memory finds only the
// value masked with a key of its own.

#include <cstdint>

namespace Engine
{

class CCryptedInt
{
public:
    explicit CCryptedInt(int value = 0);
    CCryptedInt& operator=(int value)
    {
        Set(value);
        return *this;
    }

    void Set(int value);
    int Get() const;
    operator int() const { return Get(); }

    /// A fresh key for each masked value, so that equal values are not stored alike.
    static uint32_t NextKey();

private:
    uint32_t m_nKey = 0;
    uint32_t m_nMasked = 0;
};

} // namespace Engine
