/*
 * Formats the message into a string of just the needed length; a null format or a failed
 * measurement leaves it empty.
 */
#include "particles/MoteParticles/CMoteException.h"

#include <cstdarg>
#include <cstdio>

namespace MoteParticles
{

CMoteException::CMoteException(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list measure;
    // A vsnprintf call uses up its argument list, so measuring needs a copy.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0)
    {
        m_Message.resize(static_cast<size_t>(length));
        std::vsnprintf(m_Message.data(), m_Message.size() + 1, format, args);
    }
    va_end(args);
}

} // namespace MoteParticles
