// The game's free-roam maps as the build writes them, read back by the game: every map record names a
// level and a minimap picture the build made, each map can be driven from a start above its water,
// and between them the maps hold every kind of water and what the test ground promises a player.

#include "Support/GameFolders.h"

#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cObject.h"
#include "Core/world/cGameWorld.h"
#include "Game/Data/cGameData.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kHomeMap = 4;
constexpr int kMinimapWidth = 1024;

/// The game's level data and every built level in a data folder of the test's own, with the maps
/// and templates loaded as the game loads them.
class GameMaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A level makes its terrain component through the class registry, registered once for the
        // whole program: the other tests here may have registered it first.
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
        const fs::path built(DT_BINARY_DIR);
        fs::create_directories(folders.data() / "levels");
        for (const fs::path& tree : {built / "content" / "levels", built / "levels"})
            fs::copy(tree, folders.data() / "levels",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        project = std::make_unique<cResourceProject>("levels/");
        ASSERT_TRUE(data.loadMaps("levels/maps.json"));
        ASSERT_GT(data.getNumMaps(), 0);
    }

    /// The map's level, loaded without a world; fails the test when it does not load.
    std::unique_ptr<cLevel> load(const sMapData& map)
    {
        auto level = std::make_unique<cLevel>(nullptr, false);
        EXPECT_TRUE(level->loadFromFile(map.mLevel.c_str())) << map.mKey;
        return level;
    }

    testsupport::GameFolders folders{"game-maps"};
    std::unique_ptr<cResourceProject> project;
    cGameData data;
};

/// The nodes the map's level description places ("levels/NAME.lvl" is made from
/// Content/levels/NAME.level.json).
size_t describedNodes(const sMapData& map)
{
    const fs::path level(map.mLevel);
    const fs::path description =
        fs::path(DT_SOURCE_DIR) / "Content" / level.parent_path() / (level.stem().string() + ".level.json");
    std::ifstream in(description, std::ios::binary);
    std::vector<char> text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    text.push_back('\0');
    json_doc document;
    const json_node root = document.parse_buffer_inplace(text.data(), unsigned(text.size()));
    size_t count = 0;
    for (json_node node = root.child("nodes").first_child(); node; node = node.next_sibling())
        ++count;
    return count;
}

const char* templateName(const cNode& node)
{
    const cNodeTemplate* kind = node.getTemplate();
    return kind ? kind->getName() : "";
}

std::vector<const cNode_Actor*> nodesOf(const cLevel& level, const char* name)
{
    std::vector<const cNode_Actor*> found;
    for (const auto& node : level.getNodes())
        if (node->getType() == eNodeType::Actor && std::strcmp(templateName(*node), name) == 0)
            found.push_back(static_cast<const cNode_Actor*>(node.get()));
    return found;
}

/// A node's property, its own or else its template's; empty when neither has it.
std::string propertyOf(const cNode_Actor& node, const char* name)
{
    if (const char* own = node.getPropertyValue(name, nullptr))
        return own;
    const cNodeTemplate* kind = node.getTemplate();
    const char* inherited =
        kind && kind->getType() == eNodeTemplateType::Actor
            ? static_cast<const cNodeTemplate_Actor*>(kind)->getPropertyValue(name, nullptr)
            : nullptr;
    return inherited ? inherited : "";
}

const char* const kZombieTemplates[] = {"ZombieWalker", "ZombieArmored", "ZombieHeavy"};

std::vector<const cNode_Actor*> zombiesOf(const cLevel& level)
{
    std::vector<const cNode_Actor*> zombies;
    for (const char* name : kZombieTemplates)
        for (const cNode_Actor* node : nodesOf(level, name))
            zombies.push_back(node);
    return zombies;
}

