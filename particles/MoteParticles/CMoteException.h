#pragma once
// An error of the particle library with its message; the library reports failures by null results
// and negative codes, so nothing raises it yet.

#include <string>

namespace MoteParticles
{

class CMoteException
{
public:
    /// The message formatted printf-style.
    explicit CMoteException(const char* format, ...);

    const char* GetExceptionMessage() const { return m_Message.c_str(); }

private:
    std::string m_Message; ///< A copy of the exception holds its own copy of the text.
};

} // namespace MoteParticles
