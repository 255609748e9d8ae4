#pragma once

namespace benchsupport
{

/// A surfaceless GL ES 2.0 context made current on this thread; made once per process.
bool makeOffscreenContext();

/// Makes a size x size colour render buffer the bound frame buffer, for benchmarks that draw to
/// the default target.
bool bindColourTarget(int size);

} // namespace benchsupport
