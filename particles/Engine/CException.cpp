#include "particles/Engine/CException.h"

#include <cstdarg>

namespace Engine
{

CException::CException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_Message.FormatStatic(format, args);
    va_end(args);
}

} // namespace Engine
