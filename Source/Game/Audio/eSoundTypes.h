#pragma once

/// A typed sound effect of the game; callers fix the numbers, "sounds/Sounds.json" binds them to files.
namespace eSoundTypes
{
enum Enum
{
    LevelUp = 26,
    WaterSplash = 27,
    Spend = 28,
    ChestOpen = 32,
    CardAnimEnd = 33,
    CardPull = 34,
    Count = 56, ///< Ids run from 0 to Count - 1.
};
} // namespace eSoundTypes
