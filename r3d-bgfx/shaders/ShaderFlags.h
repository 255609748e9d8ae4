#pragma once
// Shader flags: the name _F, two decimal digits nn and an underscore stands for bit nn - 1 of a
// 64-bit mask (01 is bit 0, 64 is bit 63; 00 and numbers above 64 name no bit). Materials select
// flags, code names them, and each shader compiles one program per distinct mask of the flags its
// code names.

#include <cstdint>
#include <string>

namespace r3dBgfx
{

/// Length of the part of a flag name that the code keeps: "_F16_" of "_F16_DiffuseColor".
constexpr int kFlagNameLength = 5;

/// The bit of a flag name (at least its first five characters), 0 when it is none.
uint64_t flagMaskOf(const char* name);

/// At p, a flag name is cut to its first five characters: they are appended to out, the flag's bit
/// is ORed into mask, and the count of characters read (the rest of the name up to a space, tab,
/// line break or ')' included) is returned. 0 when no flag name starts at p.
size_t rewriteFlagAt(const char* p, std::string& out, uint64_t& mask);

/// For a mask other than 0: "\r\n", then "#define _Fnn_\r\n" for every set bit, lowest first.
void appendFlagDefines(std::string& text, uint64_t mask);

} // namespace r3dBgfx
