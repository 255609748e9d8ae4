#pragma once

namespace Tovk
{

/// How the drivetrain gearbox changes gear.
namespace eGearChangeMode
{
enum Enum
{
    Up = 0,        ///< With block timers; out of reverse goes to neutral; not above the top gear.
    Down = 1,      ///< With block timers; not in reverse; out of neutral goes to reverse.
    Immediate = 2, ///< At once, block timers cleared.
    Forced = 3,    ///< With block timers and no checks.
};
} // namespace eGearChangeMode

} // namespace Tovk
