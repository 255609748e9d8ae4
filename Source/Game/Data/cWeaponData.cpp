/*
 * Computes a weapon's values for an upgrade level from its minimum and maximum. The level becomes
 * a fraction, which damage, ammo and rpm bend through curveValue while the price stays linear.
 */
#include "Game/Data/cWeaponData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// cVehicleTuning.cpp uses the same exponent for displayed values; change both together.
constexpr float kCurveExponent = 1.1f;

/// floor of the value, held to the int range, since the file's ranges may span all of it.
int floorToInt(float value)
{
    const double floored = std::floor(static_cast<double>(value));
    return static_cast<int>(
        std::clamp(floored, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

float span(const int (&range)[2])
{
    // Converting before subtracting avoids int overflow on wide ranges.
    return static_cast<float>(range[1]) - static_cast<float>(range[0]);
}
} // namespace

float cWeaponData::getLevelPercent(int level) const
{
    const int count = getLevelCount();
    // A single level would divide by zero below.
    if (count < 2)
        return 1.0f;
    return std::clamp(static_cast<float>(level) / static_cast<float>(count - 1), 0.0f, 1.0f);
}

int cWeaponData::curveValue(const int (&range)[2], int level) const
{
    const float p = getLevelPercent(level);
    // For {10, 20} at p = 0.5 the power is about 0.467, giving 14.
    return floorToInt(static_cast<float>(range[0]) + std::pow(p, kCurveExponent) * span(range));
}

int cWeaponData::getDamage(int level) const
{
    return curveValue(mUpgrade.mDamage, level);
}

int cWeaponData::getAmmo(int level) const
{
    return curveValue(mUpgrade.mAmmo, level);
}

int cWeaponData::getRpm(int level) const
{
    return curveValue(mUpgrade.mRpm, level);
}

int cWeaponData::getPrice(int level) const
{
    if (level < 0)
        return mUnlockPrice;
    const float p = getLevelPercent(level);
    return floorToInt(static_cast<float>(mUpgrade.mPrice[0]) + p * span(mUpgrade.mPrice));
}

int cWeaponData::getMkLevel(int level) const
{
    int found = 0;
    for (size_t i = 0; i < mMks.size(); ++i)
    {
        if (mMks[i].mLevel > level)
            break;
        found = static_cast<int>(i);
    }
    // This is an index, and 0 also comes back for an empty mMks.
    return found;
}
