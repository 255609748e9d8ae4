/*
 * Supplies the numeric helpers of the drivetrain: piecewise linear tables, polynomial evaluation,
 * a symmetric clamp and one step of an iterative search for the clutch torque. The table functions
 * share one interpolation routine and differ only in how they read an entry. The search keeps no
 * state of its own; its caller passes the same variables back in on each step, with the error
 * measured for the torque just tried.
 */
#include "Core/vehicle/DrivetrainLookup.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kNarrowBracket = 0.01f;     ///< N·m: a bracket this narrow is bisected.
constexpr float kConvergedError = 0.0001f;  ///< rad/s between the bracket's errors.
constexpr float kConvergedChange = 0.0001f; ///< N·m between two tries.

/// The shared walk of both table kinds; input and output read one entry.
template <typename Input, typename Output> float interpolate(float x, int count, Input input, Output output)
{
    if (count <= 0)
        return 0.0f;
    if (x <= input(0))
        return output(0);
    if (x >= input(count - 1))
        return output(count - 1);
    for (int i = 1; i < count; ++i)
    {
        // The first entry not below x is the upper end of the bracket, so x lies above entry i -
        // 1. With (0, 0) and (10, 1), x = 4 gives 0.4. Where two entries share an input, x at that
        // input gets the first one's output and anything just above starts from the second's.
        if (x > input(i))
            continue;
        const float span = input(i) - input(i - 1);
        if (span <= 0.0f)
            return output(i);
        return output(i - 1) + (x - input(i - 1)) / span * (output(i) - output(i - 1));
    }
    return output(count - 1);
}

float signOf(float x)
{
    // Zero counts as positive, so the result is never 0.
    return x < 0.0f ? -1.0f : 1.0f;
}

} // namespace

float lookupTorqueTable(float x, const _LookupTorqueTableEntry* entries, int count)
{
    if (!entries)
        return 0.0f;
    return interpolate(
        x, count, [&](int i) { return entries[i].rpm; }, [&](int i) { return entries[i].torque; });
}

float lookupTorqueTable(float x, const std::vector<_LookupTorqueTableEntry*>& entries)
{
    return interpolate(
        x, static_cast<int>(entries.size()), [&](int i) { return entries[i]->rpm; },
        [&](int i) { return entries[i]->torque; });
}

float lookupTable(float x, const std::vector<_LookupEntry>& entries)
{
    return interpolate(
        x, static_cast<int>(entries.size()), [&](int i) { return entries[i].input; },
        [&](int i) { return entries[i].output; });
}

float calcHorner(float x, const float* coefficients, int count)
{
    // Works from the highest coefficient down: {1, 2, 3} at x = 2 runs 3, 8, 17. A count of 0
    // gives 0.
    float result = 0.0f;
    for (int i = count - 1; i >= 0; --i)
        result = result * x + coefficients[i];
    return result;
}

float clampf(float value, float limit)
{
    // A negative limit (a negative clutch force in a definition) must not invert the bounds.
    const float bound = std::fabs(limit);
    return std::clamp(value, -bound, bound);
}

bool calcClutchForce(float limit, float& force, float& low, float& high, float sign, float& lowError,
                     float& highError, float& error)
{
    // The two ends are not kept in numeric order, which is why widths are compared by absolute
    // value. Outside the narrow case, high holds the try with the smaller error.
    if (std::fabs(high - low) < kNarrowBracket)
    {
        if (std::fabs(error) < std::fabs(lowError))
        {
            high = force;
            highError = error;
        }
        else
        {
            low = force;
            lowError = error;
        }
    }
    else if (std::fabs(error) < std::fabs(highError))
    {
        low = high;
        lowError = highError;
        high = force;
        highError = error;
    }
    else if (std::fabs(error) < std::fabs(lowError))
    {
        low = force;
        lowError = error;
    }

    // Nearly equal errors leave the secant below without a usable slope, and this return also
    // keeps it from dividing by zero.
    if (std::fabs(highError - lowError) < kConvergedError)
        return true;

    // The secant follows the line through both tries to zero error: low 0 with error 10 and high
    // 100 with error 5 lead to 200.
    float next = std::fabs(high - low) > kNarrowBracket
                     ? high - highError * (high - low) / (highError - lowError)
                     : 0.5f * (low + high);
    // The clutch can only pull the engine towards the wheels, never past them.
    next = clampf(std::fabs(next) * signOf(sign), limit);
    // A search held at the limit also ends here, since the clamped value repeats, even if a speed
    // error remains. force then keeps the torque last tried.
    if (std::fabs(next - force) < kConvergedChange)
        return true;
    force = next;
    return false;
}

} // namespace Tovk
