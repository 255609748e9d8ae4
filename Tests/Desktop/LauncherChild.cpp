/*
 * Runs the launcher with both output streams redirected into files of one folder, then reaps it
 * and reads those files back. The two halves share only the pid and the folder's two file names,
 * so a second start in the same folder truncates what the first run wrote.
 */
#include "LauncherChild.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace launchertest
{

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

long fromEnvironment(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The whole text must be a number above zero: "12" gives 12, while "12ab", "0" and "-3" give
    // the fallback.
    return (end && *end == '\0' && value > 0) ? value : fallback;
}

bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    // With WNOHANG a child still running gives 0 and leaves si_pid at the zero set above. A
    // failing waitid counts as ended, so a caller's polling loop cannot wait forever on a pid that
    // is no child.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == pid;
}

fs::path LauncherChild::writeScript(const std::string& text, const std::string& name) const
{
    fs::path path = mFolder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

pid_t LauncherChild::start(const std::vector<std::string>& args) const
{
    std::string program = DT_BINARY_DIR "/Desktop/dusktrail-run";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
    {
        if (std::string(*variable).rfind("JAVA_TOOL_OPTIONS=", 0) != 0)
            environment.emplace_back(*variable);
    }
    environment.emplace_back("JAVA_TOOL_OPTIONS=-Xcheck:jni");
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, since growth would move the strings and
    // leave earlier pointers dangling.
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

RunResult LauncherChild::finish(pid_t pid) const
{
    RunResult result;
    int wstatus = 0;
    // A pid of -1 must not reach waitpid, which would take it as any child. A child ended by a
    // signal keeps status -1.
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    result.out = readFile(outPath());
    result.err = readFile(errPath());
    return result;
}

} // namespace launchertest
