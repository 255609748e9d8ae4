#pragma once
// Turns GLSL ES text into the shader binary the graphics layer's createShader takes: the text with
// its comments and dead conditional blocks blanked, behind a table of the uniforms it declares.

#include "Platform/bgfx/bgfx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{

struct ShaderType
{
    enum Enum
    {
        Vertex = 0,
        Fragment = 1 ///< any other value writes a binary without the four-byte magic
    };
};

/// One record of the binary's uniform table.
struct Uniform
{
    std::string name;
    uint8_t type = 0;      ///< bgfx::UniformType
    uint8_t num = 1;       ///< array elements
    uint16_t regIndex = 0; ///< always 0
    uint16_t regCount = 1; ///< equal to num
};

/// The bgfx uniform type of a GLSL type word (exact case); kSkippedUniformType for the types the
/// table leaves out (float, vec2, vec3, bool, ...).
constexpr int kSkippedUniformType = 5;
int nameToUniformTypeEnum(const char* typeName);

/// The binary of a zero-terminated text; length counts the text with its terminator. When the
/// preprocessor rejects the text, the fatal callback hears of it and the text goes on with only
/// its comments blanked. A text starting with "//" keeps its first line as it is: it names what
/// was compiled. When uniforms is given it receives the records written.
const bgfx::Memory* compileShader(const void* text, unsigned int length, ShaderType::Enum type,
                                  std::vector<Uniform>* uniforms = nullptr);

} // namespace r3dBgfx
