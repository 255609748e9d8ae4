#pragma once

#include <vector>

namespace Tovk
{

/// One point of an engine's torque table.
struct _LookupTorqueTableEntry
{
    float rpm = 0.0f;
    float torque = 0.0f; ///< N·m
};

/// One point of a lookup table, such as a differential's lock over the wheels' speed difference.
struct _LookupEntry
{
    float input = 0.0f;
    float output = 0.0f;
};

// Tables are taken as sorted by input: the first entry's output at or below its input, the last
// entry's at or above its input, linear between the two entries that bracket x; 0 when empty.
float lookupTorqueTable(float x, const _LookupTorqueTableEntry* entries, int count);
float lookupTorqueTable(float x, const std::vector<_LookupTorqueTableEntry*>& entries);
float lookupTable(float x, const std::vector<_LookupEntry>& entries);

/// c0 + c1·x + … + c(n−1)·x^(n−1), by Horner's rule.
float calcHorner(float x, const float* coefficients, int count);
/// value limited to [−limit, limit].
float clampf(float value, float limit);

/// One step of the root search on the clutch torque that makes the speed error vanish. The bracket
/// (low, high) with its errors is kept by the caller between steps; force is the torque tried last and
/// becomes the next one to try (with the sign of sign, within ±limit). True when the search converged.
bool calcClutchForce(float limit, float& force, float& low, float& high, float sign, float& lowError,
                     float& highError, float& error);

} // namespace Tovk
