// Archives from outside bytes: the header, the directory walk, every kind of entry and the
// decompression of single streams and blocks.
//
// Names the seeds use are asked for; the fuzzer mutates everything around them. Archives whose
// block size exceeds kMaxBlockSize are skipped: a block-mode entry may then ask for that many bytes
// per block, a legitimate request for memory rather than a fault.

#include "Core/files/cByteReader.h"
#include "Core/files/cFile.h"
#include "Core/files/cPackage.h"
#include "Core/files/cPackageBrotli.h"
#include "Core/object/shared_ptr.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

constexpr uint32_t kMaxBlockSize = 1 << 16;
constexpr unsigned kBlockSizeOffset = 32;
constexpr uint32_t kHasBlockSize = 4;
constexpr unsigned kFlagsOffset = 28;

const char* const kNames[] = {"a", "b", "c", "d", "e", "levels/level1.lvl", "LEVELS/Level1.LVL", ""};

const std::string& archivePath()
{
    static const std::string path = "/tmp/fuzz-archive-" + std::to_string(::getpid()) + ".tpk";
    return path;
}

bool blockSizeIsModest(const uint8_t* data, size_t size)
{
    if (size < kBlockSizeOffset + 4)
        return true;
    if (!(Tovk::cByteReader::loadU32(data + kFlagsOffset) & kHasBlockSize))
        return true;
    return Tovk::cByteReader::loadU32(data + kBlockSizeOffset) <= kMaxBlockSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!blockSizeIsModest(data, size))
        return 0;
    FILE* out = std::fopen(archivePath().c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    for (Tovk::ePackageMode::Enum mode :
         {Tovk::ePackageMode::HeaderInMemory, Tovk::ePackageMode::FullInMemory})
    {
        Tovk::cPackage package(archivePath().c_str(), mode);
        for (const char* name : kNames)
        {
            Tovk::shared_ptr<Tovk::cFile> file(new Tovk::cFile());
            if (package.loadFile(file.get(), name) && file->getState() == Tovk::eFileState::Loaded &&
                file->getSize())
            {
                // Touch every byte, so that a wrong size shows as a read out of bounds.
                volatile uint8_t sum = 0;
                for (unsigned i = 0; i < file->getSize(); ++i)
                    sum = uint8_t(sum + file->getData()[i]);
            }
            package.fileExists(name);
        }
    }

    // The same bytes as compressed data on their own, with a small block size.
    if (size <= 1u << 20)
    {
        unsigned outSize = 0;
        void* decoded = Tovk::BrotliDecompress(data, int(size), &outSize, 64);
        Tovk::BrotliFree(decoded);
    }
    return 0;
}
