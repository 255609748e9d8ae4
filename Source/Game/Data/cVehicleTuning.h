#pragma once

/// Which block of a vehicle's or weapon's upgrade values a tuning record holds.
namespace eTuningType
{
enum Enum
{
    Engine = 0,
    Chassis = 1,
    Traction = 3,
    Weapon = 4,
};
} // namespace eTuningType

/// The part every tuning block shares: the range that the garage shows for the block's upgrades.
class cVehicleTuning
{
public:
    explicit cVehicleTuning(eTuningType::Enum type) : mType(type) {}
    virtual ~cVehicleTuning() = default;

    /// The shown value at upgrade fraction p (0..1): minimum + p^1.1 × (maximum - minimum).
    float getDisplayParamValue(float p) const;
    eTuningType::Enum getType() const { return mType; }

    float mDisplayMin = 0.0f;
    float mDisplayMax = 0.0f;

private:
    eTuningType::Enum mType;
};

/// Engine upgrades: how much the torque grows and how fast the vehicle may go.
class cVehicleEngineTuning : public cVehicleTuning
{
public:
    cVehicleEngineTuning() : cVehicleTuning(eTuningType::Engine) {}

    float mTorqueMulMin = 1.0f;
    float mTorqueMulMax = 1.0f;
    float mTopSpeedMin = 99.0f; ///< World units per second.
    float mTopSpeedMax = 99.0f;
};

/// Chassis upgrades: durability (hit points) and armour.
class cVehicleChassisTuning : public cVehicleTuning
{
public:
    cVehicleChassisTuning() : cVehicleTuning(eTuningType::Chassis) {}

    int mDurabilityMin = 100;
    int mDurabilityMax = 100;
    int mArmorMin = 0;
    int mArmorMax = 0;
};

/// Traction upgrades: the tyres' grip factor.
class cVehicleTractionTuning : public cVehicleTuning
{
public:
    cVehicleTractionTuning() : cVehicleTuning(eTuningType::Traction) {}

    float mTractionMin = 1.0f;
    float mTractionMax = 1.0f;
};
