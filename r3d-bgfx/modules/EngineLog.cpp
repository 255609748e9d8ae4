/*
 * Formats messages into one member buffer, then hands them to the installed callback or queues
 * them with a time stamp until getMessage takes them from the front. Compiled shader combinations
 * go into a second queue of their own.
 */
#include "r3d-bgfx/modules/EngineLog.h"

#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <cstdio>

namespace r3dBgfx
{

EngineLog::EngineLog()
{
    _timer.setEnabled(true);
}

void EngineLog::write(LogLevel::Enum level, const char* format, ...)
{
    if (level > LogLevel::Error || level > _levelLimit)
        return;
    va_list args;
    va_start(args, format);
    pushMessage(level, format, args);
    va_end(args);
}

void EngineLog::pushMessage(int level, const char* format, va_list args)
{
    // Longer text is cut to 2047 characters plus the terminator.
    std::vsnprintf(_textBuf, sizeof(_textBuf), format, args);

    if (_callback)
    {
        // The callback gets the shared buffer, whose text lasts only until the next message
        // overwrites it.
        _callback(level, _textBuf);
        return;
    }

    const float time = _timer.getElapsedTimeMS() / 1000.0f;
    const int count = static_cast<int>(_messages.size());
    // With a maximum of 512, 511 messages fit, the next is replaced by the notice, and later ones
    // are dropped until getMessage makes room.
    if (count < _maxNumMessages - 1)
        _messages.push_back({_textBuf, level, time});
    else if (count == _maxNumMessages - 1)
        _messages.push_back({kQueueFullMessage, LogLevel::Warning, time});
}

void EngineLog::pushMessage(ShaderResource* shader, unsigned long long flags, MaterialResource* material)
{
    if (!Modules::config().ShaderCompilationMessages)
        return;
    ShaderCompilationMessage msg;
    msg.shader = shader;
    msg.material = material;
    msg.flags = flags;
    _shaderMessages.push_back(std::move(msg));
}

bool EngineLog::getMessage(LogMessage& msg)
{
    if (_messages.empty())
        return false;
    msg = std::move(_messages.front());
    _messages.pop_front();
    return true;
}

bool EngineLog::getMessage(ShaderCompilationMessage& msg)
{
    if (_shaderMessages.empty())
        return false;
    msg = std::move(_shaderMessages.front());
    _shaderMessages.pop_front();
    return true;
}

} // namespace r3dBgfx
