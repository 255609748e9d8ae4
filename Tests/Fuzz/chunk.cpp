// Chunk streams come from level files, terrain data, camera animations and the save blob: walking one
// must stay inside the bytes whatever the sizes say.
//
// The walk is steered by the data: the low bits of each chunk's id choose which reads its payload
// gets, so the fuzzer reaches every read at every nesting depth. Every pointer the reader hands out
// is checked to lie inside the copy it was given.
#include "Core/files/cChunkReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr int kMaxDepth = 8;
constexpr int kMaxReadsPerChunk = 16;

struct sBounds
{
    const uint8_t* begin;
    const uint8_t* end;

    void expectInside(const void* pointer, size_t length) const
    {
        const uint8_t* p = static_cast<const uint8_t*>(pointer);
        if (p < begin || p > end || length > static_cast<size_t>(end - p))
            __builtin_trap();
    }
};

void walk(Tovk::cChunkReader& reader, const sBounds& bounds, int depth)
{
    unsigned id = 0;
    unsigned size = 0;
    while (reader.readChunkBegin(&id, &size))
    {
        if (reader.getChunkRemaining() > static_cast<size_t>(bounds.end - bounds.begin))
            __builtin_trap();
        for (int i = 0; i < kMaxReadsPerChunk && reader.getChunkRemaining() > 0; ++i)
        {
            const unsigned choice = (id >> (2 * (i % 4))) & 7;
            switch (choice)
            {
            case 0:
                reader.readInt32(0);
                break;
            case 1:
                reader.readUInt64(0);
                break;
            case 2:
                reader.readFloat(0.0f);
                break;
            case 3:
            {
                const char* text = reader.readString(nullptr);
                if (text)
                    bounds.expectInside(text, std::strlen(text) + 1);
                break;
            }
            case 4:
            {
                const int n = reader.readInt32(0) & 0xFFFF;
                if (const void* block = reader.readData(n))
                    bounds.expectInside(block, static_cast<size_t>(n));
                break;
            }
            case 5:
            {
                uint8_t raw[7];
                reader.readRaw(raw, static_cast<int>(id % sizeof(raw)));
                break;
            }
            case 6:
                if (depth < kMaxDepth)
                    walk(reader, bounds, depth + 1);
                break;
            default:
                reader.readInt64(0);
                break;
            }
        }
        reader.readChunkEnd();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's length, so that any read past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    const sBounds bounds = {bytes.data(), bytes.data() + bytes.size()};
    Tovk::cChunkReader reader(bytes.data(), static_cast<unsigned>(bytes.size()), false);
    walk(reader, bounds, 0);
    // Values between chunks at the top level, then leaving the stream itself.
    reader.readInt32(0);
    reader.readString(nullptr);
    reader.readChunkEnd();
    reader.readChunkEnd();
    return 0;
}
