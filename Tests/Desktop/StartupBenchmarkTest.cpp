// The fill-rate benchmark through the real launcher: the first start on a save folder measures and
// stores the level of detail, later starts on the same folder skip the measurement and keep the level.

#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using launchertest::LauncherProcess;
using launchertest::RunResult;

// The splash, its benchmark and the start-up that follows it all fit in one second of frames.
constexpr const char* kScript = "frames 60\nquit\n";

std::vector<std::string> linesWith(const std::string& log, const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

/// The level of detail the application settled on: the last of its "load Detail" lines.
int loadedDetail(const std::string& log)
{
    const std::vector<std::string> lines = linesWith(log, "detail: load Detail : ");
    int level = -2;
    if (lines.empty() || std::sscanf(lines.back().c_str() + lines.back().rfind(':') + 1, "%d", &level) != 1)
        return -2;
    return level;
}

class StartupBenchmark : public LauncherProcess
{
protected:
    RunResult start(int which)
    {
        const std::string script = writeScript(kScript).string();
        RunResult result = run({"--headless", "--size", "320x200", "--save-dir", (mFolder / "save").string(),
                                "--seed", "5", "--script", script});
        EXPECT_EQ(result.status, 0) << "start " << which << "\n" << result.err;
        expectCleanJni(result);
        return result;
    }
};

TEST_F(StartupBenchmark, TheFirstStartMeasuresAndStoresTheDetailLaterStartsKeepIt)
{
    // The scripted clock gives every frame 1/60 s, so the 20 kept frames last 1/3 s, over which the
    // benchmark draws 500 fill-screens: 1500 a second, above the top threshold of 1400, which is
    // level 3.
    const RunResult first = start(1);
    const std::vector<std::string> benchmark = linesWith(first.err, "benchmark: ");
    ASSERT_EQ(benchmark.size(), 1u) << first.err;
    float rate = 0.0f;
    ASSERT_EQ(std::sscanf(benchmark[0].c_str(), "%*[^:]: benchmark: %f fillscreen/sec", &rate), 1)
        << benchmark[0];
    EXPECT_NEAR(rate, 1500.0f, 1.0f);
    const std::vector<std::string> chosen = linesWith(first.err, "set detail:");
    ASSERT_EQ(chosen.size(), 1u) << first.err;
    EXPECT_NE(chosen[0].find("set detail:3"), std::string::npos) << chosen[0];

    // The second start reads the stored level and measures nothing; the third finds the level the
    // second saved on its way out unchanged.
    for (int which : {2, 3})
    {
        SCOPED_TRACE(which);
        const RunResult later = start(which);
        EXPECT_TRUE(linesWith(later.err, "benchmark: ").empty()) << later.err;
        EXPECT_TRUE(linesWith(later.err, "set detail:").empty()) << later.err;
        EXPECT_EQ(loadedDetail(later.err), 3) << later.err;
    }
}

} // namespace
