// The heightmap world: ground, walk-map, sun and ray queries over a level's terrain, and the zombie and
// obstacle grids that the actors search around a point.

#include "WorldTestClasses.h"

#include "Core/math/quat.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/cGameWorldHmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

using Tovk::vec3;

namespace
{

/// A heightmap world whose level the test makes and whose destroyables the test describes.
class tHmapWorld : public cGameWorldHmap
{
public:
    using cGameWorldHmap::sDestroyableFacts;

    cLevel& makeLevel()
    {
        delete mLevel;
        mLevel = new cLevel(this, false);
        return *mLevel;
    }

    std::map<Tovk::cActor*, sDestroyableFacts> facts;

protected:
    bool getDestroyableFacts(Tovk::cActor* actor, cActorDestroyable*, sDestroyableFacts& out) override
    {
        auto found = facts.find(actor);
        if (found == facts.end())
            return false;
        out = found->second;
        return true;
    }
};

class tActor : public Tovk::cActor
{
};

/// Stands in for a destroyable in the lists; never dereferenced.
cActorDestroyable* destroyableTag(int n)
{
    return reinterpret_cast<cActorDestroyable*>(static_cast<uintptr_t>(0x1000 + 16 * n));
}

// 33 x 33 samples 2 apart: the map spans -32..32 on x and z; a zombie grid of 16 x 16 cells of 4
// and an obstacle grid of 4 x 4 cells of 16.
constexpr unsigned kSamples = 33;
constexpr float kCell = 2.0f;

/// A tilted plane: the height at world (x, z) is 0.25 x - 0.125 z + 7, so the two-triangle split of a
/// cell gives the same height as the plane everywhere.
float planeAt(float x, float z)
{
    return 0.25f * x - 0.125f * z + 7.0f;
}
float planeSample(int col, int row)
{
    return planeAt((float(col) - 16.0f) * kCell, (float(row) - 16.0f) * kCell);
}

/// The world position of the centre of zombie-grid cell (col, row).
vec3 zombieCellCentre(int col, int row)
{
    return vec3(-32.0f + 4.0f * float(col) + 2.0f, 0.0f, -32.0f + 4.0f * float(row) + 2.0f);
}

class HmapWorld : public testing::Test
{
protected:
    static void SetUpTestSuite() { worldtest::registerWorldClasses(); }

    void SetUp() override
    {
        cLevel& level = world.makeLevel();
        terrain = worldtest::addTerrain(level, kSamples, kSamples, kCell, planeSample);
        world.initWalkableMap(&level);
    }

    tActor* addZombie(const vec3& position)
    {
        auto* actor = new tActor();
        world.addActor(actor);
        world.addZombieToGrid(actor, position);
        return actor;
    }

    tHmapWorld world;
    cLevelComponent_Heightmap* terrain = nullptr;
};

/// A sun file for a square grid of `samples` a side, four sun samples a cell; the shadow byte at
/// (column, row) is (column + 3 row + shift) % 256.
std::vector<uint8_t> sunFile(int shift, unsigned samples = kSamples)
{
    const unsigned side = 4 * (samples - 1);
    std::vector<uint8_t> bytes;
    const auto block = [&](const char* magic, int add)
    {
        bytes.insert(bytes.end(), magic, magic + 4);
        for (unsigned value : {side, side})
            for (int shiftBits = 0; shiftBits < 32; shiftBits += 8)
                bytes.push_back(static_cast<uint8_t>(value >> shiftBits));
        for (unsigned row = 0; row < side; ++row)
            for (unsigned column = 0; column < side; ++column)
                bytes.push_back(static_cast<uint8_t>(column + 3 * row + add));
    };
    block("SUNB", 0);
    block("SHDB", shift);
    return bytes;
}

} // namespace

