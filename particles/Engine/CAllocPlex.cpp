#include "particles/Engine/CAllocPlex.h"

#include <cstdlib>

namespace Engine
{

CAllocPlex* CAllocPlex::Create(CAllocPlex*& head, int count, int size)
{
    if (count <= 0 || size <= 0)
        return nullptr;
    // The link is a pointer: on a 64-bit build four bytes for it would overlap the first item.
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(size) + sizeof(CAllocPlex);
    CAllocPlex* block = static_cast<CAllocPlex*>(std::malloc(bytes));
    if (!block)
        return nullptr;
    block->pNext = head;
    head = block;
    return block;
}

void CAllocPlex::FreeDataChain()
{
    CAllocPlex* block = this;
    while (block)
    {
        CAllocPlex* next = block->pNext;
        std::free(block);
        block = next;
    }
}

} // namespace Engine
