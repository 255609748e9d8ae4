#pragma once
// The real launcher as a child process, its output caught in files of a folder, with the Java VM's
// JNI checks on. The tests' fixture and the launcher's benchmarks both start it through this.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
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

/// Whether the child has ended; it stays waitable for LauncherChild::finish().
bool hasEnded(pid_t pid);

class LauncherChild
{
public:
    explicit LauncherChild(std::filesystem::path folder) : mFolder(std::move(folder)) {}

    /// Writes the script under the given name into the folder.
    std::filesystem::path writeScript(const std::string& text, const std::string& name = "script.txt") const;
    /// Starts the launcher with these arguments; -1 when it cannot be started.
    pid_t start(const std::vector<std::string>& args) const;
    /// Waits for the launcher and reads what it wrote.
    RunResult finish(pid_t pid) const;

    std::filesystem::path outPath() const { return mFolder / "stdout.txt"; }
    std::filesystem::path errPath() const { return mFolder / "stderr.txt"; }

private:
    std::filesystem::path mFolder;
};

} // namespace launchertest
