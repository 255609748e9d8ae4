/*
 * Builds a vertex layout step by step and packs each attribute into 16 bits. begin() must come
 * first, as it marks the attributes unused; add() and skip() then advance the stride, and end()
 * hashes the result, so later changes leave the hash stale.
 */
#include "Platform/bgfx/bgfx.h"

#include <cstring>

namespace bgfx
{

namespace
{
constexpr uint8_t kAttribTypeSize[AttribType::Count] = {1, 2, 2, 4};

// Packing of an attribute: count - 1 in bits 0-1, type in bits 3-5, normalised bit 7, integer bit 8.
uint16_t packAttribute(uint8_t num, AttribType::Enum type, bool normalized, bool asInt)
{
    // Three floats give 2 | 3 << 3 = 0x1A. Bits 9 to 15 stay clear, so no packed value equals
    // kUnusedAttribute.
    return uint16_t(((num - 1) & 3) | (uint16_t(type & 7) << 3) | (normalized ? 0x80 : 0) |
                    (asInt ? 0x100 : 0));
}
} // namespace

VertexDecl& VertexDecl::begin(RendererType::Enum)
{
    m_hash = 0;
    m_stride = 0;
    std::memset(m_offset, 0, sizeof(m_offset));
    for (uint16_t& attribute : m_attributes)
        attribute = kUnusedAttribute;
    return *this;
}

void VertexDecl::end()
{
    m_hash = bx::hashMurmur2A(m_attributes, sizeof(m_attributes)) ^
             bx::hashMurmur2A(m_offset, sizeof(m_offset)) ^ m_stride;
}

VertexDecl& VertexDecl::add(Attrib::Enum attrib, uint8_t num, AttribType::Enum type, bool normalized,
                            bool asInt)
{
    // Invalid arguments leave the layout unchanged, without any signal to the caller.
    if (attrib >= Attrib::Count || num < 1 || num > 4 || type >= AttribType::Count)
        return *this;
    m_attributes[attrib] = packAttribute(num, type, normalized, asInt);
    // The stride so far is the offset: three floats, then four Uint8, land at 0 and 12 with stride
    // 16.
    m_offset[attrib] = m_stride;
    m_stride = uint16_t(m_stride + num * kAttribTypeSize[type]);
    return *this;
}

VertexDecl& VertexDecl::skip(uint8_t num)
{
    m_stride = uint16_t(m_stride + num);
    return *this;
}

void VertexDecl::decode(Attrib::Enum attrib, uint8_t& num, AttribType::Enum& type, bool& normalized,
                        bool& asInt) const
{
    // Check has() first: an unused attribute decodes as four components of type 7, which
    // AttribType lacks.
    uint16_t packed = m_attributes[attrib];
    num = uint8_t((packed & 3) + 1);
    type = AttribType::Enum((packed >> 3) & 7);
    normalized = (packed & 0x80) != 0;
    asInt = (packed & 0x100) != 0;
}

} // namespace bgfx
