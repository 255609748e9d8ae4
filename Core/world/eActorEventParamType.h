#pragma once

namespace Tovk
{

/// How an action reads the untyped parameter it is called with.
namespace eActorEventParamType
{
enum Enum : int
{
    /// With a null pointer: the caller passes no parameter.
    Plain = 1,
    /// The pointer is a zero-terminated string.
    Text = 2,
};
} // namespace eActorEventParamType

} // namespace Tovk
