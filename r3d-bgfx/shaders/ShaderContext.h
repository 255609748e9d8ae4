#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{

/// One render pass of a shader: which program draws it and with which render state.
struct ShaderContext
{
    /// Render-pass names of every shader and pipeline of the process; a name's index is its
    /// context id, and index 0 is the empty name.
    static std::vector<std::string> contextIDs;

    /// The id of a name (case-sensitive), registering it when new; 0 for the empty name.
    static int getID(const std::string& name);

    unsigned id = 0;    ///< index into contextIDs
    int program = -1;   ///< index into the shader's programs; -1 until resolved
    uint64_t state = 0; ///< bgfx render-state word
};

/// The contexts a shader's CONTEXTS text declares under one flag mask, in text order.
struct ShaderContextList
{
    uint64_t flagMask = 0; ///< already reduced to the flags the CONTEXTS text names
    std::vector<ShaderContext> contexts;
};

} // namespace r3dBgfx
