/*
 * Packs named byte blobs into one archive image in memory. Entries are collected first under
 * lower-case names, then building walks them in order and fills two buffers side by side: a
 * directory, which also carries the small entries, and the data that follows it. The directory
 * records stored sizes but no offsets, so the order and padding of the data must match it. The
 * digest comes last, because it covers the finished bytes.
 */
#include "cTpkWriter.h"

#include "Core/files/MD5.h"
#include "Core/files/cPackage.h"
#include "Core/files/cPackageFormat.h"

#include <brotli/encode.h>

#include <map>

namespace tpkpack
{

namespace tpk = Tovk::tpk;

namespace
{

void putWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// Pads relative to the buffer's own start, so the result is aligned in the file only if the buffer
// lands on an aligned position there.
void padTo16(std::vector<uint8_t>& out)
{
    while (out.size() % tpk::kAlignment)
        out.push_back(0);
}

std::vector<uint8_t> brotli(const uint8_t* bytes, size_t size, int quality)
{
    // Brotli's bound for this input size; outSize goes in as the capacity and comes back as the
    // real length.
    std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(size));
    size_t outSize = out.size();
    BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, size, bytes, &outSize,
                          out.data());
    out.resize(outSize);
    return out;
}

// Changes only A to Z, whatever the locale; other bytes, such as UTF-8 sequences, pass through.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

} // namespace

bool cTpkWriter::add(const std::string& name, std::vector<uint8_t> bytes, std::string* error)
{
    const std::string lower = lowerAscii(name);
    if (lower.empty() || lower.size() > tpk::kMaxNameLength)
    {
        *error = "bad entry name '" + name + "'";
        return false;
    }
    // The size shares its head word with the block-mode bit, so it has to fit the mask.
    if (bytes.size() > tpk::kSizeMask)
    {
        *error = "entry too large: " + name;
        return false;
    }
    for (const sEntry& entry : mEntries)
        if (entry.name == lower)
        {
            *error = "two entries named '" + lower + "' (names are compared without case)";
            return false;
        }
    mEntries.push_back({lower, std::move(bytes)});
    return true;
}

