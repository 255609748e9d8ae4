#pragma once
// What the library's matrices share: the singularity rule and the archive form (floats row by row).

#include "particles/Engine/CArchive.h"

namespace Engine::Geometry
{

/// Below this determinant magnitude an inverse gives back the matrix itself.
constexpr float kSingularDeterminant = 0.00001f;

inline CArchive& WriteFloats(CArchive& ar, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        ar << values[i];
    return ar;
}

inline CArchive& ReadFloats(CArchive& ar, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        ar >> values[i];
    return ar;
}

} // namespace Engine::Geometry
