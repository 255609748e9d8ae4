#pragma once

/// The mesh debris types that the gameplay world registers with its particle system at setup.
namespace eGameWorldMeshParticles
{
enum Enum : int
{
    Voxel = 0, ///< Gore, dust and sparks.
    ShellCasing = 1,
    ShotgunShell = 2,
    BoxSmallPart1 = 3,
    BoxSmallPart2 = 4,
    BoxSmallPart3 = 5,
    BoxSmallPart4 = 6,
    BoxLargePart1 = 7,
    BoxLargePart2 = 8,
    BoxLargePart3 = 9,
    BoxLargePart4 = 10,
    Count = 11,
};
} // namespace eGameWorldMeshParticles
