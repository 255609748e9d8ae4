#pragma once

/// The stages of a drive in the gameplay world, from the intro to the results.
namespace ePlayState
{
enum Enum : int
{
    PreStart = 0,        ///< Intro running, the vehicle held in place.
    Running = 1,         ///< Playing.
    MissionComplete = 2, ///< Until gameEnded takes over.
    Wrecked = 3,         ///< The vehicle's health fell below 1.
    MissionFailed = 4,   ///< Until gameEnded takes over.
    WaitResults = 5,     ///< The drive ended; counting down to the results or the respawn.
    Garage = 6,          ///< The in-game garage and the other panels over the world.
};
} // namespace ePlayState
