#pragma once
// Makes the terrain of a level from its recipe: the heights and tiles as the level file stores them,
// the coarse mesh, and the side files baked from the same quantised heights the game will read.

#include "cLevelDescription.h"

#include <cstdint>
#include <string>
#include <vector>

/// A picture of 8-bit RGBA texels, the first row at the far (+z) edge of the terrain.
struct sTerrainPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct sBakedTerrain
{
    static constexpr int kSunSamplesPerCell = 4;
    static constexpr uint8_t kVegetationBit = 0x80;
    static constexpr int kSampleSteps = 65534; ///< 16-bit samples run from 0 to this.

    int width = 0;
    int height = 0;
    float cell = 1.0f;
    float minimum = 0.0f;          ///< Height of sample 0.
    float maximum = 0.0f;          ///< Height of sample kSampleSteps.
    std::vector<uint16_t> samples; ///< width x height, row-major.
    std::vector<float> heights;    ///< The samples turned back into heights, as a reader sees them.
    std::vector<uint8_t> tiles;    ///< (width - 1) x (height - 1) tile bytes, row-major.
    float water = -0.5f;
    int groundTypeOverride = 0;
    std::vector<float> lodVertices;    ///< x, y, z per vertex, grid-local.
    std::vector<int32_t> lodIndices;   ///< Three per triangle.
    std::vector<uint8_t> sunIntensity; ///< 4 (width - 1) x 4 (height - 1), row-major, 255 = full sun.
    std::vector<uint8_t> sunShadow;    ///< Same layout; 255 = lit, 0 = in shadow.
    /// The ground as it looks in shadow: the albedo under the ambient light alone.
    sTerrainPicture shadeTexture;
    /// The ground as it looks in the sun: the ambient light and the sun on the albedo, the hills'
    /// own shadows baked in, so that a terrain drawn without shadow maps still shows them.
    sTerrainPicture sunTexture;
    /// The map seen from above for the minimap, when the recipe asks for one; its first row is the
    /// near (-z) edge, as the minimap places its icons.
    sTerrainPicture minimap;

    /// Height at a world point: bilinear over the two triangles of the cell, each cell split on the
    /// diagonal from sample (c + 1, r) to sample (c, r + 1); clamped to the grid.
    float heightAt(float x, float z) const;
};

class cTerrainBuilder
{
public:
    /// Builds everything from the recipe; false with `error` when the recipe cannot be made.
    static bool build(const sTerrainRecipe& recipe, sBakedTerrain& terrain, std::string& error);

private:
    static bool makeHeights(const sTerrainRecipe& recipe, std::vector<float>& heights, std::string& error);
    static void addNoise(const sTerrainRecipe& recipe, std::vector<float>& heights);
    static void addHills(const sTerrainRecipe& recipe, std::vector<float>& heights);
    static void digLakes(const sTerrainRecipe& recipe, std::vector<float>& heights);
    static void levelFlats(const sTerrainRecipe& recipe, std::vector<float>& heights);
    static void levelRoads(const sTerrainRecipe& recipe, std::vector<float>& heights);
    static void raiseRamps(const sTerrainRecipe& recipe, std::vector<float>& heights);
    static void quantise(const std::vector<float>& heights, sBakedTerrain& terrain);
    static bool paintTiles(const sTerrainRecipe& recipe, sBakedTerrain& terrain, std::string& error);
    static void buildCoarseMesh(int step, sBakedTerrain& terrain);
    static void bakeSun(const sTerrainRecipe& recipe, sBakedTerrain& terrain);
    static void bakeTextures(const sTerrainRecipe& recipe, sBakedTerrain& terrain);
    static void drawMinimap(const sMinimapRecipe& recipe, sBakedTerrain& terrain);
};
