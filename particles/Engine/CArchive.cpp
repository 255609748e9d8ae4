/*
 * Turns integers, floats and strings into little-endian bytes and back, over a file that the
 * caller owns. Multi-byte values are assembled byte by byte, so the host's byte order doesn't
 * matter. Reads pass through one checked routine that sets a lasting failure flag and yields zeros
 * from then on; writes set the same flag but are still attempted after a failure.
 */
#include "particles/Engine/CArchive.h"

#include <cstring>

namespace Engine
{

namespace
{
// Lowest byte first: 0x12345678 in four bytes becomes 78 56 34 12.
void PutLittleEndian(unsigned char* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLittleEndian(const unsigned char* in, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}
} // namespace

// The size is taken once, so GetRemaining() does not follow a file that grows later.
CArchive::CArchive(CAbstractFile& file) : m_File(file), m_nSize(file.GetSize()) {}

bool CArchive::SafeRead(void* buffer, long size)
{
    // Nothing to read: the buffer stays untouched and the result reports the archive's state.
    if (size <= 0)
        return !m_bFailed;
    if (!m_bFailed && m_File.Read(buffer, size) == size)
        return true;
    m_bFailed = true;
    // Clears a partial read too, so two bytes left for a four-byte value give 0, not half a
    // number.
    std::memset(buffer, 0, static_cast<size_t>(size));
    return false;
}

void CArchive::SafeWrite(const void* buffer, long size)
{
    if (size > 0 && m_File.Write(buffer, size) != size)
        m_bFailed = true;
}

long CArchive::GetRemaining()
{
    const long left = m_nSize - m_File.Tell();
    return left < 0 ? 0 : left;
}

bool CArchive::CheckCount(int count, long leastBytes)
{
    if (m_bFailed)
        return false;
    // Dividing avoids the overflow that count * leastBytes could have. With 100 bytes left and
    // records of at least 12, 8 pass and 9 fail.
    if (count < 0 || (leastBytes > 0 && count > GetRemaining() / leastBytes))
        m_bFailed = true;
    return !m_bFailed;
}

CArchive& CArchive::operator<<(int value)
{
    return *this << static_cast<unsigned int>(value);
}

CArchive& CArchive::operator<<(unsigned int value)
{
    unsigned char bytes[4];
    PutLittleEndian(bytes, value, 4);
    SafeWrite(bytes, 4);
    return *this;
}

CArchive& CArchive::operator<<(unsigned char value)
{
    SafeWrite(&value, 1);
    return *this;
}

CArchive& CArchive::operator<<(unsigned short value)
{
    unsigned char bytes[2];
    PutLittleEndian(bytes, value, 2);
    SafeWrite(bytes, 2);
    return *this;
}

CArchive& CArchive::operator<<(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return *this << bits;
}

// The length takes 1, 3 or 7 bytes: 254 is FE, 255 is FF FF 00, and 65534 is FF FF FF FE FF 00 00.
CArchive& CArchive::operator<<(const CString& text)
{
    const int length = text.GetLength();
    if (length <= kLongestShortLength)
    {
        *this << static_cast<unsigned char>(length);
    }
    else
    {
        *this << kLongLength;
        if (length <= kLongestMediumLength)
        {
            *this << static_cast<unsigned short>(length);
        }
        else
        {
            *this << kHugeLength;
            *this << static_cast<unsigned int>(length);
        }
    }
    SafeWrite(text.c_str(), length);
    return *this;
}

CArchive& CArchive::operator>>(int& value)
{
    unsigned int bits = 0;
    *this >> bits;
    value = static_cast<int>(bits);
    return *this;
}

CArchive& CArchive::operator>>(unsigned int& value)
{
    unsigned char bytes[4];
    SafeRead(bytes, 4);
    value = GetLittleEndian(bytes, 4);
    return *this;
}

CArchive& CArchive::operator>>(unsigned char& value)
{
    SafeRead(&value, 1);
    return *this;
}

CArchive& CArchive::operator>>(unsigned short& value)
{
    unsigned char bytes[2];
    SafeRead(bytes, 2);
    value = static_cast<unsigned short>(GetLittleEndian(bytes, 2));
    return *this;
}

CArchive& CArchive::operator>>(float& value)
{
    uint32_t bits = 0;
    *this >> bits;
    std::memcpy(&value, &bits, sizeof(value));
    return *this;
}

CArchive& CArchive::operator>>(CString& text)
{
    unsigned char shortLength = 0;
    *this >> shortLength;
    // After a failed read this is 0, so the text ends up released.
    uint32_t length = shortLength;
    if (shortLength == kLongLength)
    {
        unsigned short mediumLength = 0;
        *this >> mediumLength;
        length = mediumLength;
        if (mediumLength >= kFirstHugeLength)
            *this >> length;
    }
    constexpr uint32_t kLongestText = 0x7FFFFFFFu;
    // A larger length would turn negative in the casts to int below.
    if (length > kLongestText)
        m_bFailed = true;
    // Checked before the allocation, so the buffer is never larger than the bytes left in the
    // file.
    if (length == 0 || !CheckCount(static_cast<int>(length), 1))
    {
        text.Release();
        return *this;
    }
    char* out = text.AllocBeforeWrite(static_cast<int>(length));
    if (!SafeRead(out, static_cast<long>(length)))
    {
        text.Release();
        return *this;
    }
    text.ReleaseBuffer(static_cast<int>(length));
    return *this;
}

} // namespace Engine
