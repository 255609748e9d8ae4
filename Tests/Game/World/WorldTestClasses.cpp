/*
 * Sets up what the world tests stand on: class registration, a terrain filled from a height
 * function, and a rig that owns an engine, its folders and two box models. The rig's constructor
 * goes from GL context to folders, engine, classes and models. Its destructor lets go of the
 * models first, then the engine, then the folders.
 */
#include "WorldTestClasses.h"

#include "Core/object/cObject.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/GameClasses.h"
#include "Support/BoxModel.h"
#include "Support/LightmapCommands.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace worldtest
{

void registerWorldClasses()
{
    // Each rig registers the classes, so the process-wide flag turns later calls into no-ops.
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
    // Added only once the samples are set, so the level gets the terrain with its heights in
    // place.
    level.addComponent(terrain);
    return terrain;
}

} // namespace worldtest

namespace worldtest
{

tEngineRig::tEngineRig(const char* prefix)
{
    gl = testsupport::GlContext::get();
    folders = std::make_unique<testsupport::GameFolders>(prefix);
    engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
    testsupport::registerLightmapCommands();
    registerWorldClasses();
    boxModel = testsupport::boxModel("box.r3d", {-1.0f, -0.5f, -2.0f}, {1.0f, 0.5f, 2.0f});
    tallModel = testsupport::boxModel("tall.r3d", {0.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f});
}

tEngineRig::~tEngineRig()
{
    // Empty handles drop the models while the engine still exists; left to member destruction,
    // they would outlive engine.reset().
    boxModel = Tovk::cRenderResModel();
    tallModel = Tovk::cRenderResModel();
    engine.reset();
    folders.reset();
}

void tEngineRig::writeData(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = folders->data() / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, before the caller goes on to use
    // the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace worldtest
