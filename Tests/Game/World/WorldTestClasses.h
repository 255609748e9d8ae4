#pragma once
// What the heightmap-world and garage tests share: the classes a level needs, made known once per
// test program, and a level terrain made in code.

#include "Game/Level/cLevel.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <functional>

namespace worldtest
{

/// The object root, the engine's world classes and the game's classes, once.
void registerWorldClasses();

/// Gives the level a terrain of width x height samples `cell` apart, each at height(col, row).
cLevelComponent_Heightmap* addTerrain(cLevel& level, unsigned width, unsigned height, float cell,
                                      const std::function<float(int col, int row)>& heightAt);

} // namespace worldtest

#include "Core/engine/cGameEngine.h"
#include "Core/render/cRenderResource.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"

#include <memory>
#include <string>

namespace worldtest
{

/// The engine on the test program's GL context over game folders of the test's own, with two models
/// made in code: "box.r3d", 2 wide (x), 1 high and 4 long, centred on the origin, and "tall.r3d",
/// a post from (0, 0, 0) to (1, 3, 1).
class tEngineRig
{
public:
    explicit tEngineRig(const char* prefix);
    ~tEngineRig();

    void writeData(const std::string& name, const std::string& bytes);

    testsupport::GlContext* gl = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
    Tovk::cRenderResModel boxModel;
    Tovk::cRenderResModel tallModel;
};

} // namespace worldtest
