#include "ActorTestRig.h"

#include "Core/object/cObject.h"
#include "Game/Level/GameClasses.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace actortest
{

namespace
{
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

Tovk::cRenderResModel makeBox(const char* name)
{
    const float a[3] = {-1.0f, -0.5f, -2.0f};
    const float b[3] = {1.0f, 0.5f, 2.0f};
    float vertices[] = {a[0], a[1], a[2], b[0], a[1], a[2], b[0], b[1], a[2], a[0], b[1], a[2],
                        a[0], a[1], b[2], b[0], a[1], b[2], b[0], b[1], b[2], a[0], b[1], b[2]};
    unsigned indices[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                          3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    const std::string geometryName = std::string(name) + ".geo";
    Tovk::cRenderResGeometry geometry(geometryName.c_str(), 0);
    geometry.load(8, 36, vertices, indices, nullptr, nullptr, nullptr, nullptr, nullptr);
    Tovk::sRenderResModelMeshDesc mesh("body", "", 0, 36, 0, 7, Tovk::eRenderPrimitiveType::Triangles);
    Tovk::cRenderResModel model(name, 0);
    model.load(geometryName.c_str(), &mesh, 1);
    return model;
}
} // namespace

tActorRig::tActorRig(const char* prefix)
{
    gl = testsupport::GlContext::get();
    folders = std::make_unique<testsupport::GameFolders>(prefix);
    engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
    registerClassesOnce();
    boxModel = makeBox("box.r3d");
    world = std::make_unique<Tovk::cGameWorld>(false, false, false);
}

tActorRig::~tActorRig()
{
    if (world)
        world->destroy();
    world.reset();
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
