#pragma once

#include <cstdint>

/// Counts every allocation of the benchmark program: this file's source replaces the global
/// operator new, once for the whole program. Read the count before and after the code measured;
/// the count is kept across threads.
class AllocationCounter
{
public:
    /// Allocations made through any form of operator new since the program started.
    static std::uint64_t count();
};
