#include "particles/Engine/CFile.h"

#include "particles/Engine/CFileManager.h"
#include "particles/Engine/CLog.h"
#include "particles/Engine/CSingleton.h"

namespace Engine
{

bool CFile::Open(const char* path)
{
    if (!path || !CSingleton<CFileManager>::GetSingleton().OpenFile(*this, path))
    {
        CSingleton<CLog>::GetSingleton().PrintLn("CFile::Open(...) : Unable to open file '%s'",
                                                 path ? path : "");
        return false;
    }
    m_Name = path;
    return true;
}

void CFile::SetFile(FILE* file)
{
    Close();
    m_pStdio = std::make_unique<CStdioFile>(file);
    m_pWindow = std::make_unique<CInFile>(*m_pStdio, 0, -1);
}

void CFile::SetPakFile(FILE* file, long start, long length, bool inPackage)
{
    Close();
    m_pStdio = std::make_unique<CStdioFile>(file);
    m_pWindow = std::make_unique<CInFile>(*m_pStdio, start, length);
    m_bInPackage = inPackage;
}

void CFile::SetPakFile(CAbstractFile* file, long start, long length, bool inPackage)
{
    Close();
    if (!file)
        return;
    m_pWindow = std::make_unique<CInFile>(*file, start, length);
    m_bInPackage = inPackage;
}

long CFile::Read(void* buffer, long size)
{
    return m_pWindow ? m_pWindow->Read(buffer, size) : 0;
}

long CFile::Seek(long offset, int origin)
{
    return m_pWindow ? m_pWindow->Seek(offset, origin) : -1;
}

long CFile::Tell()
{
    return m_pWindow ? m_pWindow->Tell() : -1;
}

long CFile::GetSize()
{
    return m_pWindow ? m_pWindow->GetSize() : 0;
}

void CFile::Close()
{
    m_Name.Release();
    m_pWindow.reset();
    if (m_pStdio)
    {
        std::fclose(m_pStdio->GetStream());
        m_pStdio.reset();
    }
    m_bInPackage = false;
}

} // namespace Engine
