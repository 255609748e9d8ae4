/*
 * Writes log lines to stderr as priority letter, tag and text. The formatting calls funnel into
 * one writer, whose mutex keeps lines from different threads whole.
 */
#include "Platform/android/log.h"

#include <cstdio>
#include <mutex>

namespace
{
constexpr int kLineLimit = 4096; // the device log cuts lines at this length too

// Built on first use, so code that logs during static initialisation finds a ready mutex.
std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

char priorityLetter(int priority)
{
    // Indexed by priority: 4 gives 'I'. Values outside the table give '?'.
    static constexpr char kLetters[] = "??VDIWEFS";
    return (priority >= 0 && priority <= ANDROID_LOG_SILENT) ? kLetters[priority] : '?';
}
} // namespace

int __android_log_write(int priority, const char* tag, const char* text)
{
    if (priority == ANDROID_LOG_SILENT)
        return 0;
    std::lock_guard<std::mutex> lock(logMutex());
    int written =
        std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag ? tag : "", text ? text : "");
    std::fflush(stderr);
    return written < 0 ? -1 : 1;
}

int __android_log_vprint(int priority, const char* tag, const char* format, va_list args)
{
    char line[kLineLimit];
    // Longer text is cut to 4095 characters and the closing zero.
    std::vsnprintf(line, sizeof(line), format, args);
    return __android_log_write(priority, tag, line);
}

int __android_log_print(int priority, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = __android_log_vprint(priority, tag, format, args);
    va_end(args);
    return result;
}
