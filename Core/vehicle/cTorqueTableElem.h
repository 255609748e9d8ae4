#pragma once

namespace Tovk
{

/// One point of an engine's torque curve.
struct cTorqueTableElem
{
    float x = 0.0f; ///< rpm
    float y = 0.0f; ///< N·m
};

} // namespace Tovk
