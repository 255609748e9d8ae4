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
