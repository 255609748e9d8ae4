#pragma once
// Every loader hands image bytes to the image library only after this guard has read them: the
// library trusts two fields of a file before it can know they are false, and overruns its buffers
// when they are; and it reads a TGA that ends early as if zeros followed, so a cut file would pass
// for a whole picture.

#include <cstddef>
#include <cstdint>

namespace platform
{

/// Refuses PNG and JPEG files whose fields would make the image library write past its buffers,
/// and image files that end before their last pixel.
class ImageGuard
{
public:
    /// False for a PNG with a chunk that does not lie inside the data, for a JPEG with a Huffman
    /// table of more than 256 codes and for a TGA that ends before its last pixel; true for every
    /// other file, which the decoder itself then accepts or refuses.
    static bool admits(const uint8_t* data, size_t size);

    /// Whether the data starts with the PNG signature.
    static bool isPng(const uint8_t* data, size_t size);
    /// Whether the data starts with a JPEG start-of-image marker (after any 0xFF fill bytes, as
    /// the image library reads it).
    static bool isJpeg(const uint8_t* data, size_t size);
    /// Whether the data starts with a TGA header of a kind the image library decodes. TGA has no
    /// signature; the library tries it after every other format, and no other format's first two
    /// bytes pass this header's test.
    static bool isTga(const uint8_t* data, size_t size);

    /// Every chunk up to IEND lies inside the data: the library sizes a chunk's buffer from its
    /// declared length before reading it.
    static bool pngChunksFit(const uint8_t* data, size_t size);
    /// Every Huffman table holds at most 256 codes: the library writes the code sizes into a table
    /// of that length before counting them. In entropy-coded data a 0xFF byte is always followed by
    /// 0 or a marker, so each 0xFF 0xC4 found is a table segment.
    static bool jpegTablesFit(const uint8_t* data, size_t size);
    /// The identification field, the colour map and the pixels the header declares all lie inside
    /// the data; run-length packets are followed up to the last pixel. Bytes after it (the optional
    /// footer) are allowed.
    static bool tgaPixelsFit(const uint8_t* data, size_t size);
};

} // namespace platform
