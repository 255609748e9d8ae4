#pragma once
// A stdio stream as a library file; the stream stays open when the object goes.

#include "particles/Engine/CAbstractFile.h"

#include <cstdio>

namespace Engine
{

class CStdioFile : public CAbstractFile
{
public:
    explicit CStdioFile(FILE* file) : m_pFile(file) {}

    long Read(void* buffer, long size) override;
    long Write(const void* buffer, long size) override;
    long Seek(long offset, int origin) override;
    long Tell() override;
    long GetSize() override;

    FILE* GetStream() const { return m_pFile; }

private:
    FILE* m_pFile;
};

} // namespace Engine