TEST_F(HmapWorld, AKeptSunSampleIsTheFactorSampledAfresh)
{
    const auto same = [](float a, float b)
    { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    sSunShadowSample sample;
    // Each step asks at a place after a change, or none; the kept sample must give what a fresh
    // sample gives there, whatever it was taken from before.
    struct sStep
    {
        const char* what;
        float x, z;
        int loadShift; ///< Loads a sun file of this shift first; -1 none; -2 resizes; -3 destroys.
    };
    const sStep steps[] = {
        {"no maps", 3.0f, 4.0f, -1},
        {"maps loaded under a kept place", 3.0f, 4.0f, 7},
        {"asked again", 3.0f, 4.0f, -1},
        {"another place", 3.25f, 4.0f, -1},
        {"another row", 3.25f, -9.5f, -1},
        {"other maps under the same place", 3.25f, -9.5f, 90},
        {"negative zero", -0.0f, 0.0f, -1},
        {"positive zero", 0.0f, 0.0f, -1},
        {"grid resized under the same place", 0.0f, 0.0f, -2},
        {"maps loaded on the new grid", 0.0f, 0.0f, 40},
        {"terrain destroyed", 0.0f, 0.0f, -3},
    };
    for (const sStep& step : steps)
    {
        if (step.loadShift >= 0)
        {
            const std::vector<uint8_t> file = sunFile(step.loadShift, terrain->getHeightmap()->getWidth());
            ASSERT_TRUE(terrain->loadSunData(file.data(), file.size())) << step.what;
        }
        else if (step.loadShift == -2)
            terrain->resize(kSamples + 8, kSamples + 8, kCell * 0.5f);
        else if (step.loadShift == -3)
            terrain->destroy(true);
        const float fresh = world.getSunShadowFactor(step.x, step.z);
        EXPECT_TRUE(same(world.getSunShadowFactor(step.x, step.z, sample), fresh))
            << step.what << ": " << fresh;
        EXPECT_TRUE(same(sample.factor, fresh)) << step.what;
    }
    // The maps did change what was sampled, so the steps above compared different factors.
    const std::vector<uint8_t> file = sunFile(7);
    terrain->init(kSamples, kSamples, kCell);
    terrain->loadSunData(file.data(), file.size());
    const float before = world.getSunShadowFactor(3.0f, 4.0f, sample);
    const std::vector<uint8_t> other = sunFile(90);
    terrain->loadSunData(other.data(), other.size());
    EXPECT_NE(world.getSunShadowFactor(3.0f, 4.0f, sample), before);
}

TEST(HmapWorldWithoutTerrain, QueriesGiveTheirNeutralValues)
{
    worldtest::registerWorldClasses();
    tHmapWorld noLevel;
    tHmapWorld levelWithoutTerrain;
    levelWithoutTerrain.makeLevel();
    for (tHmapWorld* world : {&noLevel, &levelWithoutTerrain})
    {
        vec3 hit(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(world->getGroundHeight(3.0f, 4.0f), 0.0f);
        EXPECT_EQ(world->getGroundHeight(3.0f, 50.0f, 4.0f), 0.0f);
        EXPECT_EQ(world->getSunShadowFactor(3.0f, 4.0f), 1.0f);
        EXPECT_FALSE(world->checkTerrainIntersection(vec3(0, 10, 0), vec3(0, -20, 0), hit));
        EXPECT_EQ(world->getWalkMapHeight(3.0f, 4.0f), -100.0f);
        // No grid without a terrain: the searches find nothing and adding files nothing.
        world->initWalkableMap(world->getLevel());
        tActor zombie;
        world->addZombieToGrid(&zombie, vec3(0, 0, 0));
        EXPECT_TRUE(world->getZombies(0.0f, 0.0f).empty());
        EXPECT_TRUE(world->getNonWalkableAreas(0.0f, 0.0f).empty());
    }
}

TEST_F(HmapWorld, GroundHeightIsTheTerrainWhereNoRectangleLies)
{
    const float points[][2] = {{0.0f, 0.0f}, {10.5f, -3.25f}, {-31.0f, 31.0f}, {17.0f, 22.5f}};
    for (const auto& p : points)
    {
        EXPECT_FLOAT_EQ(world.getGroundHeight(p[0], p[1]), planeAt(p[0], p[1])) << p[0] << ", " << p[1];
        EXPECT_FLOAT_EQ(world.getGroundHeight(p[0], 100.0f, p[1]), planeAt(p[0], p[1]));
        EXPECT_FLOAT_EQ(world.getGroundHeight(p[0], -100.0f, p[1]), planeAt(p[0], p[1]));
    }
    EXPECT_EQ(world.getSunShadowFactor(5.0f, 5.0f), 1.0f) << "no sun maps";
}

TEST_F(HmapWorld, GroundHeightKeepsATerrainDeepBelowTheWalkMapFloor)
{
    cLevel& level = world.makeLevel();
    worldtest::addTerrain(level, kSamples, kSamples, kCell, [](int, int) { return -150.0f; });
    EXPECT_FLOAT_EQ(world.getGroundHeight(4.0f, 4.0f), -150.0f);
    EXPECT_FLOAT_EQ(world.getGroundHeight(4.0f, -140.0f, 4.0f), -150.0f);
}

TEST_F(HmapWorld, WalkMapRectanglesRaiseTheGroundWhereAPointStandsOnThem)
{
    cLevel& level = world.makeLevel();
    worldtest::addTerrain(level, kSamples, kSamples, kCell, [](int, int) { return 0.0f; });
    // A flat roof 0.4 above the ground over x, z in [-2, 2], and a ramp over x in [10, 14], z in
    // [10, 16] that climbs 2 along z from height 1.
    EXPECT_EQ(world.addWalkMapRect(vec3(-2, 0.4f, -2), vec3(4, 0, 0), vec3(0, 0, 4)), 1);
    EXPECT_EQ(world.addWalkMapRect(vec3(10, 1, 10), vec3(0, 2, 6), vec3(4, 0, 0)), 2);

    struct Case
    {
        float x, y, z;
        float walkMap; ///< getWalkMapHeight(x, z)
        float ground2; ///< getGroundHeight(x, z)
        float ground3; ///< getGroundHeight(x, y, z)
    };
    const Case cases[] = {
        {0.0f, 0.4f, 0.0f, 0.4f, 0.4f, 0.4f},     // standing on the roof
        {0.0f, 0.0f, 0.0f, 0.4f, 0.4f, 0.4f},     // 0.4 below it: still on it
        {0.0f, -0.2f, 0.0f, 0.4f, 0.4f, 0.0f},    // 0.6 below it: under the roof
        {1.9f, 5.0f, -1.9f, 0.4f, 0.4f, 0.4f},    // near a corner
        {2.5f, 0.4f, 0.0f, -100.0f, 0.0f, 0.0f},  // beside it
        {12.0f, 2.0f, 13.0f, 2.0f, 2.0f, 2.0f},   // half way up the ramp
        {12.0f, 3.0f, 16.0f, 3.0f, 3.0f, 3.0f},   // its top edge
        {12.0f, 0.0f, 16.0f, 3.0f, 3.0f, 0.0f},   // below its top
        {12.0f, 0.0f, 16.5f, -100.0f, 0.0f, 0.0f} // past it
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(world.getWalkMapHeight(c.x, c.z), c.walkMap, 1e-5f) << c.x << ", " << c.z;
        EXPECT_NEAR(world.getGroundHeight(c.x, c.z), c.ground2, 1e-5f) << c.x << ", " << c.z;
        EXPECT_NEAR(world.getGroundHeight(c.x, c.y, c.z), c.ground3, 1e-5f)
            << c.x << ", " << c.y << ", " << c.z;
    }
}

TEST_F(HmapWorld, TheFirstRectangleInTheListWinsAndIdsFollowTheLargest)
{
    EXPECT_EQ(world.addWalkMapRect(vec3(-4, 20, -4), vec3(8, 0, 0), vec3(0, 0, 8)), 1);
    EXPECT_EQ(world.addWalkMapRect(vec3(-2, 30, -2), vec3(4, 0, 0), vec3(0, 0, 4)), 2);
    EXPECT_FLOAT_EQ(world.getWalkMapHeight(0.0f, 0.0f), 20.0f);

    world.removeWalkMapRect(1);
    EXPECT_FLOAT_EQ(world.getWalkMapHeight(0.0f, 0.0f), 30.0f);
    EXPECT_EQ(world.addWalkMapRect(vec3(-4, 40, -4), vec3(8, 0, 0), vec3(0, 0, 8)), 3);
    world.removeWalkMapRect(7); // no such rectangle
    ASSERT_EQ(world.getWalkMapRects().size(), 2u);
    world.removeWalkMapRect(2);
    world.removeWalkMapRect(3);
    EXPECT_EQ(world.addWalkMapRect(vec3(-4, 40, -4), vec3(8, 0, 0), vec3(0, 0, 8)), 1)
        << "an empty list starts at 1";
}

TEST_F(HmapWorld, GridPositionsStandOnTheGroundWalkMapIncluded)
{
    int col = -1, row = -1;
    world.getGroundGridPos(vec3(0.5f, 0, -0.5f), col, row);
    EXPECT_EQ(col, 16); // 0.5 / 2 + 16, truncated
    EXPECT_EQ(row, 15);
    vec3 onTerrain, terrainOnly;
    world.getGroundGridCenterPos(10, 20, onTerrain);
    terrainOnly = onTerrain;
    EXPECT_FLOAT_EQ(onTerrain.y, planeAt(onTerrain.x, onTerrain.z));
    world.addWalkMapRect(vec3(onTerrain.x - 1, 50, onTerrain.z - 1), vec3(2, 0, 0), vec3(0, 0, 2));
    vec3 onRoof;
    world.getGroundGridCenterPos(10, 20, onRoof);
    EXPECT_FLOAT_EQ(onRoof.x, terrainOnly.x);
    EXPECT_FLOAT_EQ(onRoof.z, terrainOnly.z);
    EXPECT_FLOAT_EQ(onRoof.y, 50.0f) << "the height is read again with the walk map";
}

TEST_F(HmapWorld, TheRayTestHitsTheTerrainSurface)
{
    vec3 hit;
    ASSERT_TRUE(world.checkTerrainIntersection(vec3(4, 50, -6), vec3(0, -100, 0), hit));
    EXPECT_NEAR(hit.x, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.y, planeAt(4.0f, -6.0f), 1e-3f);
    EXPECT_NEAR(hit.z, -6.0f, 1e-4f);
    EXPECT_FALSE(world.checkTerrainIntersection(vec3(4, 50, -6), vec3(0, 20, 0), hit)) << "pointing up";
}

TEST(HmapWorldGrids, AreSizedFromTheTerrain)
{
    worldtest::registerWorldClasses();
    struct Case
    {
        unsigned width, height;
        float cell;
        int zombieColumns, zombieRows, obstacleColumns, obstacleRows;
    };
    // Columns are ceil(cell x (width - 1) / grid cell): 64 / 4, 15 / 4, 512 / 16 and so on.
    const Case cases[] = {
        {33, 33, 2.0f, 16, 16, 4, 4},
        {11, 21, 1.5f, 4, 8, 1, 2},
        {257, 257, 2.0f, 128, 128, 32, 32},
        {2, 2, 1.0f, 1, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        tHmapWorld world;
        cLevel& level = world.makeLevel();
        worldtest::addTerrain(level, c.width, c.height, c.cell, [](int, int) { return 0.0f; });
        world.initWalkableMap(&level);
        EXPECT_EQ(world.getZombieGridColumns(), c.zombieColumns) << c.width;
        EXPECT_EQ(world.getZombieGridRows(), c.zombieRows) << c.height;
        EXPECT_EQ(world.getObstacleGridColumns(), c.obstacleColumns) << c.width;
        EXPECT_EQ(world.getObstacleGridRows(), c.obstacleRows) << c.height;
    }
}

TEST_F(HmapWorld, NineZombiesInOneCellAreAllFound)
{
    std::vector<Tovk::cActor*> zombies;
    for (int i = 0; i < 9; ++i)
        zombies.push_back(addZombie(zombieCellCentre(5, 5) + vec3(0.1f * float(i), 0, -0.1f * float(i))));
    // The ninth opened a second bucket at the head of the cell's chain, so it comes first.
    std::vector<Tovk::cActor*> expected{zombies[8]};
    expected.insert(expected.end(), zombies.begin(), zombies.begin() + 8);
    EXPECT_EQ(world.getZombies(zombieCellCentre(5, 5).x, zombieCellCentre(5, 5).z), expected);
}

TEST_F(HmapWorld, ZombiesAreSearchedInTheThreeByThreeCellsAroundAPoint)
{
    tActor* centre = addZombie(zombieCellCentre(5, 5));
    tActor* diagonal = addZombie(zombieCellCentre(6, 6));
    tActor* twoAway = addZombie(zombieCellCentre(7, 5));
    tActor* corner = addZombie(zombieCellCentre(0, 0));
    tActor* farCorner = addZombie(zombieCellCentre(15, 15));

    using tList = std::vector<Tovk::cActor*>;
    const vec3 c55 = zombieCellCentre(5, 5);
    EXPECT_EQ(world.getZombies(c55.x, c55.z), (tList{centre, diagonal}));
    const vec3 c66 = zombieCellCentre(6, 6);
    EXPECT_EQ(world.getZombies(c66.x, c66.z), (tList{centre, twoAway, diagonal}));
    // Points off the map search the border cells nearest to them, each cell once.
    EXPECT_EQ(world.getZombies(-1000.0f, -1000.0f), (tList{corner}));
    EXPECT_EQ(world.getZombies(1000.0f, 1000.0f), (tList{farCorner}));
    EXPECT_EQ(world.getZombies(-1000.0f, c55.z), tList{});
    EXPECT_EQ(world.getZombies(NAN, NAN), (tList{corner})) << "not a number lands on the first cell";
    // A cell edge belongs to the cell above it: x = -32 + 4 x 8 = 0 is the first point of column 8,
    // whose neighbourhood, columns 7 to 9, no longer reaches column 6.
    EXPECT_EQ(world.getZombies(0.0f, c55.z), (tList{twoAway}));
    EXPECT_EQ(world.getZombies(-0.001f, c55.z), (tList{twoAway, diagonal}));
}

TEST_F(HmapWorld, ObstaclesAreFiledByTheirBoxCentreAndLargeOnesListedApart)
{
    const Tovk::matrix4 identity;
    // A post 0.2 thick is widened to 1 around its centre.
    world.addNonWalkableArea(destroyableTag(1), vec3(-20.1f, 0, -20.1f), vec3(-19.9f, 3, -19.9f), identity);
    // A wall 20 long is too long for a cell.
    world.addNonWalkableArea(destroyableTag(2), vec3(-10, 0, -1), vec3(10, 2, 1), identity);
    // A crate in the far corner cell.
    world.addNonWalkableArea(destroyableTag(3), vec3(28, 0, 28), vec3(30, 2, 31), identity);

    const std::vector<sNonWalkableArea>& nearPost = world.getNonWalkableAreas(-20.0f, -20.0f);
    ASSERT_EQ(nearPost.size(), 1u);
    EXPECT_EQ(nearPost[0].mActor, destroyableTag(1));
    EXPECT_FLOAT_EQ(nearPost[0].mMinX, -20.5f);
    EXPECT_FLOAT_EQ(nearPost[0].mMaxX, -19.5f);
    EXPECT_FLOAT_EQ(nearPost[0].mMinZ, -20.5f);
    EXPECT_FLOAT_EQ(nearPost[0].mMaxZ, -19.5f);
    EXPECT_FALSE(nearPost[0].mOriented);

    ASSERT_EQ(world.mLargeNonWalkableAreas.size(), 1u);
    EXPECT_EQ(world.mLargeNonWalkableAreas[0].mActor, destroyableTag(2));
    EXPECT_FLOAT_EQ(world.mLargeNonWalkableAreas[0].mMinX, -10.0f);
    for (float x : {-10.0f, 0.0f, 10.0f})
        for (const sNonWalkableArea& area : world.getNonWalkableAreas(x, 0.0f))
            EXPECT_NE(area.mActor, destroyableTag(2));

    const std::vector<sNonWalkableArea>& farAway = world.getNonWalkableAreas(1000.0f, 1000.0f);
    ASSERT_EQ(farAway.size(), 1u);
    EXPECT_EQ(farAway[0].mActor, destroyableTag(3));
    EXPECT_FLOAT_EQ(farAway[0].mMaxZ, 31.0f);
}

TEST(HmapWorldAreas, AModelTurnedOffTheGridNeedsAnOrientedTest)
{
    auto turned = [](const Tovk::quat& q)
    {
        Tovk::matrix4 m;
        // Column-major rotation of the unit quaternion.
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        m(0, 0) = 1 - 2 * (y * y + z * z), m(0, 1) = 2 * (x * y - w * z), m(0, 2) = 2 * (x * z + w * y);
        m(1, 0) = 2 * (x * y + w * z), m(1, 1) = 1 - 2 * (x * x + z * z), m(1, 2) = 2 * (y * z - w * x);
        m(2, 0) = 2 * (x * z - w * y), m(2, 1) = 2 * (y * z + w * x), m(2, 2) = 1 - 2 * (x * x + y * y);
        return m;
    };
    auto aboutY = [&](float degrees)
    {
        const float half = degrees * 3.14159265f / 360.0f;
        return turned(Tovk::quat(0, std::sin(half), 0, std::cos(half)));
    };
    auto aboutX = [&](float degrees)
    {
        const float half = degrees * 3.14159265f / 360.0f;
        return turned(Tovk::quat(std::sin(half), 0, 0, std::cos(half)));
    };
    struct Case
    {
        const char* what;
        Tovk::matrix4 world;
        bool oriented;
    };
    Tovk::matrix4 scaled;
    scaled(0, 0) = 2.0f, scaled(2, 2) = 3.0f;
    const Case cases[] = {
        {"unturned", Tovk::matrix4(), false},   {"scaled", scaled, false},
        {"quarter turn", aboutY(90), false},    {"half turn", aboutY(180), false},
        {"three quarters", aboutY(270), false}, {"30 degrees", aboutY(30), true},
        {"1 degree", aboutY(1), true},          {"tilted", aboutX(10), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cGameWorldHmap::isOrientedTransform(c.world), c.oriented) << c.what;
}

TEST_F(HmapWorld, TheRebuildSortsDestroyablesAndRefillsTheGridsFromTheActors)
{
    using tFacts = tHmapWorld::sDestroyableFacts;
    auto add = [&](int tag, int sideCode, int side, bool nonWalkable, bool node, const vec3& at)
    {
        auto* actor = new tActor();
        world.addActor(actor);
        tFacts facts;
        facts.mDestroyable = destroyableTag(tag);
        facts.mSideCode = sideCode;
        facts.mSide = side;
        facts.mNonWalkable = nonWalkable;
        facts.mHasRenderNode = node;
        facts.mPosition = at;
        facts.mBoxMin = at - vec3(1, 0, 1);
        facts.mBoxMax = at + vec3(1, 2, 1);
        world.facts[actor] = facts;
        return actor;
    };
    world.addActor(new tActor());              // not a destroyable
    add(1, 13, 1, true, false, vec3(0, 0, 0)); // a zombie on side 1
    add(2, 13, 0, false, true, vec3(0, 0, 0)); // a zombie that is walkable: no grid
    tActor* rock = add(3, 0, 2, true, true, vec3(3, 0, 3));
    add(4, 0, 0, true, false, vec3(3, 0, 3)); // an obstacle without a model: no area
    add(5, 9, 1, false, true, vec3(3, 0, 3));

    tActor stale;
    world.addZombieToGrid(&stale, vec3(0, 0, 0)); // the rebuild drops what the grid held
    tActor gone;
    const vec3 far = zombieCellCentre(15, 15);
    world.addZombieToGrid(&gone, far); // also from a cell that no actor fills again
    world.collectDestroyables();
    EXPECT_TRUE(world.getZombies(far.x, far.z).empty());

    using tList = std::vector<cActorDestroyable*>;
    EXPECT_EQ(world.mDestroyables, (tList{destroyableTag(1), destroyableTag(2), destroyableTag(3),
                                          destroyableTag(4), destroyableTag(5)}));
    EXPECT_EQ(world.mSide1Destroyables, (tList{destroyableTag(1), destroyableTag(5)}));
    EXPECT_EQ(world.mOtherDestroyables, (tList{destroyableTag(2), destroyableTag(3), destroyableTag(4)}));
    ASSERT_EQ(world.getZombies(0.0f, 0.0f).size(), 1u);
    const std::vector<sNonWalkableArea>& areas = world.getNonWalkableAreas(3.0f, 3.0f);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].mActor, destroyableTag(3));

    // The purge of a released actor rebuilds without it, reusing the buckets.
    world.releaseActor(rock);
    world.purgeActors();
    EXPECT_EQ(world.mDestroyables.size(), 4u);
    EXPECT_TRUE(world.getNonWalkableAreas(3.0f, 3.0f).empty());
    EXPECT_EQ(world.getZombies(0.0f, 0.0f).size(), 1u);
}
