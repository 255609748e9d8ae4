/*
 * Compares captured stderr text exactly to check the logger, and feeds known counter values to the
 * timer. Messages go through the static logInternal, which prints only while a cLogger object is
 * alive, so the lifetime of the local logger is part of what these tests prove. The threaded test
 * overlaps logging with the logger's creation and destruction; the stepped clock is tried in a
 * child process and judged by its exit code.
 */
#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"
#include "Core/object/cClassicLocale.h"
#include "Platform/PlatformClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Tovk;

namespace
{
// Returns what one call prints, or an empty string when it prints nothing. An empty message is
// passed as an empty format, not as "%s" with an empty argument, because the logger answers an
// empty format with the category; the surplus argument is then ignored.
std::string logged(eLogSeverity::Enum severity, const char* category, const std::string& message)
{
    testing::internal::CaptureStderr();
    cLogger::logInternal(severity, category, message.empty() ? "" : "%s", message.c_str());
    return testing::internal::GetCapturedStderr();
}
} // namespace

TEST(Logger, WritesOnlyErrorsAndImportantInfo)
{
    cLogger logger;
    // 36 is 32 + 4, two values that are each written alone, so a combination of written severities
    // is covered too.
    struct Case
    {
        int severity;
        bool written;
    } cases[] = {{1, false},  {2, false}, {4, true},  {8, false},
                 {16, false}, {32, true}, {36, true}, {64, true}};
    for (const Case& c : cases)
        EXPECT_EQ(!logged(static_cast<eLogSeverity::Enum>(c.severity), "cat", "hello").empty(), c.written)
            << c.severity;
    EXPECT_EQ(logged(eLogSeverity::CodeError, "cat", "hello"), "I/ravlo: hello\n");
}

TEST(Logger, EmptyFormatWritesTheCategory)
{
    cLogger logger;
    EXPECT_EQ(logged(eLogSeverity::AssetError, "abc", ""), "I/ravlo: abc\n");
}

TEST(Logger, CutsLongMessagesAndIsSilentWithoutALogger)
{
    std::string longMessage(5000, 'x');
    // No cLogger exists yet, so the call that prints below gives nothing here; the declaration has
    // to stay after this check.
    EXPECT_EQ(logged(eLogSeverity::CodeError, "cat", longMessage), "");
    cLogger logger;
    // Of the 5000 characters 4095 are kept and 905 dropped; the prefix and the newline do not
    // count towards that limit.
    EXPECT_EQ(logged(eLogSeverity::CodeError, "cat", longMessage),
              "I/ravlo: " + std::string(4095, 'x') + "\n");
}

TEST(Logger, AFormattingErrorWritesTheFixedText)
{
    // A wide character that the "C" locale cannot convert makes the formatting itself fail.
    cLogger logger;
    cClassicLocale::cScope classic;
    const wchar_t unconvertible[] = {0x100, 0};
    testing::internal::CaptureStderr();
    cLogger::logInternal(eLogSeverity::ImportantInfo, "cat", "name %ls", unconvertible);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "I/ravlo: Error Log message is too long...\n");
}

TEST(Logger, WriteIgnoresTheSeverity)
{
    cLogger logger;
    testing::internal::CaptureStderr();
    logger.write(eLogSeverity::AssetInfo, "plain");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "I/ravlo: plain\n");
}

TEST(Logger, SeverityNames)
{
    EXPECT_STREQ(cLogger::getSeverityName(eLogSeverity::AssetWarning), "AssetWarning");
    EXPECT_STREQ(cLogger::getSeverityName(eLogSeverity::ImportantInfo), "ImportantInfo");
    EXPECT_STREQ(cLogger::getSeverityName(static_cast<eLogSeverity::Enum>(3)), "Unkown");
}

TEST(LoggerThreaded, WorkersLogWhileTheLoggerComesAndGoes)
{
    // Workers, the music thread and the main thread log at once, and the engine creates and
    // destroys the logger while workers already run: every line is whole or absent.
    constexpr int kThreads = 4, kLinesEach = 200;
    // The capture starts before the first worker and is read after the joins, so no worker's line
    // falls outside it.
    testing::internal::CaptureStderr();
    std::atomic<bool> started{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                started.store(true);
                for (int i = 0; i < kLinesEach; ++i)
                    cLogger::logInternal(eLogSeverity::ImportantInfo, "cat", "thread %d line %d", t, i);
            });
    // Without this wait all 50 loggers could come and go before a worker runs, and nothing would
    // overlap.
    while (!started.load())
        std::this_thread::yield();
    for (int round = 0; round < 50; ++round)
        cLogger logger;
    for (std::thread& thread : threads)
        thread.join();
    std::istringstream lines(testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(lines, line);)
    {
        int t = -1, i = -1;
        EXPECT_EQ(std::sscanf(line.c_str(), "I/ravlo: thread %d line %d", &t, &i), 2) << line;
        EXPECT_TRUE(t >= 0 && t < kThreads && i >= 0 && i < kLinesEach) << line;
    }
}

TEST(Timer, CounterDifferences)
{
    EXPECT_EQ(cTimer::getPCDifference(42, 42), 0.0);
    // The counter runs in nanoseconds: 1500000000 / 1000000000 = 1.5, which a double holds
    // exactly, so plain equality works.
    EXPECT_EQ(cTimer::getPCDifference(1000, 1000 + 1500000000LL), 1.5);
    EXPECT_EQ(cTimer::convertToPC(1.5), 1500000000LL);
    long long a = cTimer::getPC(), b = cTimer::getPC();
    EXPECT_LE(a, b);
    EXPECT_GT(cTimer::getUnixTime(), 1700000000);
}

TEST(Timer, SteppedClockMovesOnlyWhenAdvanced)
{
    // Stepping cannot be undone, so it runs in a child process, started afresh because the
    // sanitizers keep threads of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed EXPECT in the child would not reach this process, so the results are gathered in
    // flags and turned into the exit code.
    EXPECT_EXIT(
        {
            platform::PlatformClock::startStepping();
            long long start = cTimer::getPC();
            int startUnix = cTimer::getUnixTime();
            bool frozen = cTimer::getPC() == start && cTimer::getUnixTime() == startUnix;
            platform::PlatformClock::advance(1500000000LL);
            bool advanced = cTimer::getPCDifference(start, cTimer::getPC()) == 1.5;
            int unixStep = cTimer::getUnixTime() - startUnix; // 1.5 s cross one or two whole seconds
            std::exit(frozen && advanced && (unixStep == 1 || unixStep == 2) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
