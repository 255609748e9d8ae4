#pragma once
// The library's read-only file handle: a disk file, or a member of a package file.

#include "particles/Engine/CAbstractFile.h"
#include "particles/Engine/CInFile.h"
#include "particles/Engine/CStdioFile.h"
#include "particles/Engine/CStringBase.h"

#include <cstdio>
#include <memory>

namespace Engine
{

class CFile : public CAbstractFile
{
public:
    CFile() = default;
    ~CFile() override { Close(); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool Open(const char* path);
    bool Open(const CString& path) { return Open(path.c_str()); }
    bool OpenSafe(const char* path) { return Open(path); }

    /// Takes the stream, which Close closes; reads see all of it.
    void SetFile(FILE* file);
    void SetPakFile(FILE* file, long start, long length, bool inPackage);
    /// Reads a part of another file, which stays the caller's.
    void SetPakFile(CAbstractFile* file, long start, long length, bool inPackage);

    long Read(void* buffer, long size) override;
    long Write(const void*, long) override { return 0; }
    long Seek(long offset, int origin) override;
    long Tell() override;
    long GetSize() override;

    const CString& GetFileName() const { return m_Name; }
    bool IsInPackage() const { return m_bInPackage; }
    bool IsOpen() const { return m_pWindow != nullptr; }
    void Close();

private:
    CString m_Name;
    std::unique_ptr<CStdioFile> m_pStdio;
    std::unique_ptr<CInFile> m_pWindow;
    bool m_bInPackage = false;
};

} // namespace Engine
