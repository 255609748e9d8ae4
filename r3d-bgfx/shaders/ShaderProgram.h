#pragma once

#include "Platform/bgfx/bgfx.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace r3dBgfx
{

/// A uniform or sampler a program uses: its bgfx handle and its index in the shader's table.
struct UniformIndexPair
{
    bgfx::UniformHandle handle = {bgfx::kInvalidHandle};
    int index = 0;
};

/// The renderer's general uniforms, as bits of a combination's uniform-use flags.
struct GeneralUniformFlags
{
    enum Enum : uint32_t
    {
        LightPos = 1,
        LightDir = 2,
        LightColor = 4,
        ShadowSplitDists = 8,
        ShadowMats = 16,
        ShadowMapSize = 32,
        ShadowBias = 64,
        ShadowMap = 128,
        LightMaskMap = 512,
        ShadowCascadeTransforms = 1024
    };
};

/// One compiled variant of a program: the program's code under one flag mask.
struct ShaderCombination
{
    uint64_t combMask = 0; ///< already reduced to the flags the program's code names
    bgfx::ProgramHandle program = {bgfx::kInvalidHandle};
    uint32_t uniformFlags = 0;              ///< GeneralUniformFlags the program's texts declare
    std::vector<UniformIndexPair> samplers; ///< into the shader's samplers
    std::vector<UniformIndexPair> uniforms; ///< into the shader's uniforms
};

/// A pairing of a vertex and a pixel code section with the variants compiled from them.
struct ShaderProgram
{
    uint64_t flagMask = 0; ///< flags named by both sections and everything they include
    /// Renderer records point into it, so a new combination must not move the others.
    std::deque<ShaderCombination> combinations;
    int vertexSection = -1; ///< index into the shader's code sections
    int pixelSection = -1;
    bool compiled = false;
};

} // namespace r3dBgfx
