// Runs the real launcher as a child process, headless, with small scripts.

#include <gtest/gtest.h>
#include <stb_image.h>

#include "LauncherProcess.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using launchertest::RunResult;

constexpr int kExitUsage = 2;
// Half a second, in the unit usleep takes.
constexpr useconds_t kRunBeforeClosingMicroseconds = 500000;

class LauncherRun : public launchertest::LauncherProcess
{
protected:
    /// One line on standard error, naming the launcher, and nothing on standard output.
    static void expectOneLineError(const RunResult& result, const std::string& mentions)
    {
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.out, "");
        ASSERT_FALSE(result.err.empty());
        // The first newline must also be the last character, so "abc\n" passes with 3 on both
        // sides. Empty text has to be ruled out before this: there find gives npos and size() - 1
        // wraps to the same value, so the check would pass.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        EXPECT_EQ(result.err.rfind("dusktrail-run: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(mentions), std::string::npos) << result.err;
    }
};

TEST_F(LauncherRun, HelpListsEveryOption)
{
    RunResult result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* option : {"--size WxH", "--save-dir DIR", "--data-dir DIR", "--headless", "--seed N",
                               "--script FILE", "--help"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST_F(LauncherRun, BadOptionIsOneLineAndStatusTwo)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The second field is the text the error must hold. Where an option lacks its value that is
    // the option's name; otherwise it is the rejected word in single quotes. "0x100" has the WxH
    // form but a width of zero.
    const Case cases[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"--headless", "extra"}, "'extra'"},
        {{"--size"}, "--size"},
        {{"--size", "640"}, "'640'"},
        {{"--size", "0x100"}, "'0x100'"},
        {{"--size", "64x-1"}, "'64x-1'"},
        {{"--size", "64x48y"}, "'64x48y'"},
        {{"--seed", "-3"}, "'-3'"},
        {{"--seed", "12ab"}, "'12ab'"},
        {{"--script"}, "--script"},
        {{"--data-dir", "/no/such/folder"}, "'/no/such/folder'"},
    };
    for (const Case& c : cases)
    {
        // Names the failing case by its first one or two arguments, as the checks themselves sit
        // in a shared helper.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        expectOneLineError(run(c.args), c.mentions);
    }
}

TEST_F(LauncherRun, BadScriptLineIsOneLineNamingItAndStatusTwo)
{
    // Each script's mistake sits on its second line, after a good one; the window is 320x200.
    const char* mistakes[] = {
        "jump 3",
        "frames",
        "frames -1",
        "frames 1.5",
        "frames 2 3",
        "tap 10",
        "tap 320 10",
        "tap 10 -1",
        "tap x 10",
        "touch sideways 0 1 1",
        "touch down -1 1 1",
        "touch down 0 1",
        "key down NoSuchKey",
        "key left A",
        "pad down nosuchbutton",
        "pad a",
        "shot",
        "quit now",
        "pause 1",
        "lose-context 2",
    };
    for (const char* mistake : mistakes)
    {
        SCOPED_TRACE(mistake);
        // The leading comment counts as a line: "# checks" is 1, "frames 1" is 2 and the mistake
        // is 3, hence the ":3:" expected below.
        fs::path script = writeScript(std::string("# checks\nframes 1\n") + mistake + "\nquit\n");
        // The size matters to the script: columns run from 0 to 319, so "tap 320 10" is just
        // outside the window.
        expectOneLineError(run({"--headless", "--size", "320x200", "--script", script.string()}),
                           script.string() + ":3:");
    }
    // A script that cannot be opened is held to the same rule as a bad line: status 2 and a single
    // line naming the file.
    expectOneLineError(run({"--headless", "--script", (mFolder / "missing.txt").string()}), "missing.txt");
}

