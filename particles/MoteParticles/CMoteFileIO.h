#pragma once
// The host's byte source as a library file, so that the archive can read from it.

#include "particles/Engine/CAbstractFile.h"
#include "particles/MoteParticles/IMoteFileIO.h"

namespace MoteParticles
{

class CMoteFileIO : public Engine::CAbstractFile
{
public:
    explicit CMoteFileIO(IMoteFileIO& io) : m_IO(io) {}

    long Read(void* buffer, long size) override { return m_IO.Read(buffer, size); }
    long Write(const void* buffer, long size) override { return m_IO.Write(buffer, size); }
    long Seek(long offset, int origin) override { return m_IO.Seek(offset, origin); }
    long Tell() override { return m_IO.Tell(); }

private:
    IMoteFileIO& m_IO;
};

} // namespace MoteParticles
