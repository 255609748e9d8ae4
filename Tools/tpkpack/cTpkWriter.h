#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tpkpack
{

/// How each entry is stored.
struct sPackOptions
{
    uint32_t blockSize = 256 * 1024; ///< Uncompressed bytes per block of a block-compressed entry.
    bool aligned = true;             ///< Pads the directory and every stored entry to 16 bytes.
    unsigned inlineMax = 64;         ///< Entries of at most this many bytes sit in the directory.
    bool compress = true;            ///< Compresses entries when that saves space.
    int quality = 9;                 ///< Brotli quality, 0 to 11.
    std::string key;                 ///< Archive key for the digest.
};

/// Builds a TPAK archive in memory. Entries whose bytes equal an earlier entry's share its stored
/// bytes; small ones go inline; large ones are compressed as independent blocks.
class cTpkWriter
{
public:
    explicit cTpkWriter(const sPackOptions& options) : mOptions(options) {}

    /// False (with a message) when the name is empty, too long or already taken in any case.
    bool add(const std::string& name, std::vector<uint8_t> bytes, std::string* error);
    /// The whole archive.
    std::vector<uint8_t> build() const;

    /// Compressed data as the archive stores it (head word and stream or blocks); block mode when
    /// the bytes span at least two blocks and blockSize is not 0.
    static std::vector<uint8_t> compress(const std::vector<uint8_t>& bytes, uint32_t blockSize, int quality);

private:
    struct sEntry
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };

    sPackOptions mOptions;
    std::vector<sEntry> mEntries;
};

} // namespace tpkpack
