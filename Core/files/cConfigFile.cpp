/*
 * Turns the settings store into one signed byte buffer and back. Writing adds up the size first,
 * then emits the header, the records kind by kind and a digest over all of it. Reading takes two
 * calls in a fixed order: check() verifies the signature and header, and readRecords() relies on
 * those lengths without testing them again. Records come in through cConfig's setters, while
 * writing walks its maps directly as a friend.
 */
#include "Core/files/cConfigFile.h"

#include "Core/engine/cLogger.h"
#include "Core/files/MD5.h"
#include "Core/files/cByteReader.h"
#include "Core/files/cConfig.h"

#include <cstring>
#include <limits>

namespace Tovk
{

namespace
{
constexpr const char* kCategory = "Config";

/// Name and value sizes of one record, and the record's size from its kind on.
uint64_t recordSize(const std::string& name, uint64_t valueSize)
{
    // The 1 is the name's terminating zero: a float named "vol" takes 8 + 3 + 1 + 4 = 16 bytes.
    // The sum is 64 bits wide so that write() can detect an oversized store before a size is cut
    // to 32 bits.
    return cConfigFile::kRecordHeadSize + name.size() + 1 + valueSize;
}

void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Shifting makes the byte order independent of the processor: 0x01020304 goes out as 04 03 02
    // 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void appendRecordHead(std::vector<uint8_t>& out, uint32_t kind, const std::string& name, uint64_t valueSize)
{
    appendU32(out, kind);
    appendU32(out, static_cast<uint32_t>(recordSize(name, valueSize)));
    appendBytes(out, name.c_str(), name.size() + 1);
}

uint32_t bitsOf(float value)
{
    // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, where a
    // cast would give 1.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

/// One record's name and value into the store; false when the record does not hold them whole.
bool readRecord(uint32_t kind, cByteReader& record, cConfig& into)
{
    // Tested before the name is read, because the layout of an unknown kind is unknown too. It
    // also leaves blob as the one kind that reaches the default branch.
    if (kind != cConfigFile::kKindFloat && kind != cConfigFile::kKindInt &&
        kind != cConfigFile::kKindString && kind != cConfigFile::kKindBlob)
        return true; // a kind of a later version: skipped by its size
    const char* name = record.readCString();
    if (!name)
        return false;
    switch (kind)
    {
    case cConfigFile::kKindFloat:
    {
        float value = record.readFloat();
        if (record.ok())
            into.setFloat(name, value);
        break;
    }
    case cConfigFile::kKindInt:
    {
        int value = record.readI32();
        if (record.ok())
            into.setInt(name, value);
        break;
    }
    case cConfigFile::kKindString:
    {
        if (const char* text = record.readCString())
            into.setString(name, text);
        break;
    }
    default:
    {
        uint32_t length = record.readU32();
        if (const uint8_t* bytes = record.readSpan(length))
            into.setBlob(name, bytes, length);
        break;
    }
    }
    return record.ok();
}
} // namespace

std::string cConfigFile::digest(const std::string& key, const uint8_t* data, size_t size)
{
    MD5 md5;
    md5.update(key.data(), static_cast<unsigned>(key.size()));
    md5.update(data, static_cast<unsigned>(size));
    md5.update(kCheckConstant, static_cast<unsigned>(sizeof(kCheckConstant)));
    return md5.finalize().hexdigest();
}

bool cConfigFile::check(const std::string& key, const uint8_t* data, size_t size, uint32_t* counter)
{
    if (counter)
        *counter = 0;
    if (!data || size <= kDigestLength)
        return false;
    const size_t signedSize = size - kDigestLength;
    // Exact bytes: a trailer in upper-case hex is someone else's work.
    if (std::memcmp(digest(key, data, signedSize).data(), data + signedSize, kDigestLength) != 0)
        return false;
    if (signedSize < sizeof(uint32_t))
        return false;
    const uint32_t magic = cByteReader::loadU32(data);
    if (magic == kOldMagic)
        return true;
    if (magic != kMagic || signedSize < kHeaderSize)
        return false;
    if (counter)
        *counter = cByteReader::loadU32(data + sizeof(uint32_t));
    return true;
}

size_t cConfigFile::recordsStart(const uint8_t* data)
{
    return cByteReader::loadU32(data) == kOldMagic ? sizeof(uint32_t) : kHeaderSize;
}

bool cConfigFile::readRecords(const uint8_t* data, size_t size, cConfig& into)
{
    // Needs a copy that passed check(), as the unsigned subtraction below would wrap on a shorter
    // buffer. An old copy of 100 bytes starts at 4 and leaves 100 - 32 - 4 = 64 bytes of records.
    const size_t start = recordsStart(data);
    cByteReader reader(data + start, size - kDigestLength - start);
    // Fewer bytes than a record head are left-overs, not a record.
    while (reader.remaining() > kRecordHeadSize)
    {
        const uint32_t kind = reader.readU32();
        const uint32_t size = reader.readU32();
        // The lower bound comes first, since size - 8 would wrap for a smaller size. Without a
        // usable size the next record cannot be found, so reading stops; records already stored
        // stay in the store.
        if (size < kRecordHeadSize || !reader.canHold(size - kRecordHeadSize, 1))
        {
            cLogger::logInternal(eLogSeverity::CodeError, kCategory,
                                 "Config::Load record size %u invalid at %zu", size,
                                 start + reader.position() - kRecordHeadSize);
            return false;
        }
        // The record gets a reader of its own, so a bad name or value cannot run into the next
        // record, and the outer reader already stands behind it when it is skipped.
        cByteReader record = reader.readSection(size - kRecordHeadSize);
        if (!readRecord(kind, record, into))
            cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::Load record at %zu skipped",
                                 start + reader.position() - size);
    }
    return true;
}

std::vector<uint8_t> cConfigFile::write(const cConfig& from, uint32_t counter, const std::string& key)
{
    // An empty store still takes 8 + 32 = 40 bytes, which check() accepts, so an empty result
    // means failure and not an empty store.
    uint64_t total = kHeaderSize + kDigestLength;
    for (const auto& [name, value] : from.mFloats)
        total += recordSize(name, sizeof(value));
    for (const auto& [name, value] : from.mInts)
        total += recordSize(name, sizeof(value));
    for (const auto& [name, value] : from.mStrings)
        total += recordSize(name, value.size() + 1);
    for (const auto& [name, value] : from.mBlobs)
        total += recordSize(name, sizeof(uint32_t) + value.size());
    // Every record then fits its 32-bit size field too.
    if (total > std::numeric_limits<uint32_t>::max())
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::Save store too large: %llu bytes",
                             static_cast<unsigned long long>(total));
        return {};
    }

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    appendU32(out, kMagic);
    appendU32(out, counter);
    // Maps iterate in name order, so the same content, counter and key give the same bytes.
    for (const auto& [name, value] : from.mFloats)
    {
        appendRecordHead(out, kKindFloat, name, sizeof(value));
        appendU32(out, bitsOf(value));
    }
    for (const auto& [name, value] : from.mInts)
    {
        appendRecordHead(out, kKindInt, name, sizeof(value));
        appendU32(out, static_cast<uint32_t>(value));
    }
    for (const auto& [name, value] : from.mStrings)
    {
        appendRecordHead(out, kKindString, name, value.size() + 1);
        appendBytes(out, value.c_str(), value.size() + 1);
    }
    for (const auto& [name, value] : from.mBlobs)
    {
        appendRecordHead(out, kKindBlob, name, sizeof(uint32_t) + value.size());
        appendU32(out, static_cast<uint32_t>(value.size()));
        appendBytes(out, value.data(), value.size());
    }
    // Must come last: the digest covers the magic and the counter too, so changing the counter
    // alone invalidates the copy.
    const std::string trailer = digest(key, out.data(), out.size());
    appendBytes(out, trailer.data(), trailer.size());
    return out;
}

} // namespace Tovk
