#pragma once

#include "particles/MoteParticles/IMoteFileIO.h"
#include "r3d-bgfx/resources/Resource.h"

#include <string>

namespace MoteParticles
{
class IMoteFile;
}

namespace r3dMote
{

/// Bytes in memory as the particle library's byte source. Reads and writes never pass the end.
class cParticleFileIO : public MoteParticles::IMoteFileIO
{
public:
    cParticleFileIO(char* data, long size) : mData(data), mSize(size) {}

    long Read(void* buffer, long n) override;
    long Write(const void* buffer, long n) override;
    /// Always 0. Origin 0 and 1 stop at the end; origin 2 counts back from the end for offsets above 0.
    long Seek(long offset, int origin) override;
    long Tell() override { return mPosition; }

private:
    char* mData;
    long mSize;
    long mPosition = 0;
};

/// A loaded effect file (resource type 101). Data the library rejects is logged and leaves the
/// resource loaded without a file; nodes made from it draw nothing.
class MoteResource : public r3dBgfx::Resource
{
public:
    static constexpr const char* kTypeName = "Mote";

    static r3dBgfx::Resource* factoryFunc(const std::string& name, int flags);

    MoteResource(const std::string& name, int flags);
    ~MoteResource() override;

    void initDefault() override;
    void release() override;
    bool load(const char* data, int size) override;
    /// Device loss destroys the file's textures, the rebuild makes them again; the file stays.
    void reset(bool lost) override;

    /// Releases, empties and logs the message.
    void raiseError(const std::string& message, int line = -1);

    MoteParticles::IMoteFile* getFile() const { return mFile; }

private:
    MoteParticles::IMoteFile* mFile = nullptr; ///< owned
};

} // namespace r3dMote
