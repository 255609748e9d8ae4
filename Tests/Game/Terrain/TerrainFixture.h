#pragma once
// What the terrain tests share: little-endian byte blocks for level-file chunks and sun files, and a
// data folder of the test's own for the files the terrain loads.

#include "Support/GameFolders.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace terraintest
{

/// Bytes written the way the level format lays them out, independent of the reader under test.
struct tBytes
{
    std::vector<uint8_t> data;

    tBytes& u8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    tBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    tBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    tBytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    tBytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    tBytes& text(const char* letters)
    {
        for (const char* c = letters; *c; ++c)
            u8(static_cast<uint8_t>(*c));
        return *this;
    }
    tBytes& pad()
    {
        while (data.size() % 4)
            u8(0);
        return *this;
    }
    tBytes& append(const tBytes& other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    /// {four letters, uint32 payload size, payload}.
    tBytes& chunk(const char* id, const tBytes& payload)
    {
        text(id).u32(static_cast<uint32_t>(payload.data.size()));
        return append(payload);
    }
};

/// An HMAP payload: 8-bit samples before version 8, 16-bit from it on; both blocks padded.
inline tBytes heightmapPayload(int width, int height, float cell, float low, float high,
                               const std::vector<unsigned>& samples, const std::vector<uint8_t>& tiles,
                               bool wide)
{
    tBytes b;
    b.i32(width).i32(height).f32(cell).f32(low).f32(high);
    for (unsigned s : samples)
        wide ? b.u16(static_cast<uint16_t>(s)) : b.u8(static_cast<uint8_t>(s));
    b.pad();
    for (uint8_t t : tiles)
        b.u8(t);
    return b.pad();
}

/// A coarse mesh of a square terrain of the given span: its four corners, its centre between them and
/// four triangles about the centre; the corners along x stand `rise` higher.
inline tBytes coarseMeshOfCorners(float span, float rise)
{
    tBytes coarse;
    const float vertices[5][3] = {
        {0, 0, 0}, {span, rise, 0}, {0, 0, span}, {span, rise, span}, {span / 2, rise / 2, span / 2}};
    coarse.u32(5);
    for (const auto& v : vertices)
        coarse.f32(v[0]).f32(v[1]).f32(v[2]);
    const int triangles[] = {0, 4, 1, 1, 4, 3, 3, 4, 2, 2, 4, 0};
    coarse.u32(12);
    for (int i : triangles)
        coarse.i32(i);
    return coarse;
}

/// The test's own data folder with the file manager over it.
class tDataFolder
{
public:
    explicit tDataFolder(const char* prefix) : folders(prefix) {}

    void write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folders.data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const tBytes& bytes)
    {
        write(name, std::string(bytes.data.begin(), bytes.data.end()));
    }

    testsupport::GameFolders folders;
};

} // namespace terraintest
