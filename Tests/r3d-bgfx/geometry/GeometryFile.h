#pragma once
// Builds geometry files byte by byte, field after field as the format lays them out, so that a
// test can also cut them short or put wrong sizes in.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace geotest
{

class Bytes
{
public:
    Bytes& u32(uint32_t v) { return raw(&v, 4); }
    Bytes& i16(int16_t v) { return raw(&v, 2); }
    Bytes& u16(uint16_t v) { return raw(&v, 2); }
    Bytes& u8(uint8_t v) { return raw(&v, 1); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& text(const char* s) { return raw(s, std::strlen(s)); }
    /// A 256-byte zero-terminated name field.
    Bytes& name(const std::string& s)
    {
        std::vector<char> field(256, 0);
        std::memcpy(field.data(), s.data(), std::min<size_t>(s.size(), 255));
        return raw(field.data(), field.size());
    }
    Bytes& raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    Bytes& append(const Bytes& other) { return raw(other.data.data(), other.data.size()); }

    const char* chars() const { return reinterpret_cast<const char*>(data.data()); }
    int size() const { return int(data.size()); }

    std::vector<uint8_t> data;
};

/// One vertex stream: id, element size, then the elements.
struct Stream
{
    uint32_t id = 0;
    uint32_t elementSize = 0;
    Bytes elements;
};

struct MorphTargetData
{
    std::string name;
    std::vector<uint32_t> vertices;
    std::vector<Stream> streams;
};

/// The parts of a geometry file; write() lays them out.
struct GeometryFile
{
    uint32_t version = 5;
    std::vector<std::vector<float>> joints; ///< 16 floats each
    uint32_t vertexCount = 0;
    std::vector<Stream> streams;
    std::vector<uint32_t> indices;
    uint32_t indexSize = 4; ///< version 6 only: 2 or 4
    std::vector<MorphTargetData> morphTargets;

    Bytes write() const
    {
        Bytes b;
        b.text("R3DG").u32(version).u32(uint32_t(joints.size()));
        for (const std::vector<float>& joint : joints)
            for (float v : joint)
                b.f32(v);
        b.u32(uint32_t(streams.size())).u32(vertexCount);
        for (const Stream& s : streams)
            b.u32(s.id).u32(s.elementSize).append(s.elements);
        b.u32(uint32_t(indices.size()));
        const uint32_t size = version >= 6 ? indexSize : 4;
        if (version >= 6)
            b.u32(indexSize);
        for (uint32_t i : indices)
        {
            if (size == 2)
                b.u16(uint16_t(i));
            else
                b.u32(i);
        }
        b.u32(uint32_t(morphTargets.size()));
        for (const MorphTargetData& target : morphTargets)
        {
            b.name(target.name).u32(uint32_t(target.vertices.size()));
            for (uint32_t v : target.vertices)
                b.u32(v);
            b.u32(uint32_t(target.streams.size()));
            for (const Stream& s : target.streams)
                b.u32(s.id).u32(s.elementSize).append(s.elements);
        }
        return b;
    }
};

inline Stream positions(const std::vector<float>& xyz)
{
    Stream s{0, 12, {}};
    for (float v : xyz)
        s.elements.f32(v);
    return s;
}

/// A triangle at the given positions with indices 0, 1, 2.
inline GeometryFile triangle(float x0, float y0, float x1, float y1, float x2, float y2, float z = 0.0f)
{
    GeometryFile file;
    file.vertexCount = 3;
    file.streams.push_back(positions({x0, y0, z, x1, y1, z, x2, y2, z}));
    file.indices = {0, 1, 2};
    return file;
}

} // namespace geotest
