#pragma once

/// What the gameplay world's camera does; the value 4 is not used.
namespace eGameCameraMode
{
enum Enum : int
{
    Chase = 0,
    FarChase = 1,   ///< Higher and farther back, for the wide challenges.
    Action = 2,     ///< A fixed eye on a point in slow motion, then back to the previous mode.
    GarageView = 3, ///< Circles the vehicle while the pause menu shows the garage.
    Intro = 5,      ///< The intro flight over a map that is new to the player.
};
} // namespace eGameCameraMode
