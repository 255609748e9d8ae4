#pragma once

#include <cstring>

namespace Tovk::simd4
{

/// Four float lanes in one vector register. The compiler's vector extension maps it to SSE or NEON,
/// so the math types can work a column or a quaternion at a time without platform intrinsics.
typedef float f4 __attribute__((vector_size(16)));

inline f4 load(const float* p)
{
    f4 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void store(float* p, f4 v)
{
    std::memcpy(p, &v, sizeof(v));
}

inline f4 splat(float s)
{
    return f4{s, s, s, s};
}

} // namespace Tovk::simd4
