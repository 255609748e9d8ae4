// What the level writer makes, read back by the game: the level with its nodes, groups and links,
// and the terrain component with its heights, tiles, coarse mesh and sun maps.

#include "Support/GameFolders.h"

#include "Core/object/cClassManager.h"
#include "Core/object/cObject.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_Group.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const std::string kTool = std::string(DT_BINARY_DIR) + "/Tools/levelwrite";

void registerClasses()
{
    // Once for the whole program: the other tests here may have registered them first.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       if (Tovk::cClassManager::getClassInfo("cLevelComponent_Heightmap"))
                           return;
                       Tovk::cObject::registerClass();
                       Tovk::cGameWorld::registerClasses();
                       registerGameClasses();
                   });
}

const char* kTemplates = R"({
    "props": { "props:Crate": { "class": "cActor" } },
    "misc": { "B:x": { "class": "cActor" } }
})";

// Three nodes of two templates, stored as a, c (the first template's) then b; a group of c and b; a
// link from a to c; and a 3 x 3 terrain whose samples are the two ends and the middle of their range.
const char* kLevel = R"({
    "environment": "night.env",
    "skydome": { "position": [1.5, -2, 3], "scale": 0.5 },
    "nodes": [
        { "name": "a", "template": "props:Crate", "uid": 4, "position": [1, 2, 3],
          "orientation": [1, 1, -1, -1], "scale": 2, "properties": { "Hp": 250, "abc": "0x1F" } },
        { "name": "b", "template": "B:x", "uid": 9, "yaw": 90 },
        { "name": "c", "template": "props:Crate", "uid": 7, "position": [-1, 0, 0.25] }
    ],
    "groups": [ ["c", "b"] ],
    "links": [ { "source": "a", "target": 7, "uid": 12, "event": "OnDeath", "action": "Open",
                 "param": "p", "delay": 1.5, "oneShot": false } ],
    "terrain": {
        "size": 3, "cell": 2, "sunDirection": [0.6, 0.5, 0.2],
        "samples": [-10, 30, 10,  10, 10, 10,  30, -10, 10],
        "tiles": [0, 133, 60, 127],
        "water": 1.25, "groundType": 3
    }
})";

class LevelRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerClasses();
        write("levels/nodes.json", kTemplates);
        write("levels/round.level.json", kLevel);
        const std::string command = kTool + " '" + (folders.data() / "levels/round.level.json").string() +
                                    "' '" + (folders.data() / "levels/round.lvl").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        project = std::make_unique<cResourceProject>("levels/");
    }

    void write(const std::string& name, const std::string& text)
    {
        const fs::path path = folders.data() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    testsupport::GameFolders folders{"levelwrite-roundtrip"};
    std::unique_ptr<cResourceProject> project;
};

cNode_Actor* actorWithUid(const cLevel& level, unsigned uid)
{
    for (const auto& node : level.getNodes())
        if (node->getUid() == uid && node->getType() == eNodeType::Actor)
            return static_cast<cNode_Actor*>(node.get());
    return nullptr;
}

/// Two quaternions are the same rotation when they are equal or opposite.
float sameRotation(const Tovk::quat& q, float x, float y, float z, float w)
{
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    return std::fabs(q.x * x + q.y * y + q.z * z + q.w * w) / length;
}