TEST_F(LauncherRun, ShotHoldsTheClearedFrame)
{
    fs::path shot = mFolder / "frame.png";
    fs::path script = writeScript("frames 1\nshot " + shot.string() + "\nquit\n");
    // With an archive that holds nothing the splash has no picture to show over its black backdrop.
    const fs::path noData = mFolder / "nodata";
    fs::create_directories(noData);
    // Opening the stream is enough to create the zero-byte archive. The file has to exist, because
    // the launcher gives up at once on a data folder without a data.tpk.
    std::ofstream(noData / "data.tpk", std::ios::binary).flush();
    RunResult result = run({"--headless", "--size", "160x96", "--save-dir", (mFolder / "save").string(),
                            "--data-dir", noData.string(), "--seed", "7", "--script", script.string()});
    // Stops the test here, since a run that failed may have left no picture to load.
    ASSERT_EQ(result.status, 0) << result.err;
    expectCleanJni(result);

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four bytes a pixel whatever the PNG holds, which the index i * 4
    // + c below relies on; channels receives the file's own count.
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no readable PNG at " << shot;
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 96);
    // The first frame holds one opaque colour in every pixel.
    size_t differing = 0;
    for (int i = 0; i < width * height; ++i)
    {
        // Compares each byte with the same channel of the first pixel and counts the differences,
        // so a wrong picture gives one failure with a total instead of one for each of its 15360
        // pixels.
        for (int c = 0; c < 4; ++c)
            differing += pixels[i * 4 + c] != pixels[c];
    }
    EXPECT_EQ(differing, 0u);
    // Checks the first pixel's alpha only; with no differing bytes it holds for the whole picture.
    EXPECT_EQ(pixels[3], 255);
    stbi_image_free(pixels);
}

TEST_F(LauncherRun, LostContextIsRebuiltBehindTheLoadingWindow)
{
    // Frames run on both sides of the loss, and the pause and resume come after it, so they act on
    // the game as it stands once its context was lost.
    fs::path script =
        writeScript("frames 2\nlose-context\nframes 2\npause\nframes 1\nresume\nframes 1\nquit\n");
    RunResult result = run({"--headless", "--size", "160x96", "--save-dir", (mFolder / "save").string(),
                            "--script", script.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    expectCleanJni(result);
    // Only a second start on a new context shows the loading window, with the game's title.
    EXPECT_NE(result.err.find("ShellActivity: Dusktrail Run"), std::string::npos) << result.err;
}

TEST_F(LauncherRun, ScriptedInputGoesThroughCheckedJni)
{
    // Touch 3 keeps its id from down through move to up, with a frame between the move and the
    // release. The script has no quit: it ends with its last line, and the run must still exit
    // with status 0.
    fs::path script = writeScript("frames 1\n"
                                  "tap 10 20\n"
                                  "touch down 3 5 6\ntouch move 3 50 60\nframes 1\ntouch up 3 50 60\n"
                                  "key down Escape\nkey up Escape\nkey down A\nkey up A\n"
                                  "pad down a\npad up a\npad down dpleft\npad up dpleft\n"
                                  "frames 2\n");
    RunResult result = run({"--headless", "--size", "160x96", "--save-dir", (mFolder / "save").string(),
                            "--script", script.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    expectCleanJni(result);
    // A separate check, as expectCleanJni looks only for JNI warnings and fatal errors.
    EXPECT_EQ(result.err.find("Java exception"), std::string::npos) << result.err;
}

TEST_F(LauncherRun, TerminationClosesTheGameInOrder)
{
    // Without a script the game runs on the wall clock until the window is closed; SIGTERM closes
    // it the same way, so the game pauses (and saves) before the process ends.
    pid_t pid = start({"--headless", "--size", "160x96", "--save-dir", (mFolder / "save").string()});
    // Must stop the test before the kill below: with a pid of -1, kill would signal every process
    // the user is allowed to signal.
    ASSERT_GT(pid, 0);
    // Gives the launcher time to get going; a SIGTERM that arrives before the process handles it
    // would simply end it.
    usleep(kRunBeforeClosingMicroseconds);
    kill(pid, SIGTERM);
    RunResult result = finish(pid);
    // finish() reports a status only for a process that exited by itself. Had SIGTERM killed the
    // launcher outright, this would be -1, so 0 shows that it caught the signal and shut down
    // normally.
    EXPECT_EQ(result.status, 0) << result.err;
    expectCleanJni(result);
}

} // namespace
