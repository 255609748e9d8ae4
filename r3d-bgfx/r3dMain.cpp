/*
 * Starts and stops the engine, hands out its messages, options and statistics, handles device
 * resets and draws frames, mostly by forwarding to the services behind Modules. One flag remembers
 * a successful start, so r3dInit can be repeated harmlessly until r3dRelease clears it. Render
 * calls turn handles into objects first, so a bad camera handle records an error and draws
 * nothing.
 */
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/r3dHandles.h"

#include "r3d-bgfx/modules/CapsManager.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/ModelSubNode.h"
#include "r3d-bgfx/scene/SceneManager.h"

#include <unordered_set>

using namespace r3dBgfx;

namespace
{
// True from a successful Modules::init until r3dRelease. It is separate from
// Modules::isInitialized, which the handle lookups test.
bool initialized = false;
}

const char* r3dGetVersionString()
{
    return Modules::kVersionString;
}

bool r3dCheckExtension(const char* extensionName)
{
    return Modules::extMan().checkExtension(extensionName ? extensionName : "");
}

bool r3dGetError()
{
    return Modules::getError();
}

bool r3dInit(void* device)
{
    // A repeated call ignores its device argument; another device is taken up only after
    // r3dRelease.
    if (initialized)
        return true;
    initialized = Modules::init(device);
    // A failed start leaves the services in place; the next call runs the start again.
    return initialized;
}

void r3dRelease()
{
    Modules::release();
    initialized = false;
}

const char* r3dGetMessage(int* level, float* time)
{
    // The returned text lives in this one shared record, so a caller must copy it before the next
    // call pops another message. With no message waiting, level and time are left untouched.
    static LogMessage msg;
    if (!Modules::log().getMessage(msg))
        return "";
    if (level)
        *level = msg.level;
    if (time)
        *time = msg.time;
    return msg.text.c_str();
}

void r3dSetMessageCallback(r3dMessageCallback callback)
{
    Modules::log().setMessageCallback(callback);
}

bool r3dGetShaderCompilationMessage(int* shaderHandle, unsigned long long* flags, int* materialHandle)
{
    // The popped record lets go of its references before returning: a record kept until the next
    // call would outlive the resources once the renderer is released.
    ShaderCompilationMessage msg;
    if (!Modules::log().getMessage(msg))
        return false;
    // A message without a shader or material reports handle 0 for it.
    if (shaderHandle)
        *shaderHandle = msg.shader ? msg.shader.getBase()->getHandle() : 0;
    if (flags)
        *flags = msg.flags;
    if (materialHandle)
        *materialHandle = msg.material ? msg.material.getBase()->getHandle() : 0;
    return true;
}

float r3dGetOption(int param)
{
    return Modules::config().getOption(static_cast<EngineOptions::Enum>(param));
}

bool r3dSetOption(int param, float value)
{
    return Modules::config().setOption(static_cast<EngineOptions::Enum>(param), value);
}

float r3dGetStat(int param, bool reset)
{
    return Modules::stats().getStat(param, reset);
}

int r3dGetCaps(int param)
{
    return CapsManager::getCap(param);
}

void r3dHandleBgfxReset(bool release)
{
    ResourceManager& resMan = Modules::resMan();
    if (const ResourceRegEntry* textures = resMan.getRegEntry(ResourceTypes::Texture))
    {
        if (release && textures->releaseFunc)
            textures->releaseFunc();
        else if (!release && textures->initializationFunc)
            textures->initializationFunc();
    }

    // The walk goes on from the handle of the resource just reset, so a reset must not remove that
    // resource.
    for (Resource* res = resMan.getNextResource(0, 0); res; res = resMan.getNextResource(0, res->getHandle()))
        res->reset(release);

    Modules::renderer().reset(release);
    // After the textures: a camera builds its output frame buffer again over its texture.
    SceneManager& sceneMan = Modules::sceneMan();
    for (SceneNode* node = sceneMan.getNextNode(SceneNodeTypes::Camera, 0); node;
         node = sceneMan.getNextNode(SceneNodeTypes::Camera, node->getHandle()))
        static_cast<CameraNode*>(node)->reset(release);
    Modules::extMan().reset(release);
    // Runs last, and only on the restoring call (release false), when textures, resources,
    // renderer and cameras have been through their own reset.
    if (!release)
        Modules::createDefaultResources();
}

void r3dRender(int cameraNode)
{
    auto* camera = flat::resolveNode<CameraNode>(cameraNode, SceneNodeTypes::Camera, "r3dRender");
    if (camera)
        Modules::renderer().render(camera, nullptr);
}

void r3dRenderNodes(int cameraNode, const int* nodes, int count)
{
    auto* camera = flat::resolveNode<CameraNode>(cameraNode, SceneNodeTypes::Camera, "r3dRenderNodes");
    if (!camera)
        return;
    // The renderer filters by the items' user data: a mesh is listed under its model, every other
    // node under itself.
    std::unordered_set<void*> filter;
    // A null array leaves the filter empty but still passes it on, whereas r3dRender passes no
    // filter at all. Two meshes of one model insert the same pointer, so the model is held once.
    for (int i = 0; nodes && i < count; ++i)
    {
        SceneNode* node = flat::findNode(nodes[i]);
        // Dead handles are skipped without an error, since findNode records none.
        if (!node)
            continue;
        if (!node->isRootNode())
            filter.insert(static_cast<ModelSubNode*>(node)->getModel());
        else
            filter.insert(node);
    }
    Modules::renderer().render(camera, &filter);
}

void r3dFinalizeFrame()
{
    if (Modules::isInitialized())
        Modules::renderer().finalizeFrame();
}
