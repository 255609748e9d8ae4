/*
 * Opens an archive, turns its directory into a map from lower-case names to entries, and fills
 * cFile objects from it. The constructor does the header and directory work under gPackageMutex;
 * loadFile then looks the name up, takes the lock only in readStored, and unscrambles and decodes
 * the private buffer afterwards. The map and the directory bytes do not change after construction,
 * so look-ups and inline entries need no lock. The methods ending in Locked expect the caller to
 * hold the mutex, which is not recursive.
 */
#include "Core/files/cPackage.h"

#include "Core/engine/cLogger.h"
#include "Core/files/MD5.h"
#include "Core/files/cByteReader.h"
#include "Core/files/cFile.h"
#include "Core/files/cPackageBrotli.h"
#include "Core/files/cPackageFormat.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace Tovk
{

namespace
{

constexpr const char* kCategory = "Files";
/// Names are copied into a buffer of this size for the look-up.
constexpr size_t kNameBufferSize = 1024;
constexpr unsigned kChecksumPiece = 16384;

// Serialises all archive file access, including the hand-over of the one open file.
std::mutex gPackageMutex;
cPackage* gOpenPackage = nullptr; ///< The archive whose reader is open; guarded by gPackageMutex.

void putWord(uint8_t* bytes, uint32_t value)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

uint64_t alignUp(uint64_t value)
{
    return (value + tpk::kAlignment - 1) / tpk::kAlignment * tpk::kAlignment;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

void cPackage::sFreeDeleter::operator()(void* bytes) const
{
    // The directory comes from BrotliDecompress, so it must go back through BrotliFree, not
    // delete.
    BrotliFree(bytes);
}

void cPackage::obfuscate(void* data, int size)
{
    if (!data || size < 4)
        return;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    // Only whole words count: 10 bytes give 2 words and leave the last 2 bytes alone, while 100
    // bytes are capped at 4 words.
    const unsigned words = std::min<unsigned>(unsigned(size) / 4, tpk::kScrambledWords);
    for (unsigned i = 0; i < words; ++i)
        putWord(bytes + 4 * i, cByteReader::loadU32(bytes + 4 * i) ^ tpk::kScrambleWord);
}

cPackage::cPackage(const char* path, ePackageMode::Enum mode) : mPath(path ? path : "")
{
    std::lock_guard<std::mutex> lock(gPackageMutex);
    if (gOpenPackage)
    {
        gOpenPackage->closeReaderLocked();
        cLogger::logInternal(eLogSeverity::ImportantInfo, kCategory, "Closing previous package");
    }
    mReader = std::make_unique<cLowFile>(mPath.c_str());
    // A size of 0 stands for a missing file as well as an empty one; mOpened then stays false.
    if (mReader->GetSize() == 0)
    {
        mReader.reset();
        return;
    }
    // This has to precede readHeader, which reads on from the reader's current position: the
    // swapped-in memory reader starts at 0.
    if (mode == ePackageMode::FullInMemory)
        loadWhole();
    readHeader();
    gOpenPackage = this;
    mOpened = true;
}

cPackage::~cPackage()
{
    std::lock_guard<std::mutex> lock(gPackageMutex);
    if (gOpenPackage == this)
        gOpenPackage = nullptr;
    mReader.reset();
}

void cPackage::loadWhole()
{
    cLowFile file(mPath.c_str());
    const unsigned size = file.GetSize();
    void* memory = std::malloc(size);
    // On failure the block is freed here and mReader stays on the file; on success the new reader
    // takes the block over.
    if (!memory || !file.Read(memory, size))
    {
        std::free(memory);
        cLogger::logInternal(eLogSeverity::CodeError, kCategory,
                             "ePackageMode::FullInMemory failed. falling back to HeaderInMemory");
        return;
    }
    mReader = std::make_unique<cLowFile>(memory, size);
}

bool cPackage::readWord(uint32_t* value)
{
    uint8_t bytes[4];
    if (!mReader->Read(bytes, sizeof(bytes)))
        return false;
    *value = cByteReader::loadU32(bytes);
    return true;
}

void cPackage::readHeader()
{
    // Magic, version, the unused word, the digest and the flags.
    constexpr unsigned kFixedHeader = 32;
    uint8_t header[kFixedHeader];
    if (!mReader->Read(header, 4) || std::memcmp(header, tpk::kMagic, 4) != 0)
        return;
    if (!mReader->Read(header + 4, 4))
        return;
    cByteReader reader(header, sizeof(header));
    reader.skip(4);
    const uint32_t version = reader.readU32();
    if (version != tpk::kVersion)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kCategory, "unsupported tpk version: %d",
                             int(version));
        return;
    }
    if (!mReader->Read(header + 8, kFixedHeader - 8))
        return;
    reader.skip(4);
    reader.readBytes(mDigest, sizeof(mDigest));
    mFlags = reader.readU32();
    if ((mFlags & tpk::kFlagHasBlockSize) && !readWord(&mBlockSize))
        return;
    uint32_t length = 0;
    if (!readWord(&length))
        return;
    length ^= tpk::kScrambleWord; // the length is one scrambled word
    if (length < 5)
        return;
    readDirectory(length);
}

bool cPackage::readDirectory(uint32_t compressedLength)
{
    // Checked before the allocation below, so a bad length cannot ask for more memory than the
    // file has bytes.
    if (compressedLength > mReader->GetSize() - mReader->Tell())
        return false;
    std::vector<uint8_t> compressed(compressedLength);
    if (!mReader->Read(compressed.data(), compressedLength))
        return false;
    obfuscate(compressed.data(), int(compressedLength));
    // Taken after the directory was read, so it is the offset just past it. With a 32-byte header,
    // the length word and 100 directory bytes that is 136, which aligns to 144.
    uint64_t dataStart = mReader->Tell();
    if (mFlags & tpk::kFlagAligned)
        dataStart = alignUp(dataStart);

    unsigned size = 0;
    void* directory = BrotliDecompress(compressed.data(), int(compressedLength), &size, int(mBlockSize));
    if (!directory)
        return false;
    mDirectory.reset(static_cast<unsigned char*>(directory));
    mDirectorySize = size;
    if (!parseDirectory(dataStart))
    {
        cLogger::logInternal(eLogSeverity::AssetError, kCategory, "invalid directory in %s", mPath.c_str());
        // Parsing may have listed some entries before it failed; a half-read directory lists none.
        mEntries.clear();
        return false;
    }
    return true;
}

bool cPackage::parseDirectory(uint64_t dataStart)
{
    cByteReader reader(mDirectory.get(), mDirectorySize);
    // The smallest entry is a name length, a value and the flags.
    constexpr unsigned kSmallestEntry = 9;
    const uint32_t count = reader.readU32();
    if (reader.failed() || !reader.canHold(count, kSmallestEntry))
        return false;

    // Shared entries name earlier ones by index; an entry that could not be listed stays unlisted
    // for those that share it.
    std::vector<sEntry> byIndex(count);
    std::vector<bool> listed(count, false);
    uint64_t place = dataStart;
    std::string name;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t nameLength = reader.readU32();
        if (nameLength > tpk::kMaxNameLength)
            return false;
        const uint8_t* nameBytes = reader.readSpan(nameLength);
        const uint32_t value = reader.readU32();
        const uint8_t flags = reader.readU8();
        if (reader.failed())
            return false;
        name.assign(reinterpret_cast<const char*>(nameBytes), nameLength);
        for (char& c : name)
            c = lowerAscii(c);

        sEntry entry;
        entry.flags = flags;
        if (flags & tpk::kEntryInline)
        {
            entry.length = value;
            // The offset is taken before readSpan moves past the bytes; loadInline adds it to the
            // start of mDirectory.
            entry.place = reader.position();
            if (!reader.readSpan(value))
                return false;
            // Inline bytes are served as they stand, whatever the compressed bit says.
            entry.flags = tpk::kEntryInline;
        }
        else if (flags & tpk::kEntryShared)
        {
            // Only a smaller index can be shared, which also keeps listed[value] in range.
            if (value >= i || !listed[value])
            {
                cLogger::logInternal(eLogSeverity::AssetError, kCategory,
                                     "entry %s shares a missing entry %u", name.c_str(), value);
                continue;
            }
            entry = byIndex[value];
            // Place and length come from the target, and so does the inline bit, since it tells
            // which region place refers to; the compressed bit is the sharer's own. A compressed
            // sharer of an inline entry gets 0x40 | 0x80 = 0xC0.
            entry.flags = (entry.flags & tpk::kEntryInline) | (flags & tpk::kEntryCompressed);
        }
        else
        {
            entry.length = value;
            entry.place = place;
            entry.flags = flags & tpk::kEntryCompressed;
            // Only stored entries move the running offset. In an aligned archive 100 bytes at 144
            // put the next entry at 256, while length stays 100.
            place += (mFlags & tpk::kFlagAligned) ? alignUp(value) : value;
        }
        byIndex[i] = entry;
        listed[i] = true;
        // A repeated name replaces the earlier one in the map, but byIndex keeps both for later
        // sharers.
        mEntries[name] = entry;
    }
    return true;
}

