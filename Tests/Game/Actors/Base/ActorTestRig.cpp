/*
 * Builds the surroundings that the actor tests run in, and takes them down in reverse. The
 * context, folders and engine come first, then the classes and the box model, and the world last.
 * Class registration happens once per process, while the rest of the rig is made for each
 * instance. Tests can also put files into its data folder or remove them.
 */
#include "ActorTestRig.h"

#include "Core/object/cObject.h"
#include "Game/Level/GameClasses.h"
#include "Support/BoxModel.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace actortest
{

namespace
{
void registerClassesOnce()
{
    // Rigs come and go with each test, but the registered classes stay, so a second registration
    // must not happen.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Tovk::cObject::registerClass();
                       Tovk::cGameWorld::registerClasses();
                       registerGameClasses();
                   });
}
} // namespace

tActorRig::tActorRig(const char* prefix)
{
    gl = testsupport::GlContext::get();
    folders = std::make_unique<testsupport::GameFolders>(prefix);
    engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
    registerClassesOnce();
    boxModel = testsupport::boxModel("box.r3d", {-1.0f, -0.5f, -2.0f}, {1.0f, 0.5f, 2.0f});
    world = std::make_unique<Tovk::cGameWorld>(false, false, false);
}

tActorRig::~tActorRig()
{
    if (world)
        world->destroy();
    world.reset();
    // Drops the model while the engine is still alive; the world that used it is already gone.
    boxModel = Tovk::cRenderResModel();
    engine.reset();
    folders.reset();
}

void tActorRig::writeData(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = folders->data() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void tActorRig::removeData(const std::string& name)
{
    std::filesystem::remove(folders->data() / name);
}

} // namespace actortest
