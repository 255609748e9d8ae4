#pragma once
// The library's text log. It writes only after Init; until then every print does nothing.

#include "particles/Engine/CStringBase.h"

#include <cstdio>
#include <vector>

namespace Engine
{

class CLog
{
public:
    CLog() = default;
    ~CLog() { Done(); }
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    /// Creates (empties) the log file; without a path the log stays disabled.
    bool Init(const char* path, bool reopen);
    void Done();

    void Print(const char* format, ...);
    void PrintLn(const char* format, ...);
    void Append(const char* format, ...);
    void AppendLn(const char* format, ...);

    /// The new indentation level.
    int BeginSection(const CString& name);
    void EndSection();

    void SetAppendMode() { m_bReOpen = false; }
    void SetReOpenMode() { m_bReOpen = true; }

private:
    static constexpr int kStartBufferSize = 1024;
    static constexpr int kSpacesPerLevel = 4;

    bool CanPrint() const { return !m_bDisabled && m_pBuffer; }
    /// Formats into the buffer, keeping `spare` characters free after the text; false on failure.
    bool FormatMessage(int spare, const char* format, va_list args);
    void LogDataPrint(bool prefix);
    /// One formatted message, ended with a line break when `newLine`, after the indent when `prefix`.
    void Write(bool prefix, bool newLine, const char* format, va_list args);
    void WritePrefix();

    bool m_bReOpen = false;
    const char* m_pPath = nullptr;
    FILE* m_pFile = nullptr;
    int m_nIndent = 0;
    std::vector<CString> m_Sections;
    bool m_bDisabled = false;
    char* m_pBuffer = nullptr;
    int m_nBufferSize = 0;
};

} // namespace Engine
