#pragma once

#include "Core/gui/render/cGuiMaterial.h"

#include <cstdint>

namespace Tovk
{

/// A GUI material on the graphics layer: blend state and a program pair from a JSON material file:
/// {"AlphaBlend": {"enabled": true, "src": ..., "dst": ..., "srcAlpha": ..., "dstAlpha": ...},
///  "VertexShader": "...", "FragmentShader": "..."}. A fragment shader that mentions MODE3D gets a
/// second program, compiled with MODE3D defined, for GUI drawn into the 3D scene.
class cGuiMaterialBgfx : public cGuiMaterial
{
public:
    static constexpr uint16_t kInvalidProgram = 0xFFFF;

    explicit cGuiMaterialBgfx(const char* name);
    ~cGuiMaterialBgfx() override;

    bool load(void* data, unsigned size) override;
    bool unload() override;
    bool reuploadDeviceResources() override;
    bool isValid() const override { return mProgram != kInvalidProgram; }

    /// A blend factor by name, without regard to case; unknown names give zero.
    static uint64_t parseBlendFunc(const char* name);
    void createShader(const char* vertexSource, const char* fragmentSource);
    /// Puts the material's blend bits into `state` and selects its program for the next submit.
    void apply(uint64_t& state, bool mode3D) const;

    uint64_t getBlendState() const { return mBlendState; }
    uint16_t getProgram() const { return mProgram; }
    uint16_t getProgram3D() const { return mProgram3D; }

    /// The blend bits of a render state: bit 12 upwards of the low word and the lowest three of the high.
    static constexpr uint64_t kBlendMask = UINT64_C(0x00000007FFFFF000);

private:
    uint64_t mBlendState; ///< Blend bits of the render state (bit 12 and up); 0 is no blending.
    uint16_t mProgram = kInvalidProgram;
    uint16_t mProgram3D = kInvalidProgram;
};

} // namespace Tovk
