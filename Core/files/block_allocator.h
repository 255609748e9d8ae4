#pragma once

#include <cstddef>

/// A chain of malloc'd blocks, newest first, that hands out space and frees it all at once. The
/// JSON reader takes its nodes from one, so a parse costs a few mallocs instead of one per node.
class block_allocator
{
public:
    explicit block_allocator(size_t blocksize);
    ~block_allocator();
    block_allocator(const block_allocator&) = delete;
    block_allocator& operator=(const block_allocator&) = delete;

    /// Space for size bytes, aligned for any pointer or double; null when memory runs out.
    void* malloc(size_t size);
    /// Frees every block; the allocator can be used again afterwards.
    void _free();
    /// Exchanges the chains and block sizes of two allocators.
    void swap(block_allocator& other);

private:
    struct block
    {
        size_t size; ///< Bytes of the block, header included.
        size_t used; ///< Bytes handed out or taken by the header.
        block* next; ///< The next older block.
    };

    block* m_head = nullptr;
    size_t m_blocksize;
};
