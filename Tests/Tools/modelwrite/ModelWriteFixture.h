#pragma once
// Runs the model writer on descriptions written into a scratch folder, and reads back what it wrote.

#include "Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace modelwritetest
{

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string kTool = std::string(DT_BINARY_DIR) + "/Tools/modelwrite";

struct ToolRun
{
    int status;
    std::string output; ///< Standard output and error together.
};

inline ToolRun run(const std::string& arguments)
{
    FILE* pipe = popen((kTool + " " + arguments + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readText(const fs::path& path)
{
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

/// A geometry file as the writer lays it out (version 6, 16-bit indices), read field by field.
struct Geometry
{
    std::vector<std::array<float, 16>> joints;
    uint32_t vertexCount = 0;
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<int16_t, 3>> normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<uint8_t, 4>> jointIndices, weights;
    std::vector<uint16_t> indices;

    bool read(const Bytes& b)
    {
        size_t at = 0;
        auto take = [&](void* out, size_t n)
        {
            if (at + n > b.size())
                return false;
            std::memcpy(out, b.data() + at, n);
            at += n;
            return true;
        };
        char magic[4];
        uint32_t version = 0, count = 0, streams = 0;
        if (!take(magic, 4) || std::memcmp(magic, "R3DG", 4) != 0 || !take(&version, 4) || version != 6 ||
            !take(&count, 4))
            return false;
        joints.resize(count);
        for (auto& m : joints)
            if (!take(m.data(), 64))
                return false;
        if (!take(&streams, 4) || !take(&vertexCount, 4))
            return false;
        for (uint32_t s = 0; s < streams; ++s)
        {
            uint32_t id = 0, size = 0;
            if (!take(&id, 4) || !take(&size, 4))
                return false;
            for (uint32_t v = 0; v < vertexCount; ++v)
            {
                bool ok = false;
                if (id == 0 && size == 12)
                    ok = take(positions.emplace_back().data(), 12);
                else if (id == 1 && size == 6)
                    ok = take(normals.emplace_back().data(), 6);
                else if (id == 6 && size == 8)
                    ok = take(uvs.emplace_back().data(), 8);
                else if (id == 4 && size == 4)
                    ok = take(jointIndices.emplace_back().data(), 4);
                else if (id == 5 && size == 4)
                    ok = take(weights.emplace_back().data(), 4);
                if (!ok)
                    return false;
            }
        }
        uint32_t indexCount = 0, indexSize = 0, morphs = 1;
        if (!take(&indexCount, 4) || !take(&indexSize, 4) || indexSize != 2)
            return false;
        indices.resize(indexCount);
        return take(indices.data(), 2 * size_t(indexCount)) && take(&morphs, 4) && morphs == 0 &&
               at == b.size();
    }
};

class ModelWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = testsupport::scratchFolder("modelwrite");
        std::ofstream(mFolder / "palette.json") << kPalette;
    }
    void TearDown() override { fs::remove_all(mFolder); }

    /// Writes the description and runs the tool on it, naming the model models/NAME.
    ToolRun write(const std::string& description, const std::string& name = "tiny")
    {
        const fs::path file = mFolder / (name + ".model.json");
        std::ofstream(file) << description;
        return run("'" + (mFolder / "palette.json").string() + "' '" + file.string() + "' '" +
                   (mFolder / "data").string() + "' models/" + name);
    }

    fs::path output(const std::string& name) const { return mFolder / "data" / "models" / name; }

    static constexpr const char* kPalette = R"({ "colours": { "black": "#000000", "amber": "#ff8000" } })";
    fs::path mFolder;
};

} // namespace modelwritetest
