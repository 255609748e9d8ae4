#pragma once

/// The kinds of mesh explosion; also the index of their templates in the explosion data file.
namespace eExplosionParticleType
{
enum Enum : int
{
    Small = 0,
    Normal = 1,
    Smoke = 2,
    SmokePuff = 3,
    Count = 4,
};
} // namespace eExplosionParticleType
