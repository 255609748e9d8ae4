#pragma once

#include "Game/Data/cUserData.h"

/// What a chest can give; the value is stored in every prize record.
namespace eChestPrizeType
{
enum Enum
{
    None = -1,
    Powerup = 0,     ///< id: ePowerups, count: power-ups.
    VehiclePart = 1, ///< id: the vehicle, count: parts.
    Gems = 2,        ///< count: gems.
    Experience = 3,  ///< count: points.
    Booster = 4,     ///< id: ePassiveItem, count: minutes.
};
} // namespace eChestPrizeType

/// One prize of a chest, with what the player held of it just before it was added.
struct sChestPrize
{
    int type = eChestPrizeType::None;
    int id = 0;
    int count = 0;
    int previous = 0; ///< Power-ups or parts held, the balance, or a booster's seconds left.
};

/// A rolled chest: its type and its prizes in the order the opening screen shows them.
struct sChestContents
{
    static constexpr int kMaxPrizes = 7;

    int type = sChestSlot::Normal;
    sChestPrize prizes[kMaxPrizes];

    void clear();
    int getPrizeCount() const;
    bool empty() const;
};

/// A vehicle that could take parts and the parts it needs for its next level.
struct sVehiclePartPair
{
    int vehicleId = 0;
    int partsNeeded = 0;

    bool operator<(const sVehiclePartPair& other) const { return partsNeeded < other.partsNeeded; }
};

/// Rolls a chest of the type, adds every prize to the player's progress and saves it before returning,
/// so that the prizes are the player's even if the opening screen never finishes. Main thread only.
sChestContents getChestContent(sChestSlot::Enum type);