TEST_F(LevelRoundTrip, EditorLevelReadsEveryNodeGroupAndLink)
{
    cLevel level(nullptr, true);
    ASSERT_TRUE(level.loadFromFile("levels/round.lvl"));

    // File order: the nodes of "props:Crate" (a, c), then of "B:x" (b); the group; the link.
    ASSERT_EQ(level.getNodeCount(), 5);
    const auto& nodes = level.getNodes();
    EXPECT_EQ(nodes[0]->getUid(), 4u);
    EXPECT_EQ(nodes[1]->getUid(), 7u);
    EXPECT_EQ(nodes[2]->getUid(), 9u);
    EXPECT_EQ(nodes[3]->getType(), eNodeType::Group);
    EXPECT_EQ(nodes[4]->getType(), eNodeType::ScriptLink);
    EXPECT_EQ(nodes[4]->getUid(), 12u);
    EXPECT_GE(level.getNextNodeUid(), 13u);

    cNode_Actor* a = actorWithUid(level, 4);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getPosition().x, 1);
    EXPECT_FLOAT_EQ(a->getPosition().y, 2);
    EXPECT_FLOAT_EQ(a->getPosition().z, 3);
    EXPECT_NEAR(sameRotation(a->getOrientation(), 1, 1, -1, -1), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a->getScale(), 2);
    EXPECT_STREQ(a->getPropertyValue("Hp", ""), "250");
    EXPECT_STREQ(a->getPropertyValue("abc", ""), "0x1F");

    cNode_Actor* b = actorWithUid(level, 9);
    ASSERT_NE(b, nullptr);
    const float half = std::sqrt(0.5f); // 90 degrees about y
    EXPECT_NEAR(sameRotation(b->getOrientation(), 0, half, 0, half), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(b->getScale(), 1);

    auto* group = static_cast<cNode_Group*>(nodes[3].get());
    ASSERT_EQ(group->getNodeCount(), 2);
    EXPECT_EQ(group->getNode(0)->getUid(), 7u);
    EXPECT_EQ(group->getNode(1)->getUid(), 9u);

    auto* link = static_cast<cNode_ScriptLink*>(nodes[4].get());
    EXPECT_EQ(link->getSource(), a);
    EXPECT_EQ(link->getTarget(), actorWithUid(level, 7));
    EXPECT_EQ(link->getSourceEvent(), "OnDeath");
    EXPECT_EQ(link->getTargetAction(), "Open");
    EXPECT_EQ(link->getParameter(), "p");
    EXPECT_FLOAT_EQ(link->getDelay(), 1.5f);
    EXPECT_FALSE(link->isOneShot());

    EXPECT_EQ(level.getEnvironmentName(), "night.env");
    EXPECT_FLOAT_EQ(level.getSkydomePos().x, 1.5f);
    EXPECT_FLOAT_EQ(level.getSkydomePos().y, -2);
    EXPECT_FLOAT_EQ(level.getSkydomePos().z, 3);
    EXPECT_FLOAT_EQ(level.getSkydomeScale(), 0.5f);
}

TEST_F(LevelRoundTrip, GameLevelWiresTheLinkIntoBothEnds)
{
    cLevel level(nullptr, false);
    ASSERT_TRUE(level.loadFromFile("levels/round.lvl"));
    ASSERT_EQ(level.getNodeCount(), 4); // no group in a game level
    const std::vector<int> linkAt = {3};
    EXPECT_EQ(actorWithUid(level, 4)->getLinks(), linkAt);
    EXPECT_EQ(actorWithUid(level, 7)->getLinks(), linkAt);
    EXPECT_TRUE(actorWithUid(level, 9)->getLinks().empty());
}

