#pragma once
// The content builder as the build runs it: a real process over a small source folder of the test's
// own, its outputs read back from the files it wrote.

#include "Support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace contentbuildtest
{

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline const std::string kTool = std::string(DT_BINARY_DIR) + "/Tools/contentbuild";

struct sToolRun
{
    int status = -1;
    std::string output; ///< Standard output and error together.
};

inline Bytes readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// Every file under a folder by its path inside it, with its bytes.
inline std::map<std::string, Bytes> readTree(const fs::path& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = readBytes(entry.path());
    return files;
}

/// A source folder, its outputs and the builder's record, all in a folder of this process.
class ContentFolders
{
public:
    explicit ContentFolders(const std::string& name) : root(testsupport::scratchFolder(name))
    {
        fs::remove_all(root);
        fs::create_directories(content);
    }
    ~ContentFolders() { fs::remove_all(root); }

    void write(const std::string& source, const std::string& text) const
    {
        writeText(content / source, text);
    }

    sToolRun build(const std::string& extra = "") const
    {
        const std::string command = kTool + " --jobs 2 --verbose --state " + (root / "state").string() + " " +
                                    extra + " " + content.string() + " " + built.string() + " " +
                                    data.string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        sToolRun run;
        char buffer[512];
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        const int status = pipe ? pclose(pipe) : -1;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    const fs::path root;
    const fs::path content = root / "Content";
    const fs::path built = root / "content";
    const fs::path data = root / "data";
};

/// The samples of a mono 16-bit WAV file as the builder writes it (a 44-byte header), and its rate.
struct sWav
{
    unsigned rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

inline sWav readWav(const Bytes& bytes)
{
    sWav wav;
    const auto u32 = [&](std::size_t at)
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    const auto u16 = [&](std::size_t at) { return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8; };
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 16) != "WAVEfmt " ||
        std::string(bytes.begin() + 36, bytes.begin() + 40) != "data" || u32(40) != bytes.size() - 44)
        return wav;
    wav.channels = int(u16(22));
    wav.rate = u32(24);
    wav.bits = int(u16(34));
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        wav.samples.push_back(int16_t(u16(at)));
    return wav;
}

} // namespace contentbuildtest
