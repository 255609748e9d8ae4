#pragma once
// What the effect tests share: the engine on the program's GL context over game folders of the test's
// own, and a world with physics to put the effects in.

#include "Core/engine/cGameEngine.h"
#include "Core/world/cGameWorld.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"
#include "Support/LightmapCommands.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace effectstest
{

class tEffectsRig
{
public:
    explicit tEffectsRig(const char* prefix)
    {
        gl = testsupport::GlContext::get();
        folders = std::make_unique<testsupport::GameFolders>(prefix);
        engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
        testsupport::registerLightmapCommands();
        world = std::make_unique<Tovk::cGameWorld>(false, false, true);
    }
    ~tEffectsRig()
    {
        world.reset();
        engine.reset();
        folders.reset();
    }

    void writeData(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folders->data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    testsupport::GlContext* gl = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
    std::unique_ptr<Tovk::cGameWorld> world;
};

} // namespace effectstest