const cPackage::sEntry* cPackage::find(const char* name) const
{
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    if (length >= kNameBufferSize)
        return nullptr;
    char lower[kNameBufferSize];
    for (size_t i = 0; i <= length; ++i)
        lower[i] = lowerAscii(name[i]);
    auto found = mEntries.find(std::string(lower, length));
    // The pointer stays valid as long as the archive, because the map is not changed after
    // construction.
    return found == mEntries.end() ? nullptr : &found->second;
}

bool cPackage::fileExists(const char* name)
{
    {
        std::lock_guard<std::mutex> lock(gPackageMutex);
        if (gOpenPackage != this || !mReader || !mReader->IsValid())
            return false;
    }
    return find(name) != nullptr;
}

bool cPackage::loadFile(cFile* file, const char* name)
{
    const sEntry* entry = find(name);
    if (!entry)
        return false;
    if (entry->flags & tpk::kEntryInline)
    {
        if (!loadInline(file, *entry))
            file->setState(eFileState::Failed);
        return true;
    }

    void* buffer = readStored(*entry);
    if (!buffer)
    {
        file->setData(nullptr, 0);
        file->setState(eFileState::Failed);
        return true;
    }
    // Only the leading words are scrambled; the cap keeps a length beyond an int meaningful.
    obfuscate(buffer, int(std::min<uint32_t>(entry->length, tpk::kScrambledBytes)));
    unsigned size = entry->length;
    if (entry->flags & tpk::kEntryCompressed)
    {
        // Fewer than 4 bytes cannot hold the head word, so that counts as a failed decode.
        void* decoded = entry->length >= 4
                            ? BrotliDecompress(buffer, int(entry->length), &size, int(mBlockSize))
                            : nullptr;
        std::free(buffer);
        buffer = decoded;
        if (!buffer)
        {
            file->setData(nullptr, 0);
            file->setState(eFileState::Failed);
            return true;
        }
    }
    file->setData(buffer, size);
    file->setState(eFileState::Loaded);
    return true;
}