/// Whether the node waits for a challenge, as the drive decides it when the level is made: one of
/// its links leads to a challenge portal, or comes from a node that waits.
bool waitsForAChallenge(const cLevel& level, const cNode_Actor& node, std::set<const cNode*>& visited)
{
    for (int index : node.getLinks())
    {
        const auto* link = dynamic_cast<const cNode_ScriptLink*>(level.getNodeByIndex(index));
        if (!link || !visited.insert(link).second)
            continue;
        const cNode* other = link->getSource() == &node ? link->getTarget() : link->getSource();
        if (other && std::strcmp(templateName(*other), "GameModePortal") == 0)
            return true;
        const cNode* source = link->getSource();
        if (link->getTarget() == &node && source && source->getType() == eNodeType::Actor &&
            waitsForAChallenge(level, *static_cast<const cNode_Actor*>(source), visited))
            return true;
    }
    return false;
}

/// The zombies the drive places when the map is entered; a challenge's own come only with it.
std::vector<const cNode_Actor*> freeRoamZombiesOf(const cLevel& level)
{
    std::vector<const cNode_Actor*> zombies;
    for (const cNode_Actor* zombie : zombiesOf(level))
    {
        std::set<const cNode*> visited;
        if (!waitsForAChallenge(level, *zombie, visited))
            zombies.push_back(zombie);
    }
    return zombies;
}

TEST_F(GameMaps, EveryMapIsBuiltWithItsMinimapAndCanBeDrivenFromItsStart)
{
    std::set<int> ids;
    for (int i = 0; i < data.getNumMaps(); ++i)
        ids.insert(data.getMapByIndex(i)->mId);
    ASSERT_TRUE(ids.count(kHomeMap)) << "the map a drive falls back to";

    for (int i = 0; i < data.getNumMaps(); ++i)
    {
        const sMapData& map = *data.getMapByIndex(i);
        SCOPED_TRACE(map.mKey);
        const std::unique_ptr<cLevel> level = load(map);
        const auto* terrain = level->getComponent<cLevelComponent_Heightmap>();
        ASSERT_NE(terrain, nullptr);
        const cHeightmap* ground = terrain->getHeightmap();
        ASSERT_NE(ground, nullptr);

        // Every node of the description names a template the game knows: the level makes none for a
        // template it cannot find.
        size_t placed = 0;
        for (const auto& node : level->getNodes())
            placed += node->getType() == eNodeType::Actor ? 1 : 0;
        EXPECT_EQ(placed, describedNodes(map));

        // The minimap is the terrain's, at the width the minimap draws and in its proportions.
        int width = 0, height = 0, channels = 0;
        ASSERT_TRUE(stbi_info((folders.data() / map.mMinimap).string().c_str(), &width, &height, &channels))
            << map.mMinimap;
        EXPECT_EQ(width, kMinimapWidth);
        EXPECT_EQ(height, int(std::lround(kMinimapWidth * float(ground->getLength() - 1) /
                                          float(ground->getWidth() - 1))));

        // A start stands on dry ground, and there is something to hunt and to pick up.
        const std::vector<const cNode_Actor*> starts = nodesOf(*level, "playerStartPos");
        ASSERT_FALSE(starts.empty());
        for (const cNode_Actor* start : starts)
        {
            const Tovk::vec3 at = start->getPosition();
            const float below = ground->getHeight(at.x, at.z);
            EXPECT_GT(below, terrain->getWaterLevel());
            EXPECT_GE(at.y, below);
            EXPECT_LT(at.y, below + 1.0f);
        }
        EXPECT_GE(zombiesOf(*level).size(), 6u);
        EXPECT_GE(nodesOf(*level, "GemGreen").size(), 10u);

        // Every portal leads to a map of the game; away from home, a start is linked to the way back.
        bool wayHome = false;
        for (const cNode_Actor* portal : nodesOf(*level, "portal"))
        {
            const int target = std::atoi(propertyOf(*portal, "MapId").c_str());
            EXPECT_TRUE(ids.count(target) && target != map.mId) << "portal to map " << target;
            for (const auto& node : level->getNodes())
                if (const auto* link = dynamic_cast<const cNode_ScriptLink*>(node.get()))
                    wayHome =
                        wayHome || (target == kHomeMap && link->getTarget() == portal &&
                                    std::strcmp(templateName(*link->getSource()), "playerStartPos") == 0);
        }
        EXPECT_EQ(wayHome, map.mId != kHomeMap);
    }
}

