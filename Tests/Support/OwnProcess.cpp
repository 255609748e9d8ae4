/*
 * Runs the current test case again in a new process of the same program and turns that process's
 * exit status into the result here. On true the case should return at once, since the child was
 * its run; false means it runs its body here, being either untouched or the child itself.
 */
#include "Support/OwnProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testsupport
{
namespace
{

// Marks the child so that it runs the case instead of starting another child.
constexpr const char* kChildVariable = "DUSKTRAIL_TEST_OWN_PROCESS";

std::string currentCaseFilter()
{
    // Needs a running test, as the info is null outside one. Suite Drive with case Turns gives
    // --gtest_filter=Drive.Turns.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
}

} // namespace

bool ranInOwnProcess(bool untouchedHere)
{
    if (untouchedHere || std::getenv(kChildVariable))
        return false;

    std::string filter = currentCaseFilter();
    std::string self = "/proc/self/exe";
    std::vector<char*> arguments{self.data(), filter.data(), nullptr};
    std::vector<std::string> variables{std::string(kChildVariable) + "=1"};
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    // Pointers are taken only once the list of variables is complete, because growing it could
    // move the strings and leave them dangling.
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments.data(), environment.data());
    EXPECT_EQ(spawned, 0) << "could not start " << filter;
    if (spawned != 0)
        return true;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the case failed in its own process (" << filter << "): its report is above";
    return true;
}

} // namespace testsupport
