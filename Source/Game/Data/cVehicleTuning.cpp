#include "Game/Data/cVehicleTuning.h"

#include <cmath>

namespace
{
/// Upgrades show a little less than linear growth early on and catch up at the top level.
constexpr float kCurveExponent = 1.1f;
} // namespace

float cVehicleTuning::getDisplayParamValue(float p) const
{
    return mDisplayMin + std::pow(p, kCurveExponent) * (mDisplayMax - mDisplayMin);
}
