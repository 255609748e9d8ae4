#pragma once

/// The shots that the gameplay world's createBullet turns into projectile actors.
namespace eBulletTypes
{
enum Enum : int
{
    Rocket = 0,          ///< Homes on the given target; owned by the player vehicle unless it is the target.
    Slow = 1,            ///< A lobbed slow projectile (vomit) of the given shooter.
    Tesla = 2,           ///< An electric orb that starts a zip-zap chain on a zombie.
    Grenade = 3,         ///< Falls and explodes as soon as it lands.
    SurvivalGrenade = 4, ///< Explodes by its own timer.
    TankShell = 5,       ///< A rocket at the shot's speed, with a smoke puff at the muzzle.
    ThrownGrenade = 6,   ///< Thrown by hand in a flat arc.
    Count = 7,
};
} // namespace eBulletTypes
