#include "WorldTestClasses.h"

#include "Core/object/cObject.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/GameClasses.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace worldtest
{

void registerWorldClasses()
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

cLevelComponent_Heightmap* addTerrain(cLevel& level, unsigned width, unsigned height, float cell,
                                      const std::function<float(int col, int row)>& heightAt)
{
    auto* terrain = new cLevelComponent_Heightmap();
    terrain->init(width, height, cell);
    for (int row = 0; row < int(height); ++row)
        for (int col = 0; col < int(width); ++col)
            terrain->getHeightmap()->setHeightSample(col, row, heightAt(col, row));
    level.addComponent(terrain);
    return terrain;
}

} // namespace worldtest

namespace worldtest
{

namespace
{
Tovk::cRenderResModel boxModelFrom(const char* name, const float (&corner0)[3], const float (&corner1)[3])
{
    const float* a = corner0;
    const float* b = corner1;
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

tEngineRig::tEngineRig(const char* prefix)
{
    gl = testsupport::GlContext::get();
    folders = std::make_unique<testsupport::GameFolders>(prefix);
    engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
    registerWorldClasses();
    boxModel = boxModelFrom("box.r3d", {-1.0f, -0.5f, -2.0f}, {1.0f, 0.5f, 2.0f});
    tallModel = boxModelFrom("tall.r3d", {0.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f});
}

tEngineRig::~tEngineRig()
{
    boxModel = Tovk::cRenderResModel();
    tallModel = Tovk::cRenderResModel();
    engine.reset();
    folders.reset();
}

void tEngineRig::writeData(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = folders->data() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace worldtest
