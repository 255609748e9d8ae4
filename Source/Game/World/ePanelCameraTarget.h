#pragma once

/// What the garage camera looks at, chosen by the base scene's panels.
namespace ePanelCameraTarget
{
enum Enum : int
{
    Vehicle = 0,
    WeaponStand = 1, ///< Any value but Vehicle points at the stand.
};
} // namespace ePanelCameraTarget
