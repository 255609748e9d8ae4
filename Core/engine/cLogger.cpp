/*
 * Formats printf-style messages into a stack buffer and passes the chosen severities to the
 * Android log. The constructor and destructor keep a count of living loggers, which the static
 * logInternal checks, so it writes nothing while no logger exists.
 */
#include "Core/engine/cLogger.h"

#include "Platform/android/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Tovk
{

cLogger::cLogger()
{
    msAlive.fetch_add(1, std::memory_order_release);
}

cLogger::~cLogger()
{
    msAlive.fetch_sub(1, std::memory_order_release);
}

void cLogger::logInternal(eLogSeverity::Enum severity, const char* category, const char* format, ...)
{
    char buffer[kBufferSize] = {};
    if (format && format[0])
    {
        va_list args;
        va_start(args, format);
        int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
        // Overlong text does not come here: vsnprintf cuts it to 4095 characters and returns the
        // full length. Only a formatting failure is negative.
        if (length < 0)
            std::snprintf(buffer, sizeof(buffer), "%s", "Error Log message is too long...");
    }
    else if (category)
    {
        std::snprintf(buffer, sizeof(buffer), "%s", category);
    }
    if ((severity & kWrittenSeverities) && msAlive.load(std::memory_order_acquire) > 0)
        __android_log_write(ANDROID_LOG_INFO, kTag, buffer);
}

void cLogger::write(eLogSeverity::Enum, const char* text)
{
    // Unlike logInternal, this does not look at the count of living loggers.
    __android_log_write(ANDROID_LOG_INFO, kTag, text);
}

const char* cLogger::getSeverityName(eLogSeverity::Enum severity)
{
    switch (severity)
    {
    case eLogSeverity::AssetInfo:
        return "AssetInfo";
    case eLogSeverity::AssetWarning:
        return "AssetWarning";
    case eLogSeverity::AssetError:
        return "AssetError";
    case eLogSeverity::CodeInfo:
        return "CodeInfo";
    case eLogSeverity::CodeWarning:
        return "CodeWarning";
    case eLogSeverity::CodeError:
        return "CodeError";
    case eLogSeverity::ImportantInfo:
        return "ImportantInfo";
    }
    // Reached by any value that is not exactly one listed severity, such as two combined.
    return "Unkown";
}

} // namespace Tovk
