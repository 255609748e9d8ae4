#pragma once

#include "r3d-bgfx/modules/EngineConfig.h"
#include "r3d-bgfx/modules/EngineLog.h"
#include "r3d-bgfx/modules/ExtensionManager.h"
#include "r3d-bgfx/modules/StatManager.h"

#include <memory>

namespace r3dBgfx
{

class ResourceManager;
class Renderer;
class Scene;
class SceneManager;

/// The renderer's process-wide services. Each exists from init to release.
class Modules
{
public:
    static constexpr const char* kVersionString = "R3D_BGFX 0.1";

    /// Creates the services and registers the resource types; false when the renderer cannot start
    /// (the services then exist but no type is registered). The argument is not used.
    static bool init(void* device);
    /// Destroys the services: the extensions first, the option record last.
    /// The scenes and their nodes go, the resources stay: what release() does first, and what a
    /// process that ends without release() does at exit.
    static void releaseScenes();
    static void release();
    static void installExtensions();
    /// Creates or refills the default textures "$Tex2D", "$TexCube" and, where supported, "$Tex3D".
    static void createDefaultResources();

    /// Records an error made of text and name (either may be null) and writes it to the log.
    static void setError(const char* text = nullptr, const char* name = nullptr);
    /// True when an error was recorded since the last call.
    static bool getError();

    static EngineConfig& config() { return *_engineConfig; }
    static EngineLog& log() { return *_engineLog; }
    static StatManager& stats() { return *_statManager; }
    static SceneManager& sceneMan() { return *_sceneManager; }
    /// The visibility scene.
    static Scene& visScene() { return *_visManager; }
    static bool hasSceneManager() { return _sceneManager != nullptr; }
    static bool hasVisScene() { return _visManager != nullptr; }
    static ResourceManager& resMan() { return *_resourceManager; }
    static Renderer& renderer() { return *_renderer; }
    static ExtensionManager& extMan() { return *_extensionManager; }
    /// Whether the services exist.
    static bool isInitialized() { return _resourceManager != nullptr; }

private:
    static std::unique_ptr<EngineConfig> _engineConfig;
    static std::unique_ptr<EngineLog> _engineLog;
    static std::unique_ptr<StatManager> _statManager;
    static std::unique_ptr<SceneManager> _sceneManager;
    static std::unique_ptr<Scene> _visManager;
    static std::unique_ptr<ResourceManager> _resourceManager;
    static std::unique_ptr<Renderer> _renderer;
    static std::unique_ptr<ExtensionManager> _extensionManager;
    static bool _errorFlag;
};

} // namespace r3dBgfx
