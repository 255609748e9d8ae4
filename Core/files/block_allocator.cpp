#include "Core/files/block_allocator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace
{
// Every allocation starts on this boundary, enough for the pointers and doubles stored in nodes.
constexpr size_t kAlignment = alignof(std::max_align_t);

constexpr size_t roundUp(size_t n)
{
    return (n + kAlignment - 1) & ~(kAlignment - 1);
}
} // namespace

block_allocator::block_allocator(size_t blocksize) : m_blocksize(blocksize) {}

block_allocator::~block_allocator()
{
    _free();
}

void* block_allocator::malloc(size_t size)
{
    const size_t header = roundUp(sizeof(block));
    const size_t wanted = roundUp(size);
    if (wanted < size || wanted > SIZE_MAX - header)
        return nullptr; // the request cannot be represented
    if (!m_head || m_head->size - m_head->used < wanted)
    {
        // The rest of the current block is given up: nodes are small, so little is lost.
        const size_t blockSize = std::max(m_blocksize, header + wanted);
        block* fresh = static_cast<block*>(std::malloc(blockSize));
        if (!fresh)
            return nullptr;
        fresh->size = blockSize;
        fresh->used = header;
        fresh->next = m_head;
        m_head = fresh;
    }
    void* space = reinterpret_cast<char*>(m_head) + m_head->used;
    m_head->used += wanted;
    return space;
}

void block_allocator::_free()
{
    while (m_head)
    {
        block* older = m_head->next;
        std::free(m_head);
        m_head = older;
    }
}

void block_allocator::swap(block_allocator& other)
{
    std::swap(m_head, other.m_head);
    std::swap(m_blocksize, other.m_blocksize);
}
