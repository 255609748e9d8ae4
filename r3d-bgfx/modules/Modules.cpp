#include "r3d-bgfx/modules/Modules.h"

#include "r3d-bgfx/animation/AnimationResource.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/models/ModelResource.h"
#include "r3d-bgfx/mote/ExtMote.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/renderer/MeshRenderer.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/Scene.h"
#include "r3d-bgfx/scene/SceneManager.h"
#include "r3d-bgfx/scene/SceneNode.h"
#include "r3d-bgfx/shaders/CodeResource.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <cstdint>
#include <string>

namespace r3dBgfx
{

std::unique_ptr<EngineConfig> Modules::_engineConfig;
std::unique_ptr<EngineLog> Modules::_engineLog;
std::unique_ptr<StatManager> Modules::_statManager;
std::unique_ptr<SceneManager> Modules::_sceneManager;
std::unique_ptr<Scene> Modules::_visManager;
std::unique_ptr<ResourceManager> Modules::_resourceManager;
std::unique_ptr<Renderer> Modules::_renderer;
std::unique_ptr<ExtensionManager> Modules::_extensionManager;
bool Modules::_errorFlag = false;

namespace
{

/// Made after the modules above, so it goes before them at exit. A process that ends without
/// releasing the modules (the game's states live to the end) would otherwise destroy the scene's
/// nodes after the resources they hold, in the reverse order of the definitions above: the scenes
/// go first here, while the resources still exist.
struct ReleaseAtExit
{
    ~ReleaseAtExit() { Modules::releaseScenes(); }
} gReleaseAtExit;

} // namespace

namespace
{

template <class T> void createOnce(std::unique_ptr<T>& module)
{
    if (!module)
        module = std::make_unique<T>();
}

void registerResourceTypes(ResourceManager& resMan)
{
    resMan.registerResType(ResourceTypes::Model, "Model", nullptr, nullptr, ModelResource::factoryFunc);
    resMan.registerResType(ResourceTypes::Geometry, "Geometry", GeometryResource::initializationFunc,
                           GeometryResource::releaseFunc, GeometryResource::factoryFunc);
    resMan.registerResType(ResourceTypes::Animation, "Animation", nullptr, nullptr,
                           AnimationResource::factoryFunc);
    resMan.registerResType(ResourceTypes::Material, "Material", nullptr, nullptr,
                           MaterialResource::factoryFunc);
    resMan.registerResType(ResourceTypes::Code, "Code", nullptr, nullptr, CodeResource::factoryFunc);
    resMan.registerResType(ResourceTypes::Shader, "Shader", nullptr, nullptr, ShaderResource::factoryFunc);
    resMan.registerResType(ResourceTypes::Texture, "Texture", TextureResource::initializationFunc,
                           TextureResource::releaseFunc, TextureResource::factoryFunc);
    resMan.registerResType(ResourceTypes::Pipeline, "Pipeline", nullptr, nullptr,
                           PipelineResource::factoryFunc);
}

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

/// Refills the default texture of that name, or creates it with an internal reference of its own
/// so that it is never released as unused; then writes colour into the first pixelCount pixels of
/// each of its faces.
void makeDefaultTexture(const char* name, int width, int height, int depth, int flags, int faces,
                        uint32_t colour, unsigned pixelCount)
{
    ResourceManager& resMan = Modules::resMan();
    auto* texture = static_cast<TextureResource*>(resMan.findResource(ResourceTypes::Texture, name));
    if (texture)
    {
        if (texture->isLoaded())
            texture->unload();
        texture->load(width, height, depth, bgfx::TextureFormat::RGBA8, flags, nullptr);
    }
    else
    {
        texture = new TextureResource(name, width, height, depth, bgfx::TextureFormat::RGBA8, flags, nullptr);
        texture->addRef();
        if (resMan.addNonExistingResource(*texture, false) == 0)
        {
            delete texture;
            return;
        }
    }

    for (int face = 0; face < faces; ++face)
    {
        auto* pixels =
            static_cast<uint32_t*>(texture->mapStream(TextureResData::ImgPixelStream, face, false, true));
        if (!pixels)
            continue;
        for (unsigned i = 0; i < pixelCount; ++i)
            pixels[i] = colour;
        texture->unmapStream();
    }
}

} // namespace

bool Modules::init(void*)
{
    createOnce(_extensionManager);
    createOnce(_engineLog);
    createOnce(_engineConfig);
    createOnce(_sceneManager);
    createOnce(_visManager);
    createOnce(_resourceManager);
    createOnce(_renderer);
    createOnce(_statManager);

    if (!_renderer->init())
        return false;

    registerResourceTypes(*_resourceManager);
    if (_renderer->getRenderFuncs().empty())
        _renderer->registerRenderFunc(SceneNodeTypes::Mesh, MeshRenderer::rendererDraw,
                                      MeshRenderer::rendererInit, nullptr);
    installExtensions();
    _renderer->initRenderers();
    createDefaultResources();
    return true;
}

void Modules::releaseScenes()
{
    if (_sceneManager)
        _sceneManager->removeAllNodes();
    _sceneManager.reset();
    _visManager.reset();
}

void Modules::release()
{
    _extensionManager.reset();
    // Nodes hold references to resources and list themselves in the visibility scene, so they go
    // first, while both still exist (and while the scene manager can still be reached, since a
    // model unlists its sub-nodes through it).
    if (_sceneManager)
        _sceneManager->removeAllNodes();
    _sceneManager.reset();
    _visManager.reset();
    // Queued compilation messages hold references to shaders and materials; they must let go
    // while the resources still exist.
    if (_engineLog)
    {
        ShaderCompilationMessage dropped;
        while (_engineLog->getMessage(dropped))
        {
        }
    }
    // Resources and their types' release functions may still reach the other services while
    // they go, so they go while the manager is still reachable.
    if (_resourceManager)
        _resourceManager->clear();
    _resourceManager.reset();
    _renderer.reset();
    _statManager.reset();
    _engineLog.reset();
    _engineConfig.reset();
}

void Modules::installExtensions()
{
    if (!_extensionManager->checkExtension(r3dMote::ExtMote::kName))
        _extensionManager->installExtension(new r3dMote::ExtMote());
}

void Modules::createDefaultResources()
{
    constexpr int kNoMipmaps = static_cast<int>(ResourceFlags::NoTexMipmaps);
    constexpr int kCubeNoMipmaps = kNoMipmaps | static_cast<int>(ResourceFlags::TexCubemap);
    makeDefaultTexture("$Tex2D", 32, 32, 1, kNoMipmaps, 1, kOpaqueWhite, 32 * 32);
    makeDefaultTexture("$TexCube", 32, 32, 1, kCubeNoMipmaps, 6, kOpaqueBlack, 32 * 32);
    const bgfx::Caps* caps = bgfx::getCaps();
    if (caps && (caps->supported & BGFX_CAPS_TEXTURE_3D) != 0)
        makeDefaultTexture("$Tex3D", 16, 16, 4, kNoMipmaps, 1, kOpaqueWhite, 16 * 16 * 4);
}

void Modules::setError(const char* text, const char* name)
{
    static std::string message;
    message.clear();
    if (text)
        message += text;
    if (name)
        message += name;
    _errorFlag = true;
    if (_engineLog)
        _engineLog->write(LogLevel::Error, "%s", message.c_str());
}

bool Modules::getError()
{
    const bool error = _errorFlag;
    _errorFlag = false;
    return error;
}

} // namespace r3dBgfx
