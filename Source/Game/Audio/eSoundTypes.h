#pragma once

/// A typed sound effect of the game; callers fix the numbers, "sounds/Sounds.json" binds them to files.
namespace eSoundTypes
{
enum Enum
{
    ZombieRunOver = 0,
    CrateBreak = 1,
    VehicleExplosion = 4, ///< The player's vehicle is wrecked.
    ZombieGrowl = 5,
    MachineGunShot = 6,
    GrenadeExplosion = 7,
    Pickup = 8,
    TreeFall = 9,
    VehicleHit = 11, ///< A zombie or a thrown object strikes the player's vehicle.
    ShotgunShot = 12,
    Spawn = 13,
    TeslaShock = 14,
    TurretWake = 15, ///< A sentry switches on or is reloaded.
    RocketExplosion = 18,
    ZombieSpit = 20, ///< A spitting zombie's shot.
    BossTaunt = 21,
    Countdown = 22,    ///< A challenge's countdown shows 3, 2 or 1.
    CountdownGo = 23,  ///< ... and its GO.
    ExploderFuse = 24, ///< An exploding zombie lights its fuse.
    ExploderTaunt = 25,
    LevelUp = 26,
    WaterSplash = 27,
    Spend = 28,
    LootChestPick = 29,
    ChestInventoryFull = 30,
    FlagPick = 31,
    ChestOpen = 32,
    CardAnimEnd = 33,
    CardPull = 34,
    ChallengeCompleted = 35, ///< The results of a won challenge come up.
    TimePick = 36,           ///< Time off the opening chest.
    StepGrass = 39,
    StepWater = 40,
    StepSnow = 41,
    StepHard = 42, ///< Any ground but snow, sand and grass.
    StepSand = 43,
    LandHard = 44, ///< The player on foot lands after a fall; also on an actor.
    LandWater = 45,
    LandGrass = 46,
    LandSand = 47,
    LandSnow = 48,
    PlayerHurt = 49,   ///< A zombie or a thrown object strikes the player on foot.
    PlayerDied = 50,   ///< The player on foot died.
    KickHit = 51,      ///< The kick shoves something.
    LeaveVehicle = 52, ///< The player gets out of the vehicle.
    EnterVehicle = 53, ///< The player gets back in.
    SwimStroke = 54,
    KickSwing = 55,
    Count = 56, ///< Ids run from 0 to Count - 1.
};
} // namespace eSoundTypes
