#pragma once

namespace Tovk
{

/// When the engine runs a task registered for the frame.
namespace eGameEngineTask
{
enum Enum : int
{
    /// Run on the job system and waited for within the frame.
    WaitInFrame = 0,
    /// Run on the job system while the frame draws, joined at the start of the next frame.
    Background = 1,
};
} // namespace eGameEngineTask

} // namespace Tovk
