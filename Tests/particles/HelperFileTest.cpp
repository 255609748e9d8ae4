/*
 * Checks the file classes from memory up to disk: reads, seeks and growth of CMemoryFile, the
 * CInFile window over another file, CFile opening through the CFileManager singleton, and the text
 * CLog writes. Tests that touch the disk work in a TempFolder of their own, which vanishes when
 * the test ends. The file manager and the global log are shared by the whole process, so a test
 * that changes them puts them back or ends them before it returns.
 */
#include "particles/Engine/CFile.h"
#include "particles/Engine/CFileManager.h"
#include "particles/Engine/CInFile.h"
#include "particles/Engine/CLog.h"
#include "particles/Engine/CMemoryFile.h"
#include "particles/Engine/CSingleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace Engine;

namespace
{
// Creates a folder on construction and deletes it with all its contents on destruction, so files
// in it are usable only while the object lives. The process id keeps parallel test runs apart, and
// the counter keeps folders within one run apart.
class TempFolder
{
public:
    TempFolder()
        : mPath(std::filesystem::temp_directory_path() /
                ("motehelper-" + std::to_string(getpid()) + "-" + std::to_string(sCounter++)))
    {
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
    std::string str() const { return mPath.string(); }

private:
    static inline int sCounter = 0;
    std::filesystem::path mPath;
};

// The stream is a temporary that closes at the end of the statement, so the text is in the file on
// return. Binary mode keeps newlines as given.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a missing file as well as for an empty one, so a failed comparison may
// mean either.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}
} // namespace

TEST(HelperFile, MemoryFileReadsStopAtTheEnd)
{
    unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CMemoryFile file(bytes, sizeof(bytes));
    unsigned char out[20] = {};
    // Asking for 20 of 10 bytes is no error: the count tells how many came, and the next read
    // returns 0.
    EXPECT_EQ(file.Read(out, 20), 10);
    EXPECT_EQ(out[9], 9);
    EXPECT_EQ(file.Read(out, 20), 0);
    EXPECT_EQ(file.Write(out, 1), 0) << "outside bytes are read-only";
}

TEST(HelperFile, MemoryFileSeekStaysAtOrAfterTheStart)
{
    unsigned char bytes[4] = {7, 8, 9, 10};
    CMemoryFile file(bytes, sizeof(bytes));
    EXPECT_EQ(file.Seek(-5, SEEK_ORIGIN_START), 0);
    EXPECT_EQ(file.Seek(-1, SEEK_ORIGIN_CURRENT), 0);
    unsigned char out = 0;
    // Reading the first byte proves that both negative seeks really left the position at 0, not
    // just the returned value.
    EXPECT_EQ(file.Read(&out, 1), 1);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(file.Seek(123, SEEK_ORIGIN_END), 4) << "the end origin ignores the offset";
    EXPECT_EQ(file.Seek(2, 7), 4) << "an unknown origin keeps the position";
}

TEST(HelperFile, MemoryFileGrowsByDoubling)
{
    CMemoryFile file;
    std::string text(300, 'z');
    EXPECT_EQ(file.Write(text.data(), 100), 100);
    // The second write continues at byte 100 and has to grow the block while keeping what is
    // there.
    EXPECT_EQ(file.Write(text.data(), 200), 200);
    EXPECT_EQ(file.GetSize(), 300);
    file.Seek(0, SEEK_ORIGIN_START);
    EXPECT_EQ(file.Write("ab", 2), 2);
    EXPECT_EQ(file.GetSize(), 300) << "overwriting does not lengthen";
    EXPECT_EQ(file.GetData()[0], 'a');
    file.Compact();
    EXPECT_EQ(file.GetData()[299], 'z');

    // The cast only satisfies the constructor's non-const pointer. The file wraps the text's own
    // storage, so the text must outlive it.
    CMemoryFile source(const_cast<char*>(text.data()), 300);
    CMemoryFile copy(&source, 50);
    EXPECT_EQ(copy.GetSize(), 50);
    EXPECT_TRUE(copy.OwnsData());
}

TEST(HelperFile, WindowClampsToItsRange)
{
    unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CMemoryFile file(bytes, sizeof(bytes));
    // The window covers bytes 2 to 5 of the file. Its positions count from its own start, so seeks
    // clamp to 0 and 4 rather than to the ends of the file.
    CInFile window(file, 2, 4);
    unsigned char out[10] = {};
    EXPECT_EQ(window.Read(out, 10), 4);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[3], 5);
    EXPECT_EQ(window.Read(out, 10), 0);

