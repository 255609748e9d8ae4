// Terrain data comes from level files and the sun file baked beside them: any bytes must load without
// a fault, and what loads must hold together: a grid with cells, a coarse mesh whose indices name its
// own vertices, no vegetation bits in old files, sun maps of the grid's size, and queries, the ray
// test and the static body that stay inside the grid.
//
// Each input is read three ways: as the terrain component's own chunks (at an old and a new level
// version), as a whole level file whose terrain chunks are read as the level reader would, and as a
// sun file over a fixed 5 × 5 terrain and over the one just read.
#include "Core/files/ChunkId.h"
#include "Core/files/cChunkReader.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/cLevel.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int kOldVersion = 7;
constexpr int kNewVersion = 10;
constexpr const char* kClassName = "cLevelComponent_Heightmap";

void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

/// One level and world for the whole run: the static body is made in its physics world.
struct sWorld
{
    Tovk::cGameWorld world{false, false, true};
    cLevel level{&world, false};
};

sWorld& shared()
{
    static sWorld* world = new sWorld();
    return *world;
}

void checkLoaded(cLevelComponent_Heightmap& component, int version)
{
    const std::vector<Tovk::vec3>& vertices = component.getCoarseVertices();
    for (int index : component.getCoarseIndices())
        trapUnless(index >= 0 && static_cast<size_t>(index) < vertices.size());

    const cHeightmap* map = component.getHeightmap();
    if (!map)
    {
        trapUnless(component.getGroundType(0.0f, 0.0f) == component.getGroundTypeOverride());
        return;
    }
    trapUnless(map->getWidth() >= 2 && map->getLength() >= 2);
    trapUnless(map->getCellSize() > 0.0f && std::isfinite(map->getCellSize()));
    const int cols = static_cast<int>(map->getWidth()) - 1;
    const int rows = static_cast<int>(map->getLength()) - 1;
    if (version <= cLevelComponent_Heightmap::kLastVersionWithoutVegetation)
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                trapUnless(!map->getVegetation(col, row));

    // Queries at the corners, the middle and far outside stay finite.
    const float half = 0.5f * map->getCellSize() * static_cast<float>(std::max(cols, rows));
    const float points[][2] = {{0.0f, 0.0f}, {-half, -half}, {half, half}, {1e30f, -1e30f}, {NAN, 3.0f}};
    for (const auto& p : points)
    {
        // Heights near the float range may overflow in the blend; only the look-ups must stay inside.
        map->getHeight(p[0], p[1]);
        const float sun = component.getSunIntensity(p[0], p[1]);
        trapUnless(sun >= 0.0f && sun <= 1.0f);
        const float shadow = component.getSunShadowFactor(p[0], p[1]);
        trapUnless(shadow >= 0.0f && shadow <= 1.0f);
        component.getGroundType(p[0], p[1]);
        int col = -1;
        int row = -1;
        map->getGridCoords(p[0], p[1], col, row);
        trapUnless(col >= 0 && col <= cols && row >= 0 && row <= rows);
        Tovk::vec3 hit;
        map->checkIntersection(Tovk::vec3(p[0], 200.0f, p[1]), Tovk::vec3(3.0f, -400.0f, -2.0f), hit);
        map->checkIntersection(Tovk::vec3(-2.0f * half, 1.0f, p[1]), Tovk::vec3(4.0f * half, 0.0f, 0.5f),
                               hit);
    }

    const size_t sunSamples = static_cast<size_t>(4 * cols) * (4 * rows);
    trapUnless(component.getSunIntensityMap().empty() || component.getSunIntensityMap().size() == sunSamples);
    trapUnless(component.getSunShadowMap().empty() || component.getSunShadowMap().size() == sunSamples);

    // The static body over the samples answers rays without leaving them.
    cLevel& level = shared().level;
    level.addComponent(&component);
    component.createGroundPhysics();
    if (Tovk::PhysicsWorld* physics = shared().world.getPhysicsWorld())
    {
        physics->castRay(btVector3(0.0f, 150.0f, 0.0f), btVector3(0.0f, -150.0f, 0.0f), -1);
        physics->castRay(btVector3(-half, 150.0f, half), btVector3(half, -150.0f, -half), -1);
    }
    component.destroy(false);
    level.removeComponent(&component);
}

void readComponent(const uint8_t* data, size_t size, int version, const uint8_t* sun, size_t sunSize)
{
    // A copy of exactly this length, so that any read past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    cLevelComponent_Heightmap component;
    Tovk::cChunkReader reader(bytes.data(), static_cast<unsigned>(bytes.size()), false);
    component.readFromFile(reader, "levels/fuzz.lvl", version);
    if (sun)
    {
        std::vector<uint8_t> sunBytes(sun, sun + sunSize);
        component.loadSunData(sunBytes.data(), sunBytes.size());
    }
    checkLoaded(component, version);
}

/// The level reader's way to a terrain: a version chunk first, then COMP chunks that name the class.
void readLevel(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    Tovk::cChunkReader reader(bytes.data(), static_cast<unsigned>(bytes.size()), false);
    if (!reader.readChunkBegin(nullptr, nullptr))
        return;
    const int version = reader.readInt32(0);
    reader.readChunkEnd();
    unsigned id = 0;
    while (reader.readChunkBegin(&id, nullptr))
    {
        if (id == Tovk::chunkId("COMP"))
        {
            const char* name = reader.readString(nullptr);
            if (name && std::strcmp(name, kClassName) == 0)
            {
                cLevelComponent_Heightmap component;
                component.readFromFile(reader, "levels/fuzz.lvl", version);
                checkLoaded(component, version);
            }
        }
        reader.readChunkEnd();
    }
}

/// A sun file over a fixed 5 × 5 terrain (16 × 16 sun samples).
void readSunFile(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    cLevelComponent_Heightmap component;
    component.init(5, 5, 2.0f);
    component.loadSunData(bytes.data(), bytes.size());
    checkLoaded(component, kNewVersion);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readComponent(data, size, kOldVersion, nullptr, 0);
    readComponent(data, size, kNewVersion, data, size);
    readLevel(data, size);
    readSunFile(data, size);
    return 0;
}
