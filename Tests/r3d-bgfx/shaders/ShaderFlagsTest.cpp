/*
 * Checks both directions of the flag scheme, name to bit and bit to define, on plain strings
 * without a device.
 */
#include "r3d-bgfx/shaders/ShaderFlags.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <gtest/gtest.h>

#include <string>

using r3dBgfx::ShaderResource;

TEST(ShaderFlags, NamesGiveTheBitOfTheirNumber)
{
    struct Case
    {
        const char* name;
        uint64_t mask;
    };
    // The bit is the number less one for 01 to 64, so _F16_ gives bit 15. The name must start with
    // _F, two digits and a second underscore; the other forms here give 0.
    const Case cases[] = {
        {"_F01_", 1},
        {"_F16_DiffuseColor", uint64_t(1) << 15},
        {"_F31_Skinned", uint64_t(1) << 30},
        {"_F64_", uint64_t(1) << 63},
        {"_F00_Nothing", 0},
        {"_F65_", 0},
        {"_F99_", 0},
        {"_F1_Short", 0},
        {"_F01", 0},
        {"_f01_", 0},
        {"F01_x", 0},
        {"x_F01_", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShaderResource::getFlagMask(c.name), c.mask) << c.name;
}

TEST(ShaderFlags, DefinesListEverySetBitLowestFirst)
{
    struct Case
    {
        uint64_t mask;
        const char* defines;
    };
    // A break comes before the first define too, so it does not join an unfinished line; mask 0
    // adds nothing.
    const Case cases[] = {
        {0, ""},
        {(uint64_t(1) << 15) | (uint64_t(1) << 30), "\r\n#define _F16_\r\n#define _F31_\r\n"},
        {(uint64_t(1) << 63) | 1, "\r\n#define _F01_\r\n#define _F64_\r\n"},
    };
    for (const Case& c : cases)
    {
        std::string text = "before";
        r3dBgfx::appendFlagDefines(text, c.mask);
        EXPECT_EQ(text, std::string("before") + c.defines) << std::hex << c.mask;
    }
}
