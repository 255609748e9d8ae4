#pragma once
// An error message record of the helper layer; the library itself never throws it.

#include "particles/Engine/CStringBase.h"

namespace Engine
{

class CException
{
public:
    explicit CException(const char* format, ...);

    const CString& GetMessage() const { return m_Message; }

private:
    CString m_Message;
};

} // namespace Engine
