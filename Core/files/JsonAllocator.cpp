/*
 * Hands out space by advancing an offset in the newest block of a linked list; single pieces are
 * never freed, only the whole list.
 */
#include "Core/files/JsonAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr size_t kAlignment = alignof(std::max_align_t);

constexpr size_t roundUp(size_t n)
{
    return (n + kAlignment - 1) & ~(kAlignment - 1);
}
} // namespace

void* JsonAllocator::allocate(size_t size)
{
    const size_t header = roundUp(sizeof(sZone));
    const size_t wanted = roundUp(size);
    // Rounding a huge size up wraps round to a small number, and the header must still fit as
    // well.
    if (wanted < size || wanted > SIZE_MAX - header)
        return nullptr;
    if (!mHead || mHead->size - mHead->used < wanted)
    {
        // A request too big for a standard block gets one of its own size.
        const size_t zoneSize = std::max(kBlockSize, header + wanted);
        sZone* zone = static_cast<sZone*>(std::malloc(zoneSize));
        if (!zone)
            return nullptr;
        zone->next = mHead;
        zone->used = header;
        zone->size = zoneSize;
        mHead = zone;
    }
    void* space = reinterpret_cast<char*>(mHead) + mHead->used;
    mHead->used += wanted;
    return space;
}

void JsonAllocator::deallocate()
{
    while (mHead)
    {
        sZone* next = mHead->next;
        std::free(mHead);
        mHead = next;
    }
}
