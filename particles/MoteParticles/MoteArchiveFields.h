#pragma once
// Field shapes of the effect file that several records share.

#include "particles/Engine/CArchive.h"
#include "particles/MoteParticles/CMoteParticleParam.h"

#include <initializer_list>

namespace MoteParticles
{

/// A 32-bit truth value; any nonzero value is true.
inline bool ReadBOOL(Engine::CArchive& ar)
{
    int value = 0;
    ar >> value;
    return value != 0;
}

inline void WriteBOOL(Engine::CArchive& ar, bool value)
{
    ar << static_cast<int>(value ? 1 : 0);
}

/// Key lists in file order; false once the data has failed.
inline bool ReadParams(Engine::CArchive& ar, int version, std::initializer_list<CMoteParticleParam*> params)
{
    for (CMoteParticleParam* param : params)
        param->Deserialize(ar, version);
    return !ar.IsFailed();
}

inline void WriteParams(Engine::CArchive& ar, int version,
                        std::initializer_list<const CMoteParticleParam*> params)
{
    for (const CMoteParticleParam* param : params)
        param->Serialize(ar, version);
}

} // namespace MoteParticles