TEST_F(GameMaps, EachKindOfWaterHasAMapWithWaterInIt)
{
    const struct
    {
        const char* kind;
        bool ice;
        bool lava;
    } kinds[] = {{"water", false, false}, {"ice", true, false}, {"lava", false, true}};
    for (const auto& kind : kinds)
    {
        int found = 0;
        for (int i = 0; i < data.getNumMaps(); ++i)
        {
            const sMapData& map = *data.getMapByIndex(i);
            if (map.mId == kHomeMap || map.mIceWater != kind.ice || map.mLavaWater != kind.lava)
                continue;
            ++found;
            const std::unique_ptr<cLevel> level = load(map);
            const auto* terrain = level->getComponent<cLevelComponent_Heightmap>();
            ASSERT_NE(terrain, nullptr) << map.mKey;
            const cHeightmap* ground = terrain->getHeightmap();
            const float* heights = ground->getHeights();
            const float lowest =
                *std::min_element(heights, heights + ground->getWidth() * ground->getLength());
            // Water over at least a couple of units of depth, so the car can meet it.
            EXPECT_LT(lowest, terrain->getWaterLevel() - 2.0f) << map.mKey;
        }
        EXPECT_EQ(found, 1) << "maps of " << kind.kind;
    }
}

TEST_F(GameMaps, TestGroundZombiesGetHarderAwayFromTheStart)
{
    const sMapData* home = data.getMapByID(kHomeMap);
    ASSERT_NE(home, nullptr);
    const std::unique_ptr<cLevel> level = load(*home);
    const std::vector<const cNode_Actor*> starts = nodesOf(*level, "playerStartPos");
    ASSERT_EQ(starts.size(), 1u);
    const Tovk::vec3 start = starts.front()->getPosition();

    // Rings round the start: every zombie of an outer ring has more health than any of an inner one.
    // The challenges' own zombies stand by their portals and are tuned by the challenge instead.
    const float rings[] = {120.0f, 200.0f, 1e9f};
    std::map<int, std::pair<int, int>> healthByRing; ///< ring -> {weakest, strongest}
    const std::vector<const cNode_Actor*> zombies = freeRoamZombiesOf(*level);
    for (const cNode_Actor* zombie : zombies)
    {
        const Tovk::vec3 at = zombie->getPosition();
        const float distance = std::hypot(at.x - start.x, at.z - start.z);
        const int ring =
            int(std::find_if(std::begin(rings), std::end(rings), [&](float r) { return distance < r; }) -
                std::begin(rings));
        const int health = std::atoi(propertyOf(*zombie, "Health").c_str());
        ASSERT_GT(health, 0) << "node " << zombie->getUid();
        auto [entry, added] = healthByRing.try_emplace(ring, health, health);
        entry->second.first = std::min(entry->second.first, health);
        entry->second.second = std::max(entry->second.second, health);
    }
    ASSERT_EQ(healthByRing.size(), std::size(rings)) << "zombies in every ring";
    for (int ring = 1; ring < int(std::size(rings)); ++ring)
        EXPECT_GT(healthByRing[ring].first, healthByRing[ring - 1].second) << "ring " << ring;
}

TEST_F(GameMaps, TestGroundHasAPortalForEachChallengeAndOneToAnotherMap)
{
    const std::unique_ptr<cLevel> level = load(*data.getMapByID(kHomeMap));
    std::multiset<int> modes;
    for (const cNode_Actor* portal : nodesOf(*level, "GameModePortal"))
        modes.insert(std::atoi(propertyOf(*portal, "GameMode").c_str()));
    // Survival, defence, rampage, checkpoint hunt, transport, boss fight, pusher and ring jump.
    EXPECT_EQ(modes, (std::multiset<int>{1, 2, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(nodesOf(*level, "portal").size(), 1u);
    for (const char* kind : {"ExploreFlag", "LootChest", "HealingTrigger", "TutorialSpot", "ActivitySpot",
                             "ZombieSpawner", "Pine", "Crate", "HpCrate", "NitroCan", "GemSpawner"})
        EXPECT_FALSE(nodesOf(*level, kind).empty()) << kind;
}

} // namespace
