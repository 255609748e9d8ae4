#pragma once
// The library's copy-on-write string: one pointer to the characters of a counted heap block.

#include "particles/Engine/CStringFunctions.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace Engine
{

/// Header in front of a string's characters; capacity + 1 characters follow it.
struct CStringData
{
    int m_nRefs; ///< Below 0: never shared by counting (the shared empty string).
    int m_nLength;
    int m_nCapacity; ///< Characters that fit without the NUL.

    char* Chars() { return reinterpret_cast<char*>(this + 1); }
};

template <typename Char, typename Functions> class CStringBase
{
public:
    CStringBase() : m_pChars(EmptyChars()) {}
    CStringBase(const Char* text);
    CStringBase(const CStringBase& other);
    ~CStringBase() { Release(); }

    CStringBase& operator=(const CStringBase& other);
    CStringBase& operator=(const Char* text);

    CStringBase operator+(const CStringBase& other) const;
    CStringBase operator+(Char c) const;

    bool operator==(const CStringBase& other) const;
    bool operator!=(const CStringBase& other) const { return !(*this == other); }

    int GetLength() const { return Data()->m_nLength; }
    bool IsEmpty() const { return GetLength() == 0; }
    const Char* c_str() const { return m_pChars; }
    operator const Char*() const { return m_pChars; }

    /// Leaves this string the shared empty string.
    void Release();
    /// Room for `length` characters, private to this string; the text is undefined afterwards.
    Char* AllocBeforeWrite(int length);
    /// A private copy of a shared block, so that a write does not reach the other holders.
    void CopyBeforeWrite();
    /// Ends the text at `length` (its strlen when negative) after a write into the buffer.
    void ReleaseBuffer(int length);
    void AssignCopy(int length, const Char* text);
    int Format(const char* format, va_list& args);
    int FormatStatic(const char* format, va_list& args);

    /// True when both strings hold the same block (for tests of the sharing).
    bool SharesBlockWith(const CStringBase& other) const { return m_pChars == other.m_pChars; }
    bool IsSharedEmpty() const { return m_pChars == EmptyChars(); }
    int GetCapacity() const { return Data()->m_nCapacity; }

private:
    CStringData* Data() const { return reinterpret_cast<CStringData*>(m_pChars) - 1; }
    static Char* EmptyChars();
    void AllocBuffer(int length, int capacity);
    void ConcatCopy(int length1, const Char* text1, int length2, const Char* text2);
    static void FreeData(CStringData* data) { std::free(data); }

    Char* m_pChars;
};

using CString = CStringBase<char, CStringFunctions>;

template <typename Char, typename Functions> Char* CStringBase<Char, Functions>::EmptyChars()
{
    // Reference count -1 marks the block as never freed; the text after it is one NUL.
    alignas(CStringData) static unsigned char block[sizeof(CStringData) + sizeof(Char)] = {};
    static const bool ready = []
    {
        CStringData* data = reinterpret_cast<CStringData*>(block);
        data->m_nRefs = -1;
        data->m_nLength = 0;
        data->m_nCapacity = 0;
        return true;
    }();
    (void)ready;
    return reinterpret_cast<Char*>(reinterpret_cast<CStringData*>(block) + 1);
}

template <typename Char, typename Functions>
CStringBase<Char, Functions>::CStringBase(const Char* text) : m_pChars(EmptyChars())
{
    const int length = text ? Functions::Length(text) : 0;
    if (length > 0)
    {
        AllocBuffer(length, -1);
        std::memcpy(m_pChars, text, static_cast<size_t>(length) * sizeof(Char));
    }
}

template <typename Char, typename Functions>
CStringBase<Char, Functions>::CStringBase(const CStringBase& other) : m_pChars(EmptyChars())
{
    if (other.Data()->m_nRefs >= 0)
    {
        m_pChars = other.m_pChars;
        long refs = Data()->m_nRefs;
        Data()->m_nRefs = static_cast<int>(InterlockedIncrement(&refs));
    }
    else if (!other.IsSharedEmpty())
    {
        AssignCopy(other.GetLength(), other.m_pChars);
    }
}

template <typename Char, typename Functions> void CStringBase<Char, Functions>::Release()
{
    if (m_pChars == EmptyChars())
        return;
    long refs = Data()->m_nRefs;
    Data()->m_nRefs = static_cast<int>(InterlockedDecrement(&refs));
    if (refs <= 0)
        FreeData(Data());
    m_pChars = EmptyChars();
}

template <typename Char, typename Functions>
CStringBase<Char, Functions>& CStringBase<Char, Functions>::operator=(const CStringBase& other)
{
    if (m_pChars == other.m_pChars)
        return *this;
    const bool uncounted = Data()->m_nRefs < 0 || other.Data()->m_nRefs < 0;
    if (uncounted && m_pChars != EmptyChars())
    {
        AssignCopy(other.GetLength(), other.m_pChars);
        return *this;
    }
    Release();
    if (other.m_pChars != EmptyChars())
    {
        m_pChars = other.m_pChars;
        long refs = Data()->m_nRefs;
        Data()->m_nRefs = static_cast<int>(InterlockedIncrement(&refs));
    }
    return *this;
}

template <typename Char, typename Functions>
CStringBase<Char, Functions>& CStringBase<Char, Functions>::operator=(const Char* text)
{
    const int length = text ? Functions::Length(text) : 0;
    Char* out = AllocBeforeWrite(length);
    if (length > 0)
        std::memmove(out, text, static_cast<size_t>(length) * sizeof(Char));
    if (m_pChars != EmptyChars())
        m_pChars[length] = 0;
    ReleaseBuffer(-1);
    return *this;
}

template <typename Char, typename Functions>
void CStringBase<Char, Functions>::AllocBuffer(int length, int capacity)
{
    if (length == 0)
    {
        m_pChars = EmptyChars();
        return;
    }
    if (capacity < 0)
        capacity = length;
    CStringData* data = static_cast<CStringData*>(
        std::malloc(sizeof(CStringData) + (static_cast<size_t>(capacity) + 1) * sizeof(Char)));
    data->m_nRefs = 1;
    data->m_nLength = length;
    data->m_nCapacity = capacity;
    data->Chars()[length] = 0;
    m_pChars = reinterpret_cast<Char*>(data->Chars());
}

template <typename Char, typename Functions> Char* CStringBase<Char, Functions>::AllocBeforeWrite(int length)
{
    const CStringData* data = Data();
    if (m_pChars == EmptyChars() || data->m_nRefs > 1 || data->m_nCapacity < length)
    {
        Release();
        AllocBuffer(length, -1);
    }
    return m_pChars;
}

template <typename Char, typename Functions> void CStringBase<Char, Functions>::CopyBeforeWrite()
{
    if (Data()->m_nRefs <= 1)
        return;
    Char* old = m_pChars;
    const int length = GetLength();
    Release();
    AllocBuffer(length, -1);
    std::memcpy(m_pChars, old, static_cast<size_t>(length) * sizeof(Char));
}

template <typename Char, typename Functions> void CStringBase<Char, Functions>::ReleaseBuffer(int length)
{
    if (m_pChars == EmptyChars())
        return;
    CopyBeforeWrite();
    if (length < 0)
        length = Functions::Length(m_pChars);
    Data()->m_nLength = length;
    m_pChars[length] = 0;
}

template <typename Char, typename Functions>
void CStringBase<Char, Functions>::AssignCopy(int length, const Char* text)
{
    Char* out = AllocBeforeWrite(length);
    if (out == EmptyChars())
        return;
    if (length > 0)
        std::memmove(out, text, static_cast<size_t>(length) * sizeof(Char));
    Data()->m_nLength = length;
    m_pChars[length] = 0;
}

template <typename Char, typename Functions>
void CStringBase<Char, Functions>::ConcatCopy(int length1, const Char* text1, int length2, const Char* text2)
{
    const int total = length1 + length2;
    if (total == 0)
        return;
    // Concatenations grow strings step by step, so leave room for the next steps.
    int block = 8;
    while (block <= total + 1)
        block *= 2;
    AllocBuffer(total, block - 1);
    std::memcpy(m_pChars, text1, static_cast<size_t>(length1) * sizeof(Char));
    std::memcpy(m_pChars + length1, text2, static_cast<size_t>(length2) * sizeof(Char));
}

template <typename Char, typename Functions>
CStringBase<Char, Functions> CStringBase<Char, Functions>::operator+(const CStringBase& other) const
{
    CStringBase result;
    result.ConcatCopy(GetLength(), m_pChars, other.GetLength(), other.m_pChars);
    return result;
}

template <typename Char, typename Functions>
CStringBase<Char, Functions> CStringBase<Char, Functions>::operator+(Char c) const
{
    CStringBase result;
    result.ConcatCopy(GetLength(), m_pChars, 1, &c);
    return result;
}

template <typename Char, typename Functions>
bool CStringBase<Char, Functions>::operator==(const CStringBase& other) const
{
    return GetLength() == other.GetLength() &&
           std::memcmp(m_pChars, other.m_pChars, static_cast<size_t>(GetLength()) * sizeof(Char)) == 0;
}

template <typename Char, typename Functions>
int CStringBase<Char, Functions>::Format(const char* format, va_list& args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = Functions::FormatLength(format, measure);
    va_end(measure);
    if (length <= 0)
    {
        Release();
        return 0;
    }
    Char* out = AllocBeforeWrite(length);
    Functions::FormatInto(out, length + 1, format, args);
    Data()->m_nLength = length;
    return length;
}

template <typename Char, typename Functions>
int CStringBase<Char, Functions>::FormatStatic(const char* format, va_list& args)
{
    Release();
    return Format(format, args);
}

} // namespace Engine
