#pragma once

namespace bgfx
{
struct Memory;
}

namespace Tovk
{

/// The GUI materials' way to the graphics layer's shader binary: GLSL ES 1.00 text in, a binary that
/// bgfx::createShader takes out. `length` is the text length plus its terminator.
const bgfx::Memory* compileGuiShader(const char* text, unsigned length, bool fragment);

} // namespace Tovk
