#pragma once
// A chain of heap blocks for allocators that hand out fixed-size items and free them all at once.

namespace Engine
{

struct CAllocPlex
{
    /// A block of `count` items of `size` bytes, put in front of the chain at `head`; null on failure.
    static CAllocPlex* Create(CAllocPlex*& head, int count, int size);
    /// Frees this block and every block after it.
    void FreeDataChain();

    /// The caller's items, right after the link.
    void* data() { return this + 1; }

    CAllocPlex* pNext;
};

} // namespace Engine
