#pragma once

#include "r3d-bgfx/modules/Timer.h"
#include "r3d-bgfx/resources/SmartResPtr.h"

#include <cstdarg>
#include <deque>
#include <string>

namespace r3dBgfx
{

class ShaderResource;
class MaterialResource;

struct LogLevel
{
    enum Enum
    {
        Error = 1,
        Warning = 2 ///< only the queue-full notice
    };
};

struct LogMessage
{
    std::string text;
    int level = 0;
    float time = 0.0f; ///< seconds since the log was created
};

/// A shader combination that was compiled, for tools that want to list them.
struct ShaderCompilationMessage
{
    SmartResPtr<ShaderResource> shader;
    SmartResPtr<MaterialResource> material; ///< null when compiled without a material
    unsigned long long flags = 0;
};

using MessageCallback = void (*)(int level, const char* message);

/// The renderer's messages: handed to the callback when one is installed, else queued up to a
/// capacity whose last entry is a queue-full notice.
class EngineLog
{
public:
    static constexpr unsigned kMaxMessageLength = 2048;
    static constexpr const char* kQueueFullMessage = "Message queue is full";

    EngineLog();

    /// Formats and hands on a message; only levels 1 and below up to the level limit are kept.
    void write(LogLevel::Enum level, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    /// Records a compiled combination when option 17 is on; takes references on both resources.
    void pushMessage(ShaderResource* shader, unsigned long long flags, MaterialResource* material);

    /// Moves the oldest message into msg; false when there is none.
    bool getMessage(LogMessage& msg);
    bool getMessage(ShaderCompilationMessage& msg);

    int getLevelLimit() const
    {
        return _levelLimit;
    }
    void setLevelLimit(int limit)
    {
        _levelLimit = limit;
    }
    int getMaxNumMessages() const
    {
        return _maxNumMessages;
    }
    void setMaxNumMessages(int count)
    {
        _maxNumMessages = count;
    }
    MessageCallback getMessageCallback() const
    {
        return _callback;
    }
    void setMessageCallback(MessageCallback callback)
    {
        _callback = callback;
    }

private:
    void pushMessage(int level, const char* format, va_list args);

    int _levelLimit = 4;
    MessageCallback _callback = nullptr;
    Timer _timer; ///< runs from the log's creation
    char _textBuf[kMaxMessageLength] = {};
    int _maxNumMessages = 512;
    std::deque<LogMessage> _messages;
    std::deque<ShaderCompilationMessage> _shaderMessages; ///< unbounded
};

} // namespace r3dBgfx
