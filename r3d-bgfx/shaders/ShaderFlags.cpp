/*
 * Reads flag names in shader text and turns masks back into defines. Both directions use the same
 * numbering, so a define matches the shortened name left in the code.
 */
#include "r3d-bgfx/shaders/ShaderFlags.h"

#include <cstdio>

namespace r3dBgfx
{

namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The flag number of a "_Fnn_" at p, or -1 when p holds no such name.
int flagNumberAt(const char* p)
{
    // The tests run left to right and stop at the first mismatch, so a short string is not read
    // past its terminator.
    if (p[0] != '_' || p[1] != 'F' || !isDigit(p[2]) || !isDigit(p[3]) || p[4] != '_')
        return -1;
    return (p[2] - '0') * 10 + (p[3] - '0');
}

uint64_t bitOf(int number)
{
    // The range test also keeps the shift below 64, as a larger one would be undefined.
    return (number >= 1 && number <= 64) ? uint64_t(1) << (number - 1) : 0;
}
} // namespace

uint64_t flagMaskOf(const char* name)
{
    int number = flagNumberAt(name);
    return number < 0 ? 0 : bitOf(number);
}

size_t rewriteFlagAt(const char* p, std::string& out, uint64_t& mask)
{
    int number = flagNumberAt(p);
    if (number < 0)
        return 0;
    mask |= bitOf(number);
    out.append(p, kFlagNameLength);
    // For "_F16_DiffuseColor)" this appends "_F16_", sets bit 15 and returns 17, leaving the ')'
    // unread.
    size_t n = kFlagNameLength;
    while (p[n] != '\0' && p[n] != ' ' && p[n] != '\t' && p[n] != '\n' && p[n] != '\r' && p[n] != ')')
        ++n;
    return n;
}

void appendFlagDefines(std::string& text, uint64_t mask)
{
    if (mask == 0)
        return;
    text += "\r\n";
    for (int bit = 0; bit < 64; ++bit)
    {
        if (mask & (uint64_t(1) << bit))
        {
            char line[24];
            std::snprintf(line, sizeof(line), "#define _F%02d_\r\n", bit + 1);
            text += line;
        }
    }
}

} // namespace r3dBgfx
