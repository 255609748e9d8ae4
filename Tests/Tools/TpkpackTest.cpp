// The archive packer as the content builder runs it: a real process over real folders, its
// archives read back by the engine's reader.

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cPackage.h"
#include "Core/object/shared_ptr.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The command goes through the shell, which splits it at spaces.
const std::string kTool = std::string(DT_BINARY_DIR) + "/Tools/tpkpack";

struct ToolRun
{
    // The exit code, or -1 when the command could not be started or did not exit normally.
    int status;
    std::string output; ///< Standard output and error together.
};

ToolRun runTool(const std::string& arguments)
{
    const std::string command = kTool + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    // Reads to the end before pclose, so the tool cannot stall on a full pipe. Lines longer than
    // the buffer arrive in pieces and are joined again.
    while (pipe && fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    // A failed popen leaves status at -1, which WIFEXITED does not take for a normal exit, so the
    // caller sees -1 and not a made-up exit code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // tool opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first, whatever the host's byte order: 02 00 00 00 gives 2. The caller
// makes sure that at + 3 lies inside the bytes.
uint32_t word(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Repeatable, compressible filler: the same size and seed give the same bytes on each run. The top
// byte of the seed picks the word; seed 1 steps to 1015568748, whose top byte is 60, and 60 % 6 =
// 0 gives "zombie ".
Bytes text(size_t size, uint32_t seed)
{
    static const char* const kWords[] = {"zombie ", "crate ", "gem ", "turret ", "portal ", "wheel "};
    Bytes out;
    while (out.size() < size)
    {
        seed = seed * 1664525u + 1013904223u;
        const char* w = kWords[(seed >> 24) % 6];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
    }
    // The last word may run up to six bytes past the size, so the surplus is cut off.
    out.resize(size);
    return out;
}

// Repeatable bytes with no pattern for a compressor to use. The seed must not be zero, since
// shifts and xors would keep it zero and fill the result with zeros.
Bytes noise(size_t size, uint32_t seed)
{
    Bytes out(size);
    for (uint8_t& b : out)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        b = uint8_t(seed);
    }
    return out;
}

class Tpkpack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so a missing tool is
        // reported once and not by every check.
        ASSERT_TRUE(fs::exists(kTool)) << "build the tpkpack target first";
        // The process id and the test's name keep cases that run in parallel out of each other's
        // folders.
        mRoot = fs::temp_directory_path() / ("tpkpack-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    static Bytes load(Tovk::cPackage& package, const char* name)
    {
        Tovk::shared_ptr<Tovk::cFile> file(new Tovk::cFile());
        EXPECT_TRUE(package.loadFile(file.get(), name)) << name;
        EXPECT_EQ(file->getState(), Tovk::eFileState::Loaded) << name;
        // Copies the bytes out, because the file object goes away with its last pointer on return.
        return Bytes(file->getData(), file->getData() + file->getSize());
    }

    // Lives as long as the fixture, so the reader has a log for its faults during the whole test.
    Tovk::cLogger mLogger;
    fs::path mRoot;
};

TEST_F(Tpkpack, PacksAFolderThatTheReaderServesWhole)
{
    constexpr size_t kBlock = 4096;
    const Bytes level = text(10 * kBlock + 123, 1); // block-compressed: ten blocks
    const Bytes json = text(3000, 2);               // one compressed stream
    const Bytes packed = noise(5000, 3);            // does not compress: stored as it is
    const Bytes tiny = {'{', '}'};                  // inline
    // The mixed case in these names is deliberate: some are loaded below in lower case, which
    // checks that lookup ignores case.
    writeFile(mRoot / "in/levels/Level1.lvl", level);
    writeFile(mRoot / "in/levels/copy/Level1.lvl", level); // equal bytes: stored once
    writeFile(mRoot / "in/vehicles/vehicles.json", json);
    writeFile(mRoot / "in/textures/noise.raw", packed);
    writeFile(mRoot / "in/Empty.json", tiny);
    writeFile(mRoot / "extra.bin", json);
    const fs::path archive = mRoot / "data.tpk";

    const ToolRun run =
        runTool("--block-size 4096 --key k3y " + archive.string() + " " + (mRoot / "in").string() +
                " sounds/Extra.bin=" + (mRoot / "extra.bin").string());
    ASSERT_EQ(run.status, 0) << run.output;

    const Bytes file = readFile(archive);
    // The header takes 40 bytes. This check is fatal so that the word reads below stay inside the
    // file.
    ASSERT_GT(file.size(), 40u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "TPAK");
    EXPECT_EQ(word(file, 4), 2u);
    EXPECT_EQ(word(file, 28), 2u | 4u); // aligned, with a block size
    EXPECT_EQ(word(file, 32), kBlock);
    EXPECT_EQ(file.size() % 16, 0u);
    // The level is stored once, compressed, and the noise as it is.
    EXPECT_LT(file.size(), level.size() / 2 + packed.size() + json.size());

    Tovk::cPackage package(archive.c_str(), Tovk::ePackageMode::HeaderInMemory);
    ASSERT_TRUE(package.isOpened());
    // Five files from the folder and one given as name=path; the duplicate level still counts as
    // an entry of its own.
    EXPECT_EQ(package.getEntryCount(), 6u);
    EXPECT_EQ(load(package, "levels/level1.lvl"), level);
    EXPECT_EQ(load(package, "levels/copy/Level1.lvl"), level);
    EXPECT_EQ(load(package, "vehicles/vehicles.json"), json);
    EXPECT_EQ(load(package, "textures/noise.raw"), packed);
    EXPECT_EQ(load(package, "empty.json"), tiny);
    EXPECT_EQ(load(package, "sounds/extra.bin"), json);
    // The checksum depends on the key given at packing, so the same archive must fail with another
    // key.
    EXPECT_TRUE(package.verifyMD5Checksum("k3y"));
    EXPECT_FALSE(package.verifyMD5Checksum(""));
}

TEST_F(Tpkpack, OptionsChangeTheLayoutButNotTheContents)
{
    const Bytes data = text(20000, 4);
    writeFile(mRoot / "in/a.txt", data);
    writeFile(mRoot / "in/b.txt", Bytes(data.begin(), data.begin() + 17));
    const std::string in = (mRoot / "in").string();

    struct Case
    {
        const char* options;
        uint32_t flags;
    };
    // Bit 2 goes with --no-align and bit 4 with a block size of 0. The storing, quality and inline
    // options leave the flags alone.
    const Case cases[] = {
        {"", 2 | 4},
        {"--no-align", 4},
        {"--block-size 0", 2},
        {"--store --no-align --inline-max 0", 4},
        {"--quality 0 --inline-max 100", 2 | 4},
    };
    for (const Case& c : cases)
    {
        // Each case overwrites the same archive, so a layout left from the case before would show
        // up in the flags.
        const fs::path archive = mRoot / "out.tpk";
        const ToolRun run = runTool(std::string(c.options) + " " + archive.string() + " " + in);
        ASSERT_EQ(run.status, 0) << c.options << ": " << run.output;
        const Bytes file = readFile(archive);
        EXPECT_EQ(word(file, 28), c.flags) << c.options;
        Tovk::cPackage package(archive.c_str(), Tovk::ePackageMode::HeaderInMemory);
        EXPECT_EQ(load(package, "a.txt"), data) << c.options;
        EXPECT_EQ(load(package, "b.txt"), Bytes(data.begin(), data.begin() + 17)) << c.options;
    }
    // Stored plainly and unaligned: the header, the directory and the two entries exactly.
    const ToolRun stored =
        runTool("--store --no-align --inline-max 0 " + (mRoot / "s.tpk").string() + " " + in);
    ASSERT_EQ(stored.status, 0);
    const Bytes file = readFile(mRoot / "s.tpk");
    // The directory's length is stored xored with this constant; the same xor gives it back.
    const uint32_t directoryLength = word(file, 36) ^ 0x6B2D9A47u;
    // An inline limit of 0 keeps the 17-byte entry out of the directory, so both entries add their
    // full size and no padding.
    EXPECT_EQ(file.size(), 40u + directoryLength + 20000u + 17u);
}

TEST_F(Tpkpack, RefusesBadInputWithOneLine)
{
    writeFile(mRoot / "in/Name.txt", {1});
    writeFile(mRoot / "in2/name.TXT", {2});
    const std::string out = (mRoot / "x.tpk").string();
    struct Case
    {
        std::string arguments;
        int status;
    };
    // Status 2 covers bad options and missing arguments or input folders; status 1 covers clashing
    // names and a missing file given as name=path. In the fourth case the archive path lands where
    // the block size is expected.
    const Case cases[] = {
        {"--bogus " + out + " " + (mRoot / "in").string(), 2},
        {out, 2},
        {"--quality 12 " + out + " " + (mRoot / "in").string(), 2},
        {"--block-size " + out, 2},
        {out + " " + (mRoot / "missing").string(), 2},
        {out + " " + (mRoot / "in").string() + " " + (mRoot / "in2").string(), 1}, // one name in two cases
        {out + " a=" + (mRoot / "missing.bin").string(), 1},
    };
    for (const Case& c : cases)
    {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        // Exactly one line break: a refusal prints its reason and no usage text after it.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_EQ(run.output.rfind("tpkpack: ", 0), 0u) << run.output;
    }
    // All the refused runs that name an archive name this one, so one check after the loop shows
    // that none left a file.
    EXPECT_FALSE(fs::exists(out));
    const ToolRun help = runTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: tpkpack"), std::string::npos);
}

} // namespace
