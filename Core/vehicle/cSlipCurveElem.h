#pragma once

namespace Tovk
{

/// One point of a vehicle's slip curve.
struct cSlipCurveElem
{
    float x = 0.0f; ///< Slip.
    float y = 0.0f; ///< Force factor.
};

} // namespace Tovk
