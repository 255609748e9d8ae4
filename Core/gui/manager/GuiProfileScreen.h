#pragma once

namespace Tovk
{

/// Shows or hides the engine's profiler screen. This build has none, so it does nothing; the GUI's
/// event entry still calls it on its key and on a fourth finger.
void ProfileScreenToggle();

} // namespace Tovk
