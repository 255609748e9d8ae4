/*
 * Maps a tween's linear progress onto one of four curves, with k as the exponent that Linear
 * ignores.
 */
#include "Core/gui/actions/GuiEase.h"

#include "Core/engine/cLogger.h"

#include <cmath>

namespace Tovk
{

float easeFunction(eGuiEaseFunction::Enum type, float t, float k)
{
    switch (type)
    {
    case eGuiEaseFunction::Linear:
        return t;
    case eGuiEaseFunction::Power:
        return std::pow(t, k);
    case eGuiEaseFunction::InversePower:
        return std::pow(t, 1.0f / k);
    case eGuiEaseFunction::InOutPower:
    {
        const float twice = 2.0f * t;
        // Both halves meet at 0.5. With k = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        if (twice < 1.0f)
            return 0.5f * std::pow(twice, k);
        return 1.0f - 0.5f * std::pow(2.0f - twice, k);
    }
    }
    // Reached only by a value outside the enum, since each case returns.
    TOVK_LOG_ERROR("GUI", "unsupported ease function");
    return t;
}

} // namespace Tovk
