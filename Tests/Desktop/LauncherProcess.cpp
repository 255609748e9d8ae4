#include "LauncherProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace launchertest
{

namespace fs = std::filesystem;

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
    return (end && *end == '\0' && value > 0) ? value : fallback;
}

void LauncherProcess::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "launcher-test-XXXXXX").string();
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
    fs::path path = mFolder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

pid_t LauncherProcess::start(const std::vector<std::string>& args)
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
    if (spawned != 0)
    {
        ADD_FAILURE() << "cannot start " << program;
        return -1;
    }
    return pid;
}

RunResult LauncherProcess::finish(pid_t pid)
{
    RunResult result;
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    result.out = readFile(outPath());
    result.err = readFile(errPath());
    return result;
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
            for (const char* prefix : prefixes)
                EXPECT_NE(line.rfind(prefix, 0), 0u) << line;
            for (const char* found : texts)
                EXPECT_EQ(line.find(found), std::string::npos) << line;
        }
    }
}

} // namespace launchertest
