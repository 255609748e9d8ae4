#pragma once
// Runs the real launcher as a child process, its output caught in files of the test's own folder,
// with the Java VM's JNI checks on.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace launchertest
{

struct RunResult
{
    int status = -1; ///< The exit status; -1 when the launcher did not end by itself.
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& path);
/// The environment variable as a positive whole number; the fallback when it is unset or not one.
long fromEnvironment(const char* name, long fallback);

class LauncherProcess : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the script under the given name into the test's folder.
    std::filesystem::path writeScript(const std::string& text, const std::string& name = "script.txt");

    /// Starts the launcher with these arguments.
    pid_t start(const std::vector<std::string>& args);
    /// Waits for the launcher and reads what it wrote.
    RunResult finish(pid_t pid);
    RunResult run(const std::vector<std::string>& args) { return finish(start(args)); }

    std::filesystem::path outPath() const { return mFolder / "stdout.txt"; }
    std::filesystem::path errPath() const { return mFolder / "stderr.txt"; }

    /// No JNI warning and no fatal error of the Java VM.
    static void expectCleanJni(const RunResult& result);
    /// No line the run wrote starts with one of the prefixes or holds one of the texts.
    static void expectNoLine(const RunResult& result, const std::vector<const char*>& prefixes,
                             const std::vector<const char*>& texts);

    std::filesystem::path mFolder;
};

} // namespace launchertest
