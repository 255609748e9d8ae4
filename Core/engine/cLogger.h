#pragma once

#include "Core/engine/eLogSeverity.h"
#include "Core/object/cSingleton.h"

#include <atomic>

namespace Tovk
{

/// Writes the engine's messages to the device log under the tag "ravlo". Only errors and important
/// information reach the log; the other severities are formatted and dropped. Safe on any thread.
class cLogger : public cSingleton<cLogger>
{
public:
    static constexpr int kBufferSize = 4096;
    static constexpr const char* kTag = "ravlo";
    /// The severities that are written; the rest are dropped.
    static constexpr int kWrittenSeverities =
        eLogSeverity::AssetError | eLogSeverity::CodeError | eLogSeverity::ImportantInfo;

    cLogger();
    ~cLogger();
    cLogger(const cLogger&) = delete;
    cLogger& operator=(const cLogger&) = delete;

    /// Formats and writes one message; an empty format writes the category itself.
    static void logInternal(eLogSeverity::Enum severity, const char* category, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    /// Writes the text whatever its severity.
    void write(eLogSeverity::Enum severity, const char* text);
    static const char* getSeverityName(eLogSeverity::Enum severity);

private:
    /// Loggers alive, readable from every thread that logs (the singleton pointer is not).
    static inline std::atomic<int> msAlive{0};
};

} // namespace Tovk

/// Shorthands for the common severities: TOVK_LOG_ERROR("Files", "missing %s", name).
#define TOVK_LOG_ERROR(category, ...)                                                                        \
    ::Tovk::cLogger::logInternal(::Tovk::eLogSeverity::CodeError, category, __VA_ARGS__)
#define TOVK_LOG_INFO(category, ...)                                                                         \
    ::Tovk::cLogger::logInternal(::Tovk::eLogSeverity::ImportantInfo, category, __VA_ARGS__)
