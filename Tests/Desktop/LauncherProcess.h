#pragma once
// The fixture of the tests that run the real launcher: a folder of the test's own for its output,
// scripts and saves, kept when the test fails.

#include "LauncherChild.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace launchertest
{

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

    std::filesystem::path outPath() const { return LauncherChild(mFolder).outPath(); }
    std::filesystem::path errPath() const { return LauncherChild(mFolder).errPath(); }

    /// No JNI warning and no fatal error of the Java VM.
    static void expectCleanJni(const RunResult& result);
    /// No line the run wrote starts with one of the prefixes or holds one of the texts.
    static void expectNoLine(const RunResult& result, const std::vector<const char*>& prefixes,
                             const std::vector<const char*>& texts);

    std::filesystem::path mFolder;
};

} // namespace launchertest
