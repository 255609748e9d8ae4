#pragma once

#include "Core/files/ChunkId.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovk
{

class cConfig;

/// The signed file form of the settings store, "config.dat" (integers little-endian):
///   magic "2CFG", save counter, records back to back, 32 lower-case hex characters of MD5.
/// The older form "TCFG" has no counter. A record is its kind ("FLOT", "INTR", "STRG", "BLOB"), its
/// size counting the whole record, its zero-terminated name and its value (float, int, zero-terminated
/// text, or a uint32 length and that many bytes); there is no padding. The digest covers the store's
/// key, every byte before the trailer, then kCheckConstant, so a copy edited by hand fails the check.
class cConfigFile
{
public:
    static constexpr uint32_t kMagic = chunkId("2CFG");
    static constexpr uint32_t kOldMagic = chunkId("TCFG");
    static constexpr uint32_t kKindFloat = chunkId("FLOT");
    static constexpr uint32_t kKindInt = chunkId("INTR");
    static constexpr uint32_t kKindString = chunkId("STRG");
    static constexpr uint32_t kKindBlob = chunkId("BLOB");

    static constexpr size_t kDigestLength = 32;  ///< Hex characters of the trailer.
    static constexpr size_t kHeaderSize = 8;     ///< Magic and counter.
    static constexpr size_t kRecordHeadSize = 8; ///< Kind and size.
    /// Mixed into every digest after the data. Changing it makes every existing copy invalid.
    static constexpr uint8_t kCheckConstant[8] = {0x5D, 0x1E, 0xA7, 0x33, 0xC4, 0x09, 0x6B, 0xF2};

    /// Whether the bytes form a copy signed with the key; *counter gets its save counter, 0 unless
    /// valid (and 0 for the older form).
    static bool check(const std::string& key, const uint8_t* data, size_t size, uint32_t* counter);
    /// Stores every record of a checked copy in the store; a later record of a name replaces an
    /// earlier one. Returns false when a damaged record ended the reading early.
    static bool readRecords(const uint8_t* data, size_t size, cConfig& into);
    /// The whole store as a signed copy with the given counter; empty when it would not fit the
    /// format's 32-bit sizes.
    static std::vector<uint8_t> write(const cConfig& from, uint32_t counter, const std::string& key);
    /// The trailer for a copy's leading bytes: 32 lower-case hex characters.
    static std::string digest(const std::string& key, const uint8_t* data, size_t size);

private:
    static size_t recordsStart(const uint8_t* data);
};

} // namespace Tovk
