/*
 * Names the files of a data folder in two ways: as they lie loose on disk, and as the directory of
 * a packed archive lists them. Loose names come back sorted, archive names in stored order. Only
 * the archive reader reports failures, through its error text and an empty list.
 */
#include "BuiltData.h"

#include "Core/files/cByteReader.h"
#include "Core/files/cPackage.h"
#include "Core/files/cPackageBrotli.h"
#include "Core/files/cPackageFormat.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace datacoverage
{

namespace fs = std::filesystem;

std::vector<std::string> looseFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::is_directory(folder))
        return names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        // Tests the file's own name only, so files inside a dot folder are still listed.
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
            continue;
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        // The comparison uses the path relative to the folder, which leaves out the archive at the
        // top level but not one of the same name deeper down.
        if (name != kArchiveName)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> archiveEntries(const fs::path& archive, std::string& error)
{
    std::ifstream in(archive, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Tovk::cByteReader header(bytes.data(), unsigned(bytes.size()));
    // Magic, version, the unused word and the digest, then the flags.
    const uint8_t* magic = header.readSpan(4);
    const uint32_t version = header.readU32();
    header.skip(4 + Tovk::tpk::kDigestSize);
    const uint32_t flags = header.readU32();
    // This word is present only when its flag is set; reading it regardless would shift the length
    // and everything after it.
    const uint32_t blockSize = (flags & Tovk::tpk::kFlagHasBlockSize) ? header.readU32() : 0;
    const uint32_t length = header.readU32() ^ Tovk::tpk::kScrambleWord;
    const uint8_t* stored = header.readSpan(length);
    // One check covers all the reads above. failed() comes first, so magic is not compared after a
    // short read.
    if (header.failed() || std::memcmp(magic, Tovk::tpk::kMagic, 4) != 0 || version != Tovk::tpk::kVersion)
    {
        error = "no archive header";
        return {};
    }
    // The next call changes its buffer in place, while stored points into the constant file bytes.
    std::vector<uint8_t> compressed(stored, stored + length);
    Tovk::cPackage::obfuscate(compressed.data(), int(compressed.size()));
    unsigned size = 0;
    void* decoded = Tovk::BrotliDecompress(compressed.data(), int(compressed.size()), &size, int(blockSize));
    if (!decoded)
    {
        error = "the directory does not decompress";
        return {};
    }
    // Frees the decoded directory on every return below.
    const std::unique_ptr<void, void (*)(void*)> directory(decoded, Tovk::BrotliFree);

    Tovk::cByteReader reader(decoded, size);
    std::vector<std::string> names;
    const uint32_t count = reader.readU32();
    for (uint32_t i = 0; i < count && !reader.failed(); ++i)
    {
        const uint32_t nameLength = reader.readU32();
        const uint8_t* name = reader.readSpan(nameLength);
        const uint32_t value = reader.readU32();
        const uint8_t entryFlags = reader.readU8();
        // For an inline entry, value is the length of data that follows right here; it must be
        // stepped over to reach the next name.
        if ((entryFlags & Tovk::tpk::kEntryInline) && !reader.readSpan(value))
            break;
        if (!reader.failed())
            names.emplace_back(reinterpret_cast<const char*>(name), nameLength);
    }
    // A directory cut short yields no names at all, not the ones read so far.
    if (reader.failed())
    {
        error = "the directory ends inside an entry";
        return {};
    }
    return names;
}

} // namespace datacoverage
