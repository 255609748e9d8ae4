#pragma once

namespace Tovk
{

/// The id of a chunk from its four letters, the first in the lowest byte, so that a file shows the
/// letters in reading order: chunkId("LEVL").
constexpr unsigned chunkId(const char (&letters)[5])
{
    return static_cast<unsigned>(static_cast<unsigned char>(letters[0])) |
           static_cast<unsigned>(static_cast<unsigned char>(letters[1])) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(letters[2])) << 16 |
           static_cast<unsigned>(static_cast<unsigned char>(letters[3])) << 24;
}

} // namespace Tovk