std::vector<uint8_t> cTpkWriter::compress(const std::vector<uint8_t>& bytes, uint32_t blockSize, int quality)
{
    std::vector<uint8_t> out;
    const uint64_t size = bytes.size();
    const bool blocks = blockSize > 0 && size >= 2ull * blockSize;
    putWord(out, uint32_t(size) | (blocks ? tpk::kBlockModeBit : 0));
    if (!blocks)
    {
        std::vector<uint8_t> stream = brotli(bytes.data(), bytes.size(), quality);
        out.insert(out.end(), stream.begin(), stream.end());
        return out;
    }
    // The last block also takes the remainder. With 600000 bytes and blocks of 262144, count is 2:
    // the first block has 262144 bytes, the second 337856.
    const uint64_t count = size / blockSize;
    std::vector<std::vector<uint8_t>> streams;
    for (uint64_t j = 0; j < count; ++j)
    {
        const uint64_t begin = j * blockSize;
        const uint64_t end = j + 1 == count ? size : begin + blockSize;
        streams.push_back(brotli(bytes.data() + begin, size_t(end - begin), quality));
    }
    // The last stream's size is not written; it is whatever remains after the others.
    for (uint64_t j = 0; j + 1 < count; ++j)
        putWord(out, uint32_t(streams[j].size()));
    for (const std::vector<uint8_t>& stream : streams)
        out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<uint8_t> cTpkWriter::build() const
{
    std::vector<uint8_t> directory;
    std::vector<uint8_t> data;
    struct sStored
    {
        uint32_t index;
        uint8_t flags;
    };
    // Maps a fingerprint to the first stored entry with it; inline entries never get here.
    std::map<std::string, sStored> storedByFingerprint;
    putWord(directory, uint32_t(mEntries.size()));
    for (uint32_t i = 0; i < mEntries.size(); ++i)
    {
        const sEntry& entry = mEntries[i];
        putWord(directory, uint32_t(entry.name.size()));
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
        // An empty entry is inline even when inlineMax is 0, so the data buffer never receives
        // one.
        if (entry.bytes.size() <= mOptions.inlineMax)
        {
            putWord(directory, uint32_t(entry.bytes.size()));
            directory.push_back(tpk::kEntryInline);
            directory.insert(directory.end(), entry.bytes.begin(), entry.bytes.end());
            continue;
        }
        // Identical files are stored once; the later ones name the first by its index.
        const std::string fingerprint = MD5(std::string(entry.bytes.begin(), entry.bytes.end())).hexdigest();
        auto shared = storedByFingerprint.find(fingerprint);
        // The bytes are compared as well, so two different files with the same MD5 are not merged.
        if (shared != storedByFingerprint.end() && mEntries[shared->second.index].bytes == entry.bytes)
        {
            // The index counts all entries, inline and shared ones too, and takes the place of the
            // size. The flags repeat how the first copy is stored.
            putWord(directory, shared->second.index);
            directory.push_back(tpk::kEntryShared | shared->second.flags);
            continue;
        }
        std::vector<uint8_t> stored;
        uint8_t flags = 0;
        if (mOptions.compress)
        {
            stored = compress(entry.bytes, mOptions.blockSize, mOptions.quality);
            flags = tpk::kEntryCompressed;
        }
        // Compression that gains nothing, equal size included, is dropped for the raw bytes.
        if (!mOptions.compress || stored.size() >= entry.bytes.size())
        {
            stored = entry.bytes;
            flags = 0;
        }
        storedByFingerprint.emplace(fingerprint, sStored{i, flags});
        putWord(directory, uint32_t(stored.size()));
        directory.push_back(flags);
        // Scrambles the stored copy only; the entry's own bytes must stay intact for later
        // comparisons.
        Tovk::cPackage::obfuscate(stored.data(), int(std::min<size_t>(stored.size(), tpk::kScrambledBytes)));
        data.insert(data.end(), stored.begin(), stored.end());
        if (mOptions.aligned)
            padTo16(data);
    }

    std::vector<uint8_t> out(tpk::kMagic, tpk::kMagic + 4);
    putWord(out, tpk::kVersion);
    putWord(out, 0);
    // Room for the digest, filled in at the end.
    out.resize(out.size() + tpk::kDigestSize, 0);
    putWord(out,
            (mOptions.aligned ? tpk::kFlagAligned : 0) | (mOptions.blockSize ? tpk::kFlagHasBlockSize : 0));
    if (mOptions.blockSize)
        putWord(out, mOptions.blockSize);
    // The directory is compressed even when entries are stored raw.
    std::vector<uint8_t> compressed = compress(directory, mOptions.blockSize, mOptions.quality);
    putWord(out, uint32_t(compressed.size()) ^ tpk::kScrambleWord);
    Tovk::cPackage::obfuscate(compressed.data(),
                              int(std::min<size_t>(compressed.size(), tpk::kScrambledBytes)));
    out.insert(out.end(), compressed.begin(), compressed.end());
    // Has to precede the data, whose padding was counted from its own start.
    if (mOptions.aligned)
        padTo16(out);
    out.insert(out.end(), data.begin(), data.end());

    MD5 digest;
    // The key is hashed ahead of the archive bytes, so the same files under another key give
    // another digest.
    digest.update(mOptions.key.data(), unsigned(mOptions.key.size()));
    digest.update(out.data() + tpk::kDigestedFrom, unsigned(out.size() - tpk::kDigestedFrom));
    digest.finalize();
    const std::string hex = digest.hexdigest();
    for (unsigned i = 0; i < tpk::kDigestSize; ++i)
        out[tpk::kDigestOffset + i] = uint8_t(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return out;
}

} // namespace tpkpack
