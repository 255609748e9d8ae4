#pragma once
// The readable description of one level, as Content/levels/README.md tells it: nodes, script links,
// editor groups, the environment and skydome, and the recipe of the terrain.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// A node placed from a template.
struct sNodeDescription
{
    std::string name;         ///< How links and groups name the node; may be empty.
    std::string templateName; ///< Full template name, written as the node block's name.
    uint32_t uid = 0;         ///< 0 until the writer gives the next free uid.
    std::array<float, 3> position = {0.0f, 0.0f, 0.0f};
    std::array<float, 4> orientation = {0.0f, 0.0f, 0.0f, 1.0f}; ///< Quaternion x, y, z, w; not zero.
    float scale = 1.0f;
    std::vector<std::pair<std::string, std::string>> properties; ///< {name, text value} in order.
};

/// A node named by a link or a group: by its name, or by its uid when `byUid` is set.
struct sNodeReference
{
    std::string name;
    uint32_t uid = 0;
    bool byUid = false;
};

/// A script link from one node's event to another node's action.
struct sLinkDescription
{
    sNodeReference source;
    sNodeReference target;
    uint32_t uid = 0; ///< 0 until the writer gives the next free uid.
    std::string event;
    std::string action;
    std::string parameter;
    float delay = 0.0f; ///< Seconds.
    bool oneShot = true;
};

struct sGroupDescription
{
    std::vector<sNodeReference> members;
};

/// A ground material of the terrain: the tile it paints and how the baked textures show it.
struct sTerrainMaterial
{
    std::string name;
    int tile = 0;                                     ///< Tile texture index, 0..127.
    std::array<float, 3> colour = {0.5f, 0.5f, 0.5f}; ///< Albedo, 0..1 per channel.
    float vegetation = 0.0f;                          ///< Share of its cells that carry grass, 0..1.
};

/// A round hill (positive height) or hollow (negative) with a cosine profile.
struct sTerrainHill
{
    float x = 0.0f, z = 0.0f; ///< Centre, world units.
    float radius = 10.0f;
    float height = 5.0f;
};

/// A lake: a bowl whose rim meets the water level at `radius`, with banks out to 1.5 radius.
struct sTerrainLake
{
    float x = 0.0f, z = 0.0f;
    float radius = 20.0f;
    float depth = 3.0f; ///< Below the water level at the centre.
};

/// A level area at one height, blended into the ground over its margin.
struct sTerrainFlat
{
    float x = 0.0f, z = 0.0f;
    float radius = 10.0f;
    float margin = 5.0f;
    float height = 0.0f;
    std::string material; ///< Painted inside the radius; empty keeps the ground's own.
};

/// A road along a polyline: its cells painted with a material, the ground levelled across it.
struct sTerrainRoad
{
    std::vector<std::array<float, 2>> points; ///< x, z of each bend; at least two.
    float width = 6.0f;
    float margin = 4.0f; ///< Beyond the half width, over which the levelling fades.
    bool level = true;
    std::string material;
};

/// The picture of the map seen from above that the minimap shows, drawn from the finished terrain.
struct sMinimapRecipe
{
    bool wanted = false; ///< Only maps need one; a level asks with its "minimap" key.
    int width = 1024;    ///< Pixels across; the rows follow the terrain's proportions.
    std::array<float, 3> water = {40.0f / 255.0f, 96.0f / 255.0f, 160.0f / 255.0f}; ///< 0..1 per channel.
    float waterOpacity = 0.6f; ///< How much of the water's colour covers the ground below it, 0..1.
    float contours = 0.0f;     ///< Height between the contour lines on dry ground; 0 draws none.
};

/// A jump ramp: ground that rises evenly along its length and drops back at its far end, the lip.
struct sTerrainRamp
{
    float x = 0.0f, z = 0.0f; ///< The foot of the ramp, on its centre line.
    float yaw = 0.0f;         ///< Degrees; the way up: 0 towards +z, 90 towards +x.
    float length = 12.0f;
    float width = 6.0f;
    float height = 2.0f; ///< Added to the ground at the lip.
    float margin = 1.0f; ///< Beyond the half width, over which the sides fall back to the ground.
};

/// How the heights, tiles and side files of the terrain are made.
struct sTerrainRecipe
{
    int width = 257;  ///< Samples along x.
    int height = 257; ///< Samples along z.
    float cell = 2.0f;
    uint32_t seed = 1;

    float base = 0.0f;
    float noiseAmplitude = 0.0f;   ///< Height of the first octave; 0 turns the noise off.
    float noiseWavelength = 64.0f; ///< World units of the first octave.
    int noiseOctaves = 4;

    std::filesystem::path image; ///< Greyscale picture of the heights; empty for none.
    float imageLow = 0.0f;       ///< Height of black.
    float imageHigh = 32.0f;     ///< Height of white.
    std::vector<float> samples;  ///< width x height heights row by row; replaces base, noise and image.

    std::vector<sTerrainHill> hills;
    std::vector<sTerrainLake> lakes;
    std::vector<sTerrainFlat> flats;
    std::vector<sTerrainRoad> roads;
    std::vector<sTerrainRamp> ramps;

    std::vector<sTerrainMaterial> materials;
    std::string ground; ///< Material of every cell that no rule below paints.
    std::string steep;  ///< Material of cells steeper than `steepDegrees`.
    float steepDegrees = 35.0f;
    std::string high; ///< Material of cells above `highAbove`.
    float highAbove = 1e9f;
    std::string shore; ///< Material of cells that reach below the water level + `shoreBand`.
    float shoreBand = 1.0f;
    std::vector<int> tiles; ///< (width - 1) x (height - 1) tile bytes; replaces all painting.

    float water = -0.5f;
    int groundTypeOverride = 0;
    int lodStep = 8;                                        ///< Samples between coarse-mesh vertices.
    int texelsPerCell = 2;                                  ///< Resolution of the two terrain textures.
    std::array<float, 3> sunDirection = {0.5f, 0.7f, 0.3f}; ///< Towards the sun; made unit length.
    sMinimapRecipe minimap;
};

class cLevelDescription
{
public:
    /// Reads a description; false with `error` saying what is wrong. Pictures are found relative to
    /// `baseFolder`.
    bool parse(const std::string& text, const std::filesystem::path& baseFolder, std::string& error);

    std::string mEnvironment = "default.env";
    std::array<float, 3> mSkydomePosition = {0.0f, 0.0f, 0.0f};
    float mSkydomeScale = 1.0f;
    std::vector<sNodeDescription> mNodes;
    std::vector<sLinkDescription> mLinks;
    std::vector<sGroupDescription> mGroups;
    bool mHasTerrain = false;
    sTerrainRecipe mTerrain;
};
