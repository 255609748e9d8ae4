#include "particles/Engine/CLog.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Engine
{

bool CLog::Init(const char* path, bool reopen)
{
    Done();
    m_pPath = path;
    m_nIndent = 0;
    m_bReOpen = reopen;
    if (!path)
    {
        m_bDisabled = true;
        return true;
    }
    m_bDisabled = false;
    m_pFile = std::fopen(path, "wt");
    if (!m_pFile)
        return false;
    if (m_bReOpen)
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_nBufferSize = kStartBufferSize;
    m_pBuffer = static_cast<char*>(std::malloc(static_cast<size_t>(m_nBufferSize)));
    return m_pBuffer != nullptr;
}

void CLog::Done()
{
    m_Sections.clear();
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_nBufferSize = 0;
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool CLog::FormatMessage(int spare, const char* format, va_list args)
{
    // Grow only while the text does not fit: a formatting error is no reason to keep doubling.
    for (;;)
    {
        va_list attempt;
        va_copy(attempt, args);
        const int written =
            std::vsnprintf(m_pBuffer, static_cast<size_t>(m_nBufferSize - spare + 1), format, attempt);
        va_end(attempt);
        if (written < 0)
            return false;
        if (written + spare < m_nBufferSize)
            return true;
        char* grown = static_cast<char*>(std::realloc(m_pBuffer, static_cast<size_t>(m_nBufferSize) * 2));
        if (!grown)
            return false;
        m_pBuffer = grown;
        m_nBufferSize *= 2;
    }
}

void CLog::WritePrefix()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(m_pFile, "[%02d:%02d:%02d] ", local.tm_hour, local.tm_min, local.tm_sec);
    for (int i = 0; i < m_nIndent * kSpacesPerLevel; ++i)
        std::fputc(' ', m_pFile);
}

void CLog::LogDataPrint(bool prefix)
{
    if (m_bReOpen && !m_pFile && m_pPath)
        m_pFile = std::fopen(m_pPath, "at");
    if (!m_pFile)
        return;
    const char* line = m_pBuffer;
    while (*line)
    {
        const char* end = std::strchr(line, '\n');
        if (prefix)
            WritePrefix();
        if (!end)
        {
            std::fputs(line, m_pFile);
            break;
        }
        std::fwrite(line, 1, static_cast<size_t>(end - line), m_pFile);
        std::fputc('\n', m_pFile);
        line = end + 1;
    }
    std::fflush(m_pFile);
    if (m_bReOpen)
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

void CLog::Write(bool prefix, bool newLine, const char* format, va_list args)
{
    // A line break needs one more character kept free behind the text.
    if (!FormatMessage(newLine ? 2 : 1, format, args))
        return;
    if (newLine)
        std::strcat(m_pBuffer, "\n");
    LogDataPrint(prefix);
}

void CLog::Print(const char* format, ...)
{
    if (!CanPrint())
        return;
    va_list args;
    va_start(args, format);
    Write(true, false, format, args);
    va_end(args);
}

void CLog::PrintLn(const char* format, ...)
{
    if (!CanPrint())
        return;
    va_list args;
    va_start(args, format);
    Write(true, true, format, args);
    va_end(args);
}

void CLog::Append(const char* format, ...)
{
    if (!CanPrint())
        return;
    va_list args;
    va_start(args, format);
    Write(false, false, format, args);
    va_end(args);
}

void CLog::AppendLn(const char* format, ...)
{
    if (!CanPrint())
        return;
    va_list args;
    va_start(args, format);
    Write(false, true, format, args);
    va_end(args);
}

int CLog::BeginSection(const CString& name)
{
    if (m_bDisabled)
        return m_nIndent;
    m_Sections.push_back(name);
    Print("[%s begin]\n", name.c_str());
    return ++m_nIndent;
}

void CLog::EndSection()
{
    if (m_bDisabled || m_Sections.empty())
        return;
    if (m_nIndent > 0)
        --m_nIndent;
    Print("[%s end]\n", m_Sections.back().c_str());
    m_Sections.pop_back();
}

} // namespace Engine
