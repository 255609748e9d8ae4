#pragma once
// A window onto part of another file, as package files hold their members.

#include "particles/Engine/CAbstractFile.h"

namespace Engine
{

class CInFile : public CAbstractFile
{
public:
    /// The window [start, start + length); a negative length reaches to the file's end.
    CInFile(CAbstractFile& file, long start, long length);

    long Read(void* buffer, long size) override;
    long Write(const void* buffer, long size) override;
    /// Positions are clamped into the window.
    long Seek(long offset, int origin) override;
    long Tell() override;
    long GetSize() override { return m_nLength; }

private:
    long BytesLeft() const;

    CAbstractFile& m_File;
    long m_nStart;
    long m_nLength;
    long m_nPosition; ///< Absolute position in the file.
};

} // namespace Engine
