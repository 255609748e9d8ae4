#pragma once
// The archive format shared by the reader (cPackage) and the packer. All integers are little-endian.
//
//   "TPAK", version, unused word, 16-byte digest, flags, [block size], directory length L,
//   L bytes of compressed directory, [padding to 16], data area.
//
// Compressed data starts with a head word: bits 0-30 the uncompressed size S, bit 31 block mode.
// A single stream follows without block mode; with it come the compressed lengths of all blocks but
// the last, then the blocks' streams back to back. Block j decodes to offset j * block size, and the
// last block takes the rest (from one to two block sizes).

#include <cstdint>

namespace Tovk::tpk
{

constexpr char kMagic[4] = {'T', 'P', 'A', 'K'};
constexpr uint32_t kVersion = 2;
constexpr unsigned kDigestOffset = 12;
constexpr unsigned kDigestSize = 16;
/// The digest covers the archive key, then every byte from here to the end.
constexpr unsigned kDigestedFrom = 28;

/// Archive flags.
constexpr uint32_t kFlagAligned = 2;      ///< The directory and every stored entry end on a multiple of 16.
constexpr uint32_t kFlagHasBlockSize = 4; ///< A block-size word follows the flags.
constexpr unsigned kAlignment = 16;

/// Entry flags.
constexpr uint8_t kEntryShared = 0x20;     ///< The value names an earlier entry whose bytes this one shares.
constexpr uint8_t kEntryInline = 0x40;     ///< The value is a length; the bytes follow in the directory.
constexpr uint8_t kEntryCompressed = 0x80; ///< The stored bytes are compressed data.

constexpr uint32_t kBlockModeBit = 0x80000000u;
constexpr uint32_t kSizeMask = 0x7FFFFFFFu;
/// Longest entry name the directory may carry.
constexpr uint32_t kMaxNameLength = 2047;

/// The first words of the directory and of every stored entry are XORed with this value. It hides
/// the data from casual inspection; it is no protection.
constexpr uint32_t kScrambleWord = 0x6B2D9A47u;
/// At most this many leading words of a region are scrambled.
constexpr unsigned kScrambledWords = 4;
constexpr unsigned kScrambledBytes = 4 * kScrambledWords;

} // namespace Tovk::tpk