bool cPackage::loadInline(cFile* file, const sEntry& entry) const
{
    const unsigned char* bytes = mDirectory.get() + entry.place;
    // parseDirectory clears the bit on plain inline entries, so it is set only for a shared entry
    // that asks for decoding.
    if (!(entry.flags & tpk::kEntryCompressed))
    {
        // These bytes belong to mDirectory, so the file gets a copy; a decoded buffer is new and
        // is handed over instead.
        if (!file->copyData(bytes, entry.length))
            return false;
        file->setState(eFileState::Loaded);
        return true;
    }
    unsigned size = 0;
    void* decoded =
        entry.length >= 4 ? BrotliDecompress(bytes, int(entry.length), &size, int(mBlockSize)) : nullptr;
    if (!decoded)
        return false;
    file->setData(decoded, size);
    file->setState(eFileState::Loaded);
    return true;
}

void* cPackage::readStored(const sEntry& entry)
{
    // Held from the reader check through the read: Seek and Read share one position, and another
    // archive could close the reader in between.
    std::lock_guard<std::mutex> lock(gPackageMutex);
    if (!mReader || !mReader->IsValid())
        reopenLocked();
    // The length comes from the directory: it is checked against the file before it is allocated.
    if (!mReader->IsValid() || entry.place + entry.length > mReader->GetSize())
        return nullptr;
    // At least one byte is requested so that null means failure and not an empty entry.
    void* buffer = std::malloc(entry.length ? entry.length : 1);
    if (buffer && mReader->Seek(unsigned(entry.place)) && mReader->Read(buffer, entry.length))
        return buffer;
    std::free(buffer);
    return nullptr;
}

void cPackage::reopenLocked()
{
    if (gOpenPackage && gOpenPackage != this)
        gOpenPackage->closeReaderLocked();
    // The path is opened afresh, so an archive held in memory is read from its file after another
    // one has closed it.
    mReader = std::make_unique<cLowFile>(mPath.c_str());
    gOpenPackage = this;
}

void cPackage::closeReaderLocked()
{
    mReader.reset();
    if (gOpenPackage == this)
        gOpenPackage = nullptr;
}

bool cPackage::verifyMD5Checksum(const char* key)
{
    MD5 digest;
    if (key)
        digest.update(key, unsigned(std::strlen(key)));
    {
        // Held for the whole file, so stored reads from other archives wait until all bytes are
        // digested.
        std::lock_guard<std::mutex> lock(gPackageMutex);
        if (!mReader || !mReader->IsValid())
            reopenLocked();
        const unsigned size = mReader->GetSize();
        if (size < tpk::kDigestedFrom || !mReader->Seek(tpk::kDigestedFrom))
            return false;
        std::vector<unsigned char> piece(kChecksumPiece);
        // Works in pieces to bound memory: a 40000-byte file leaves 39972 bytes, read as 16384,
        // 16384 and 7204.
        for (unsigned left = size - tpk::kDigestedFrom; left > 0;)
        {
            const unsigned length = std::min(left, kChecksumPiece);
            if (!mReader->Read(piece.data(), length))
                return false;
            digest.update(piece.data(), length);
            left -= length;
        }
    }
    digest.finalize();
    char stored[2 * sizeof(mDigest) + 1];
    // Each call writes two digits and a terminator that the next call overwrites; the last
    // terminator fills the 33rd char.
    for (size_t i = 0; i < sizeof(mDigest); ++i)
        std::snprintf(stored + 2 * i, 3, "%02x", mDigest[i]);
    return digest.hexdigest() == stored;
}

} // namespace Tovk
