#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cObject.h"
#include "Core/world/cGameWorld.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/cLevelResourceHelper.h"
#include "Platform/bgfx/Context.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace testsupport
{
namespace
{
namespace fs = std::filesystem;

void registerClassesOnce()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Tovk::cObject::registerClass();
                       Tovk::cGameWorld::registerClasses();
                       registerGameClasses();
                   });
}

void copyTree(const fs::path& from, const fs::path& to)
{
    if (!fs::exists(from))
        return;
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

/// The rig hands no frame to the graphics layer (the shell's loop does that in the game), so each frame
/// forgets the one recorded before it; a recording kept for every frame would fill within seconds. Until
/// the next frame starts, the last one stays whole for a test that hands it over itself.
void forgetUndrawnFrame()
{
    if (bgfx::Context* context = bgfx::Context::get())
        context->dropRecording();
}
} // namespace

GameplayWorldRig::GameplayWorldRig(const char* prefix)
{
    gl = GlContext::get();
    folders = std::make_unique<GameFolders>(prefix);
    engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
    engine->setWindowSize(kWindowWidth, kWindowHeight);
    registerClassesOnce();
    copyContent();

    if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton; gui && !gui->getRootWidget())
        gui->setRootWidget(new Tovk::cDockLayout());

    project = std::make_unique<cResourceProject>("levels/");
    gameData = std::make_unique<cGameData>();
    gameData->loadMaps("levels/maps.json");
    if (fs::exists(folders->data() / "vehicles/vehicles.json"))
        gameData->loadVehicles("vehicles/vehicles.json");
    if (fs::exists(folders->data() / "vehicles/weapons.json"))
        gameData->loadWeapons("vehicles/weapons.json");
    userData = std::make_unique<cUserData>();
    resourceHelper = std::make_unique<cLevelResourceHelper>();
    lightmapper = std::make_unique<cLightmapper>();
    missions = std::make_unique<cMissionManager>();
}

GameplayWorldRig::~GameplayWorldRig()
{
    deleteWorld();
    missions.reset();
    lightmapper.reset();
    resourceHelper.reset();
    userData.reset();
    gameData.reset();
    project.reset();
    if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
        gui->setRootWidget(nullptr);
    engine.reset();
    folders.reset();
}

void GameplayWorldRig::copyContent()
{
    const fs::path built = fs::path(DT_BINARY_DIR);
    const fs::path data = folders->data();
    // The level writer's output for the test ground: the level, its baked textures and sun maps.
    fs::create_directories(data / "levels");
    if (fs::exists(built / "levels"))
        for (const fs::directory_entry& entry : fs::directory_iterator(built / "levels"))
            if (entry.is_regular_file() && entry.path().filename().string().rfind("testground", 0) == 0)
                fs::copy_file(entry.path(), data / "levels" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    // The game's level data (templates, maps, environments, materials), the renderer's shaders and
    // pipelines, and the built models, pictures, fonts, sounds, effects and vehicles.
    for (const char* tree :
         {"levels", "engine", "models", "images", "fonts", "sounds", "particles", "vehicles"})
    {
        copyTree(built / "content" / tree, data / tree);
        copyTree(built / "data" / tree, data / tree);
    }
}

cGameWorldFreeRoam& GameplayWorldRig::makeWorld(bool setup)
{
    return adoptWorld(new cGameWorldFreeRoam(&callback), setup);
}

cGameWorldFreeRoam& GameplayWorldRig::adoptWorld(cGameWorldFreeRoam* world, bool setup)
{
    deleteWorld();
    mWorld.reset(world);
    if (setup)
        mWorld->setup();
    return *mWorld;
}

void GameplayWorldRig::deleteWorld()
{
    // The subclass's part of the world goes first, while a physics step could still run on a worker.
    engine->joinBackgroundTasks();
    mWorld.reset();
}

void GameplayWorldRig::step(float dt)
{
    forgetUndrawnFrame();
    engine->beginFrame();
    if (mWorld)
        mWorld->update(dt);
    engine->updateAndRender(dt);
    // What a test does between frames must not meet the physics step that the frame started; the
    // next frame's join would find nothing else to wait for, so the world sees the same order.
    engine->joinBackgroundTasks();
}

void GameplayWorldRig::steps(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        step(dt);
}

void GameplayWorldRig::engineFrame(float dt)
{
    forgetUndrawnFrame();
    engine->beginFrame();
    engine->updateAndRender(dt);
    engine->joinBackgroundTasks();
}

void GameplayWorldRig::key(int type, int code)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, code);
    mWorld->eventHandler(nullptr, event);
}

void GameplayWorldRig::addActor(Tovk::cActor* actor)
{
    if (mWorld)
        mWorld->addActor(actor);
}

void GameplayWorldRig::writeData(const std::string& name, const std::string& bytes)
{
    const fs::path path = folders->data() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

Tovk::cDockLayout* GameplayWorldRig::hud() const
{
    return mWorld ? mWorld->getHudDock() : nullptr;
}

Tovk::cWidget* GameplayWorldRig::guiRoot() const
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    return gui ? gui->getRootWidget() : nullptr;
}

} // namespace testsupport
