#pragma once

namespace Tovk
{

/// The curves that tweens shape their progress with.
namespace eGuiEaseFunction
{
enum Enum : int
{
    Linear = 0,
    Power = 1,        ///< t^k
    InversePower = 2, ///< t^(1/k)
    InOutPower = 3,   ///< t^k on the first half, mirrored on the second.
};
} // namespace eGuiEaseFunction

/// The eased value of progress `t` (0..1) with parameter `k`; an unknown type is logged and linear.
float easeFunction(eGuiEaseFunction::Enum type, float t, float k);

} // namespace Tovk
