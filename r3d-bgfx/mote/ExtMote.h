#pragma once
// The particle-effect extension of the 3D layer: resource type 101 (a loaded effect file), node type
// 101 (one live emitter) with its render function, the flat functions below, and the graphics device
// through which the particle library draws. The library and the device live for the process.

#include "r3d-bgfx/modules/IExtension.h"

namespace MoteParticles
{
class CGraphics_R3D;
class IMoteParticleLibrary;
} // namespace MoteParticles

namespace r3dMote
{

class ExtMote : public r3dBgfx::IExtension
{
public:
    static constexpr const char* kName = "Mote";
    static constexpr unsigned kLibraryVersion = 0x1010F;

    ~ExtMote() override = default;

    const char* getName() override { return kName; }
    /// Registers the resource type and the render function and, the first time, makes the device and
    /// the library; true.
    bool init() override;
    void release() override {}
    /// The device's own uniform goes with a lost graphics device and is made again on the new one.
    void reset(bool release) override;

    /// The installed extension's device, or null.
    static MoteParticles::CGraphics_R3D* device();

    static MoteParticles::IMoteParticleLibrary* mParticleLibrary;

private:
    static MoteParticles::CGraphics_R3D* mDevice; ///< kept for the process, like the library
};

} // namespace r3dMote

extern "C"
{
    /// A particle node under the scene root (parent 1) of an effect resource and a material; an empty
    /// emitter name takes the file's first emitter. 0 for a wrong parent, effect or material. The name
    /// is not used.
    int r3dextAddMoteNode(int parent, const char* name, int effectRes, const char* emitterName,
                          int materialRes);
    /// Advances a particle node by dt seconds; false when the handle is no particle node.
    bool r3dextUpdateMote(int node, float dt);
    /// Magnification of particle textures by point sampling.
    void r3dextMoteUseTexturePointFilter(bool on);
}
