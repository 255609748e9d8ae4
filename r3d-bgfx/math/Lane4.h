#pragma once

#include <cstring>

namespace r3dBgfx
{

/// Four floats that the compiler's vector extension adds and multiplies lane by lane; a scalar
/// operand stands for itself in every lane. Not tied to one instruction set.
typedef float Lane4 __attribute__((vector_size(16)));
/// The bits of four floats, for masking and choosing lanes exactly.
typedef int Bits4 __attribute__((vector_size(16)));

/// Four floats from memory that need not be aligned to the vector's size.
inline Lane4 loadLane4(const float* values)
{
    Lane4 lanes;
    std::memcpy(&lanes, values, sizeof(lanes));
    return lanes;
}

inline void storeLane4(float* values, Lane4 lanes)
{
    std::memcpy(values, &lanes, sizeof(lanes));
}

} // namespace r3dBgfx
