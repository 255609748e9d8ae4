/*
 * Plugs the particle library into the 3D layer: start-up registers the effect resource and the
 * node's drawing, then gives the library a graphics device to draw through. Device and library are
 * static pointers, made on the first start and kept, so a later start only renews the device's
 * handles. The flat functions at the end turn integer handles into objects, check them and pass
 * the work on to MoteNode or the device.
 */
#include "r3d-bgfx/mote/ExtMote.h"

#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/mote/CGraphics_R3D.h"
#include "r3d-bgfx/mote/MoteNode.h"
#include "r3d-bgfx/mote/MoteResource.h"
#include "r3d-bgfx/r3dHandles.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/SceneManager.h"

namespace r3dMote
{

MoteParticles::IMoteParticleLibrary* ExtMote::mParticleLibrary = nullptr;
MoteParticles::CGraphics_R3D* ExtMote::mDevice = nullptr;

bool ExtMote::init()
{
    r3dBgfx::Modules::resMan().registerResType(r3dBgfx::ResourceTypes::ParticleEffect,
                                               MoteResource::kTypeName, nullptr, nullptr,
                                               MoteResource::factoryFunc);
    r3dBgfx::Modules::renderer().registerRenderFunc(r3dBgfx::SceneNodeTypes::ParticleEffect,
                                                    MoteNode::renderFunc, nullptr, nullptr);
    // The device object itself is kept over restarts, so a pointer to it from an earlier start
    // stays valid.
    if (!mDevice)
        mDevice = new MoteParticles::CGraphics_R3D();
    else
    {
        // A later start of the 3D layer may run on a graphics device started anew since.
        mDevice->ForgetDeviceObjects();
        mDevice->CreateDeviceObjects();
    }
    if (!mParticleLibrary)
        mParticleLibrary = CreateParticleLibrary(kLibraryVersion, 0);
    mParticleLibrary->Init(mDevice, nullptr);
    return true;
}

void ExtMote::reset(bool release)
{
    if (!mDevice)
        return;
    if (release)
        mDevice->ReleaseDeviceObjects();
    else
        mDevice->CreateDeviceObjects();
}

MoteParticles::CGraphics_R3D* ExtMote::device()
{
    // mDevice stays set once made, so the pointer alone does not tell whether the extension is
    // installed now.
    if (!r3dBgfx::Modules::isInitialized() || !r3dBgfx::Modules::extMan().getExtension(kName))
        return nullptr;
    return mDevice;
}

} // namespace r3dMote

using namespace r3dBgfx;
using namespace r3dBgfx::flat;

int r3dextAddMoteNode(int parent, const char*, int effectRes, const char* emitterName, int materialRes)
{
    if (!checkRootParent(parent, "r3dextAddMoteNode"))
        return 0;
    auto* effect =
        resolveRes<r3dMote::MoteResource>(effectRes, ResourceTypes::ParticleEffect, "r3dextAddMoteNode");
    if (!effect)
        return 0;
    auto* material = resolveRes<MaterialResource>(materialRes, ResourceTypes::Material, "r3dextAddMoteNode");
    if (!material)
        return 0;
    // Reached only when parent, effect and material have all passed, so a refused call has no node
    // to clean up.
    return Modules::sceneMan().addNode(new r3dMote::MoteNode(emitterName, effect, material));
}

bool r3dextUpdateMote(int node, float dt)
{
    SceneNode* n = findNode(node);
    // The type is checked before the cast, since the handle may belong to another kind of node.
    if (!n || n->getType() != SceneNodeTypes::ParticleEffect)
        return false;
    static_cast<r3dMote::MoteNode*>(n)->update(dt);
    return true;
}

void r3dextMoteUseTexturePointFilter(bool on)
{
    if (MoteParticles::CGraphics_R3D* device = r3dMote::ExtMote::device())
        device->SetPointFiltering(on);
}
