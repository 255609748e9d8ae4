#pragma once
// Asking the memory system ahead for what a loop will read soon, where the objects it walks lie
// scattered on the heap and the caches hold few of them.

#include <cstddef>
#include <cstdint>

namespace platform
{

/// Asks the memory system for the bytes [data, data + bytes) ahead of their use; changes nothing.
inline void prefetchBytes(const void* data, size_t bytes)
{
    if (bytes == 0)
        return;
    // Line by line from the line the first byte lies in to the one of the last byte: stepping from
    // the first byte itself missed the last line of a range that does not start on a line.
    constexpr uintptr_t kLine = 64;
    const uintptr_t first = reinterpret_cast<uintptr_t>(data) & ~(kLine - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(data) + bytes - 1;
    for (uintptr_t line = first; line <= last; line += kLine)
    {
        __builtin_prefetch(reinterpret_cast<const void*>(line));
        // A loop that does nothing but prefetch counts as one without effects, and the optimiser
        // deletes it whole: the empty statement is an effect it has to keep.
        asm volatile("" : : "r"(line));
    }
}

} // namespace platform