TEST_F(LevelRoundTrip, TerrainComponentReadsHeightsTilesMeshAndSun)
{
    cLevel level(nullptr, false);
    ASSERT_TRUE(level.loadFromFile("levels/round.lvl"));
    auto* terrain = level.getComponent<cLevelComponent_Heightmap>();
    ASSERT_NE(terrain, nullptr);
    const cHeightmap* map = terrain->getHeightmap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getWidth(), 3u);
    ASSERT_EQ(map->getLength(), 3u);
    EXPECT_FLOAT_EQ(map->getCellSize(), 2);
    const float samples[] = {-10, 30, 10, 10, 10, 10, 30, -10, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(map->getHeightSample(i % 3, i / 3), samples[i]) << "sample " << i;
    // 133 is texture 5 with the vegetation bit, which a version-10 file keeps.
    EXPECT_EQ(map->getTileTexture(1, 0), 5);
    EXPECT_TRUE(map->getVegetation(1, 0));
    EXPECT_EQ(map->getTileTexture(0, 1), 60);
    EXPECT_FALSE(map->getVegetation(0, 1));
    EXPECT_FLOAT_EQ(terrain->getWaterLevel(), 1.25f);
    EXPECT_EQ(terrain->getGroundTypeOverride(), 3);
    EXPECT_EQ(terrain->getCoarseVertices().size(), 4u);
    EXPECT_EQ(terrain->getCoarseIndices(), (std::vector<int>{0, 2, 1, 1, 2, 3}));
    EXPECT_FLOAT_EQ(terrain->getCoarseVertices()[2].y, 30);
    EXPECT_FLOAT_EQ(terrain->getCoarseVertices()[2].z, 4);

    // The side files the component expects are the ones written next to the level.
    for (const std::string& file :
         {terrain->getTexture0File(), terrain->getTexture1File(), terrain->getSunFile()})
        EXPECT_TRUE(fs::exists(folders.data() / file)) << file;

    // Each sun sample read back at its own place gives the byte that was written there.
    std::ifstream in(folders.data() / terrain->getSunFile(), std::ios::binary);
    const std::vector<uint8_t> sun{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    terrain->loadSunData(sun.data(), sun.size());
    const int across = 8, n = 64; // 4 samples a cell, 2 cells
    ASSERT_EQ(sun.size(), size_t(2 * (12 + n)));
    for (int j = 0; j < across; j += 3)
        for (int i = 0; i < across - 1; i += 2)
        {
            const float x = (i - across / 2) * 0.5f, z = (j - across / 2) * 0.5f;
            EXPECT_NEAR(terrain->getSunIntensity(x, z), sun[12 + j * across + i] / 255.0f, 1e-5f)
                << i << ", " << j;
            EXPECT_NEAR(terrain->getSunShadowFactor(x, z), sun[24 + n + j * across + i] / 255.0f, 1e-5f)
                << i << ", " << j;
        }
}

TEST_F(LevelRoundTrip, TestGroundReadsWholeWithItsSunMaps)
{
    // The build's 257 x 257 level: 66049 samples take 132098 bytes, padded by two.
    const fs::path built = fs::path(DT_BINARY_DIR) / "levels";
    for (const char* file : {"testground.lvl", "testground_sun.bin"})
        fs::copy_file(built / file, folders.data() / "levels" / file);
    cLevel level(nullptr, false);
    ASSERT_TRUE(level.loadFromFile("levels/testground.lvl"));
    EXPECT_EQ(level.getEnvironmentName(), "dusk.env");
    auto* terrain = level.getComponent<cLevelComponent_Heightmap>();
    ASSERT_NE(terrain, nullptr);
    const cHeightmap* map = terrain->getHeightmap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getWidth(), 257u);
    ASSERT_EQ(map->getLength(), 257u);
    EXPECT_FLOAT_EQ(terrain->getWaterLevel(), -0.5f);

    // The coarse mesh stands on the samples it was taken from, every 8th each way.
    const auto& vertices = terrain->getCoarseVertices();
    ASSERT_EQ(vertices.size(), 33u * 33u);
    EXPECT_EQ(terrain->getCoarseIndices().size(), 32u * 32u * 6u);
    for (size_t v = 0; v < vertices.size(); v += 37)
    {
        const int col = int(std::lround(vertices[v].x / 2)), row = int(std::lround(vertices[v].z / 2));
        EXPECT_EQ(col, int(v % 33) * 8);
        EXPECT_EQ(row, int(v / 33) * 8);
        EXPECT_FLOAT_EQ(vertices[v].y, map->getHeightSample(col, row)) << col << ", " << row;
    }
    // The lake holds water, the north-western hill stands far above it.
    EXPECT_LT(map->getHeight(70, 30), -0.5f);
    EXPECT_GT(map->getHeight(-140, 120), 30.0f);

    std::ifstream in(folders.data() / terrain->getSunFile(), std::ios::binary);
    const std::vector<uint8_t> sun{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    terrain->loadSunData(sun.data(), sun.size());
    EXPECT_EQ(terrain->getSunIntensityMap().size(), 1024u * 1024u);
    EXPECT_EQ(terrain->getSunShadowMap().size(), 1024u * 1024u);
}

} // namespace
