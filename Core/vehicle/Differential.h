#pragma once

#include "Core/vehicle/DrivetrainLookup.h"

#include <vector>

namespace pugi
{
class xml_node;
}

namespace Tovk
{

/// One differential of the drivetrain simulation: how strongly it locks two outputs together, the
/// limits of its locking torque and, for the centre one, how it splits the drive between the axles.
class Differential
{
public:
    /// Values of the definition's "type"; they are stored as numbers.
    enum eType
    {
        Open = 0,
        Closed = 1,
        Lsd = 2,     ///< Limited slip: the lock follows the lock table.
        Average = 3, ///< Centre only: the four wheels take their mean spin after each step.
    };

    /// Reads "type", "torquemin", "torquemax" and the "DRIVE"/"ENTRY" lock table; "AVG" only when
    /// allowAverage (the centre differential).
    void read(const pugi::xml_node& node, bool allowAverage);

    /// The lock (0 free to 1 locked) between outputs turning at a and b.
    float getLock(float a, float b) const;

    std::vector<_LookupEntry> mLockTable; ///< Lock over the outputs' speed difference (rad/s).
    int mType = Open;
    float mTorqueMin = -1000000.0f; ///< N·m
    float mTorqueMax = 1000000.0f;  ///< N·m
    float mSplit = 0.5f;            ///< Share of the drive that goes to the front axle (wheels 0 and 1).
};

} // namespace Tovk