    window.Seek(100, SEEK_ORIGIN_START);
    EXPECT_EQ(window.Tell(), 4);
    window.Seek(-100, SEEK_ORIGIN_CURRENT);
    EXPECT_EQ(window.Tell(), 0);
    window.Seek(0, SEEK_ORIGIN_END);
    EXPECT_EQ(window.Tell(), 4);
    EXPECT_EQ(window.GetSize(), 4);

    // A length of -1 means up to the end of the file: 10 - 7 = 3 bytes.
    CInFile rest(file, 7, -1);
    EXPECT_EQ(rest.GetSize(), 3);
}

TEST(HelperFile, FileManagerOpensBelowItsLocalPathWithForwardSlashes)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "fx");
    WriteText(folder / "fx" / "fire.mote", "ember");

    CFileManager& manager = CSingleton<CFileManager>::GetSingleton();
    manager.SetLocalPath(folder.str().c_str());
    CFile file;
    ASSERT_TRUE(file.Open("fx\\fire.mote"));
    EXPECT_STREQ(file.GetFileName().c_str(), "fx\\fire.mote");
    EXPECT_EQ(file.GetSize(), 5);
    // Zeroed and longer than the file, so the five characters read are followed by a terminator.
    char out[8] = {};
    EXPECT_EQ(file.Read(out, 8), 5);
    EXPECT_STREQ(out, "ember");
    EXPECT_EQ(file.Write(out, 1), 0);

    // The path is one that exists, so only the disabled manager can be the cause of the refusal.
    // Both settings are restored below because later tests see the same manager.
    manager.SetEnabled(false);
    CFile refused;
    EXPECT_FALSE(refused.Open("fx/fire.mote"));
    manager.SetEnabled(true);
    manager.SetLocalPath("");
}

TEST(HelperFile, LogWritesTimedIndentedLines)
{
    TempFolder folder;
    const std::string path = (folder / "mote.log").string();
    CLog log;
    // Must leave no trace: the expression below has to match the whole file, and it starts with
    // the later line.
    log.PrintLn("silent before init %d", 1);
    ASSERT_TRUE(log.Init(path.c_str(), true));
    log.PrintLn("loaded %d emitters", 3);
    EXPECT_EQ(log.BeginSection(CString("shapes")), 1);
    // A line break inside a message starts a new log line with its own time and the section's
    // indentation of four spaces.
    log.PrintLn("two\nlines");
    log.EndSection();
    log.AppendLn("plain");
    // The log is still open here, so this also requires each line to reach the file without
    // waiting for Done().
    const std::string text = ReadText(path);
    const std::regex expected("\\[\\d\\d:\\d\\d:\\d\\d\\] loaded 3 emitters\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\] \\[shapes begin\\]\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]     two\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]     lines\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\] \\[shapes end\\]\n"
                              "plain\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;

    std::string longLine(5000, 'w');
    log.PrintLn("%s", longLine.c_str());
    EXPECT_NE(ReadText(path).find(longLine + "\n"), std::string::npos) << "the buffer grows for long lines";
    log.Done();
}

TEST(HelperFile, FailedOpenIsLogged)
{
    TempFolder folder;
    const std::string path = (folder / "open.log").string();
    // CFile::Open reports to this global log, so a local CLog would stay empty.
    CLog& log = CSingleton<CLog>::GetSingleton();
    ASSERT_TRUE(log.Init(path.c_str(), true));
    CFile file;
    EXPECT_FALSE(file.Open((folder / "missing.mote").string().c_str()));
    log.Done();
    EXPECT_NE(ReadText(path).find("CFile::Open(...) : Unable to open file '" +
                                  (folder / "missing.mote").string() + "'\n"),
              std::string::npos);
}
