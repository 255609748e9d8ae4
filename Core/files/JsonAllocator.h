#pragma once

#include <cstddef>

/// The block allocator of the stack-based JSON reader: 4096-byte blocks, freed all at once.
class JsonAllocator
{
public:
    static constexpr size_t kBlockSize = 4096;

    JsonAllocator() = default;
    ~JsonAllocator() { deallocate(); }
    JsonAllocator(const JsonAllocator&) = delete;
    JsonAllocator& operator=(const JsonAllocator&) = delete;

    /// Space for size bytes, aligned for any pointer or double; null when memory runs out.
    void* allocate(size_t size);
    /// Frees every block; the allocator can be used again afterwards.
    void deallocate();

private:
    struct sZone
    {
        sZone* next;
        size_t used; ///< Bytes taken, header included.
        size_t size; ///< Bytes of the zone, header included.
    };

    sZone* mHead = nullptr;
};
