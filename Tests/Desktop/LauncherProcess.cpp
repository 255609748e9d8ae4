/*
 * Gives each test a fresh temporary folder and builds a new LauncherChild on it for each call,
 * which works because that object holds nothing but the path. The checks at the end scan the
 * captured text of both streams.
 */
#include "LauncherProcess.h"

#include <stdlib.h>

#include <cstdio>
#include <sstream>

namespace launchertest
{

namespace fs = std::filesystem;

void LauncherProcess::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "launcher-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern holds the real name afterwards. On failure
    // SetUp returns here and mFolder stays empty.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mFolder = pattern;
}

void LauncherProcess::TearDown()
{
    // A failed run's output and screenshots stay for a look.
    if (HasFailure())
    {
        std::printf("the launcher's files are in %s\n", mFolder.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
}

fs::path LauncherProcess::writeScript(const std::string& text, const std::string& name)
{
    return LauncherChild(mFolder).writeScript(text, name);
}

pid_t LauncherProcess::start(const std::vector<std::string>& args)
{
    const pid_t pid = LauncherChild(mFolder).start(args);
    // This failure does not stop the test: the -1 passes on to finish(), which skips the wait and
    // reports status -1.
    if (pid < 0)
        ADD_FAILURE() << "cannot start " DT_BINARY_DIR "/Desktop/dusktrail-run";
    return pid;
}

RunResult LauncherProcess::finish(pid_t pid)
{
    return LauncherChild(mFolder).finish(pid);
}

void LauncherProcess::expectCleanJni(const RunResult& result)
{
    for (const std::string* text : {&result.out, &result.err})
    {
        EXPECT_EQ(text->find("WARNING in native method"), std::string::npos) << *text;
        EXPECT_EQ(text->find("FATAL ERROR"), std::string::npos) << *text;
    }
}

void LauncherProcess::expectNoLine(const RunResult& result, const std::vector<const char*>& prefixes,
                                   const std::vector<const char*>& texts)
{
    for (const std::string* text : {&result.out, &result.err})
    {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);)
        {
            // rfind from position 0 can match only at the start of the line, so a prefix further
            // along passes.
            for (const char* prefix : prefixes)
                EXPECT_NE(line.rfind(prefix, 0), 0u) << line;
            for (const char* found : texts)
                EXPECT_EQ(line.find(found), std::string::npos) << line;
        }
    }
}

} // namespace launchertest
