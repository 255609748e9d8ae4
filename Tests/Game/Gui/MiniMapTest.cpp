// The minimap on a level made here: icons from the level's nodes and the player's progress, placed
// from world positions, the player's arrow turned and scaled, and what a map the game data does
// not know shows.

#include "GameGuiRig.h"

#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/object/cClassManager.h"
#include "Core/object/dyn_cast.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Support/GameFolders.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>

namespace
{

using Tovk::sGuiVec2;

// Maps 7 and 8 are listed in kMaps and map 9 is not. The fixtures unlock only map 8, so 8 stands
// for a new target, while 9 serves both as a locked target and as an id the game data does not
// know.
constexpr int kMap = 7;
constexpr int kOtherMap = 8;
constexpr int kLockedMap = 9;
// A 512 x 256 picture is shown at scale 1: the widget is 512 x 256.
constexpr float kPictureWidth = 512.0f;
constexpr float kPictureHeight = 256.0f;
// 201 samples 2 m apart: 400 m across; 101 samples 2 m apart: 200 m deep.
constexpr float kWorldWidth = 400.0f;
constexpr float kWorldDepth = 200.0f;

// All five templates share one class, so a difference in their icons has to come from the template
// name. "Other" is a valid template that is expected to give no icon.
constexpr const char* kNodes = R"({
  "markers": {
    "GameModePortal": {"class": "cActorTrigger"},
    "portal": {"class": "cActorTrigger"},
    "ExploreFlag": {"class": "cActorTrigger"},
    "HealingTrigger": {"class": "cActorTrigger"},
    "Other": {"class": "cActorTrigger"}
  }
})";

constexpr const char* kMaps = R"({
  "plain": {"id": 7, "level": "levels/plain.lvl", "minimap": "images/minimap_plain.png"},
  "hills": {"id": 8, "level": "levels/hills.lvl", "minimap": "images/minimap_plain.png"}
})";

class MiniMap : public ::testing::Test
{
protected:
    // The order matters: each JSON file is written before the object that reads it is made, and
    // the terrain joins the level before a test builds a window, because the window takes its
    // world size from it.
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("minimap");
        // The old project is dropped first. Assigning over it would construct the new one while
        // the old one was still alive and destroy the old one afterwards. The same holds for
        // gameData below.
        rig->project.reset();
        rig->writeData("levels/nodes.json", kNodes);
        rig->project = std::make_unique<cResourceProject>("levels/");
        rig->writeData("levels/maps.json", kMaps);
        rig->gameData.reset();
        rig->gameData = std::make_unique<cGameData>();
        ASSERT_TRUE(rig->gameData->loadMaps("levels/maps.json"));
        rig->writeData("images/minimap_plain.png",
                       guitest::png(guitest::solid(512, 256, {60, 90, 60, 255}), 512, 256));
        // The sheet is nine tiles of 32 pixels in a row, 9 x 32 = 288, which is what icons()
        // relies on when it turns u into a tile number.
        rig->writeData(cMiniMapWindow::kIconSheet,
                       guitest::png(guitest::solid(288, 32, {255, 255, 255, 255}), 288, 32));

        level = std::make_unique<cLevel>(nullptr, false);
        auto* terrain = new cLevelComponent_Heightmap();
        // The extent is (samples - 1) x spacing: 200 x 2 = 400 across and 100 x 2 = 200 deep.
        // These are the divisors behind the expected positions in the tests.
        terrain->init(201, 101, 2.0f);
        ASSERT_TRUE(level->addComponent(terrain));
        rig->userData->unlockFreeroamMap(kOtherMap); // marked new
    }

    void TearDown() override
    {
        // The level goes first because it was built on the project and data that the rig owns.
        level.reset();
        rig.reset();
    }

    // Adds a node at a world x and z. The uid is what the player's progress refers to, so a test
    // that marks a node finished must use the same number there. An unknown template is recorded
    // as a failure and id 0 is passed on, since an EXPECT does not stop the helper.
    cNode_Actor* place(const char* templateName, float x, float z, unsigned uid)
    {
        cNodeTemplate* kind = cNodeTemplate::get(templateName);
        EXPECT_NE(kind, nullptr) << templateName;
        auto* node = static_cast<cNode_Actor*>(level->addNode(kind ? kind->getId() : 0, uid));
        node->setPosition({x, 0.0f, z}, false);
        return node;
    }

    /// The centre and side of each icon quad, with its tile from the u range.
    struct Icon
    {
        float x, y, side;
        int tile;
    };
    // Reads the icons back from the vertex array, four vertices to a quad, in the order the window
    // built them. The tile is the left u times nine, rounded: u = 7/9 gives 7. An empty array
    // gives an empty list, because the bound adds to i instead of subtracting from the size.
    static std::vector<Icon> icons(const cMiniMapWindow& map)
    {
        std::vector<Icon> found;
        const auto& v = map.getIconVertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4)
        {
            // Corners in the renderer's order: lower left, lower right, upper left, upper right.
            EXPECT_EQ(v[i].y, v[i + 1].y);
            EXPECT_EQ(v[i + 2].y, v[i + 3].y);
            // v is 1 on the first pair of corners and 0 on the second; the other way round, the
            // icon would be upside down.
            EXPECT_EQ(v[i].v, 1.0f);
            EXPECT_EQ(v[i + 2].v, 0.0f);
            found.push_back({(v[i].x + v[i + 1].x) / 2, (v[i].y + v[i + 2].y) / 2, v[i + 1].x - v[i].x,
                             int(std::lround(v[i].u * 9.0f))});
            // The quad has to span exactly one tile, otherwise part of a neighbouring icon would
            // show.
            EXPECT_NEAR(v[i + 1].u - v[i].u, 1.0f / 9.0f, 1e-6f);
        }
        return found;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    std::unique_ptr<cLevel> level;
};

// Places one node for each case the window tells apart and compares the quads with positions
// worked out by hand. A world point maps to x = 512 (wx / 400 + 0.5) and y = 256 (0.5 - wz / 200),
// so a larger z gives a smaller y.
TEST_F(MiniMap, IconsStandWhereTheirNodesAreWithTheTileOfTheirKind)
{
    place("GameModePortal", 0.0f, 0.0f, 11);                       // the centre
    place("HealingTrigger", 100.0f, 50.0f, 12);                    // right and up: (0.75, 0.25) of the map
    place("ExploreFlag", -200.0f, 100.0f, 13);                     // the left edge, the bottom edge
    place("portal", 20.0f, -20.0f, 14)->setProperty("MapId", "8"); // unlocked and new
    place("portal", -40.0f, 0.0f, 15)->setProperty("MapId", "9");  // locked
    place("portal", 60.0f, 0.0f, 16);                              // no target: no icon
    place("Other", 10.0f, 10.0f, 17);                              // no icon for other templates

    auto map = Tovk::shared_ptr<cMiniMapWindow>(new cMiniMapWindow(kMap, level.get()));
    EXPECT_EQ(map->getContentSize().x, kPictureWidth);
    EXPECT_EQ(map->getContentSize().y, kPictureHeight);
    // The extents are not given to the constructor; they come from the level's heightmap.
    EXPECT_EQ(map->getWorldWidth(), kWorldWidth);
    EXPECT_EQ(map->getWorldDepth(), kWorldDepth);

    const std::vector<Icon> found = icons(*map);
    struct Expected
    {
        float x, y;
        int tile;
    };
    // Listed in the order the nodes were placed, with no entry for nodes 16 and 17. The portal to
    // map 8 at (20, -20) lands at 512 x 0.55 = 281.6 and 256 x 0.6 = 153.6.
    const Expected expected[] = {
        {256.0f, 128.0f, 1},
        {512.0f * 0.75f, 256.0f * 0.25f, 7},
        {0.0f, 0.0f, 3},
        {512.0f * (20.0f / 400.0f + 0.5f), 256.0f * (0.5f + 20.0f / 200.0f), 6},
        {512.0f * (-40.0f / 400.0f + 0.5f), 128.0f, 5},
    };
    // This must be an ASSERT, since the loop indexes expected by the size of found.
    ASSERT_EQ(found.size(), std::size(expected));
    for (size_t i = 0; i < found.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(found[i].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(found[i].y, expected[i].y, 1e-3f);
        EXPECT_EQ(found[i].side, 32.0f);
        EXPECT_EQ(found[i].tile, expected[i].tile);
    }
    // One "NEW" label, at the new map's portal.
    ASSERT_EQ(map->getNewLabels().size(), 1u);
    EXPECT_NEAR(map->getNewLabels()[0]->getPosition().x, expected[3].x, 1e-3f);
    EXPECT_NEAR(map->getNewLabels()[0]->getPosition().y, expected[3].y, 1e-3f);
    // Half size belongs to icon scale 1; the label's scale follows the icon scale, as the next
    // test shows.
    EXPECT_EQ(map->getNewLabels()[0]->getScale(), 0.5f);
}

TEST_F(MiniMap, IconScaleRebuildsSquaresAndLabels)
{
    place("portal", 0.0f, 0.0f, 14)->setProperty("MapId", "8");
    auto map = Tovk::shared_ptr<cMiniMapWindow>(new cMiniMapWindow(kMap, level.get()));
    // Both the quads and the label are rebuilt inside this call: the side becomes 32 x 2 = 64 and
    // the label's scale 0.5 x 2 = 1.
    map->setIconScale(2.0f);
    const std::vector<Icon> found = icons(*map);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].side, 64.0f);
    ASSERT_EQ(map->getNewLabels().size(), 1u);
    EXPECT_EQ(map->getNewLabels()[0]->getScale(), 1.0f);
    // The old label left the tree: one label child remains.
    int labels = 0;
    for (const auto& child : map->getChildren())
        labels += Tovk::dyn_cast<Tovk::cLabel>(child.widget.get()) ? 1 : 0;
    EXPECT_EQ(labels, 1);
}

TEST_F(MiniMap, FinishedTasksAreShownOnlyWhenAskedFor)
{
    place("GameModePortal", 0.0f, 0.0f, 21);
    place("ExploreFlag", 10.0f, 0.0f, 22);
    place("ExploreFlag", 20.0f, 0.0f, 23);
    place("GameModePortal", 30.0f, 0.0f, 24);
    rig->userData->unlockFreeroamMap(kMap);
    // Flag 22 is collected and portal 24 has a result, which leaves 21 and 23 open. The progress
    // is entered before the window is made because the constructor already builds the icons.
    rig->userData->addActorToSet(kMap, 22);
    rig->userData->setChallengeResults(kMap, 24, 0.0f, 10, true);

    auto map = Tovk::shared_ptr<cMiniMapWindow>(new cMiniMapWindow(kMap, level.get()));
    const std::vector<Icon> hidden = icons(*map);
    ASSERT_EQ(hidden.size(), 2u); // the portal without a result and the flag not collected
    EXPECT_EQ(hidden[0].tile, 1);
    EXPECT_NEAR(hidden[0].x, 256.0f, 1e-3f);
    EXPECT_EQ(hidden[1].tile, 3);
    EXPECT_NEAR(hidden[1].x, 512.0f * (20.0f / 400.0f + 0.5f), 1e-3f);

    // The setter rebuilds the icons at once, with no update in between. All four come back in node
    // order, so index 3 is portal 24 at 512 x 0.575 = 294.4.
    map->setShowFinishedTasks(true);
    const std::vector<Icon> all = icons(*map);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].tile, 1);
    EXPECT_NEAR(all[3].x, 512.0f * (30.0f / 400.0f + 0.5f), 1e-3f);

    // Hidden again at the next rebuild.
    map->setShowFinishedTasks(false);
    EXPECT_EQ(icons(*map).size(), 2u);
}

TEST_F(MiniMap, RegisteredAsAWidgetWithNothingOfItsOwn)
{
    const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo("cMiniMapWindow");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->getParent(), nullptr);
    EXPECT_EQ(record->getParent()->getName(), "cWidget");
    EXPECT_EQ(record->getProperties(), record->getParent()->getProperties());
    // The object is not handed to a widget tree, so the unique_ptr has to delete it.
    std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create("cMiniMapWindow"));
    ASSERT_NE(made, nullptr);
    auto* map = Tovk::dyn_cast<cMiniMapWindow>(made.get());
    ASSERT_NE(map, nullptr);
    // The registry's minimap is bare: no picture, no icons, no vehicle.
    EXPECT_EQ(map->getMapPicture(), nullptr);
    EXPECT_EQ(map->getVehicleIcon(), nullptr);
    EXPECT_TRUE(map->getIconVertices().empty());
    EXPECT_TRUE(map->getChildren().empty());
    // The world finds its minimap by tag as a plain widget and casts it back.
    Tovk::cWidget plain;
    // The cast checks the real type and gives null for a widget that is not a minimap, so a caller
    // can test the result.
    EXPECT_EQ(Tovk::dyn_cast<cMiniMapWindow>(&plain), nullptr);
}

// The two markers have different lifetimes: the vehicle icon exists from construction but is
// hidden, while the arrow is made by the first setPlayer call and then reused.
TEST_F(MiniMap, PlayerArrowAndVehicleFollowTheWorld)
{
    auto map = Tovk::shared_ptr<cMiniMapWindow>(new cMiniMapWindow(kMap, level.get()));
    EXPECT_EQ(map->getPlayerArrow(), nullptr);
    ASSERT_NE(map->getVehicleIcon(), nullptr);
    EXPECT_FALSE(map->getVehicleIcon()->getVisible());

    // x = 512 (0.5 - 100 / 400) = 128 and y = 256 (0.5 + 50 / 200) = 192. The angle is in radians
    // and reaches the sprite unchanged.
    map->setPlayer(-100.0f, -50.0f, std::numbers::pi_v<float> / 2.0f, 0.75f);
    Tovk::cAnimSprite* arrow = map->getPlayerArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->getPosition().x, 128.0f, 1e-3f);
    EXPECT_NEAR(arrow->getPosition().y, 192.0f, 1e-3f);
    EXPECT_NEAR(arrow->getRotation(), std::numbers::pi_v<float> / 2.0f, 1e-6f);
    EXPECT_EQ(arrow->getScale(), 0.75f);
    // The content size is one tile before scaling, so it stays 32 although the scale is 0.75.
    EXPECT_EQ(arrow->getContentSize().x, 32.0f);
    EXPECT_EQ(arrow->getZOrder(), 1);
    map->setPlayer(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(map->getPlayerArrow(), arrow); // made once

    map->setVehicleVisible(true);
    // A corner of the world, (200, -100), must land exactly on a corner of the picture, (512,
    // 256).
    map->setVehicle(200.0f, -100.0f, 1.5f);
    EXPECT_TRUE(map->getVehicleIcon()->getVisible());
    EXPECT_NEAR(map->getVehicleIcon()->getPosition().x, 512.0f, 1e-3f);
    EXPECT_NEAR(map->getVehicleIcon()->getPosition().y, 256.0f, 1e-3f);
    EXPECT_EQ(map->getVehicleIcon()->getScale(), 1.5f);
}

TEST_F(MiniMap, AnUnknownMapHasNoPictureNoArrowAndNoIcons)
{
    // With a node that would otherwise get an icon, the empty vertex list below is due to the
    // unknown map and not to an empty level.
    place("HealingTrigger", 10.0f, 10.0f, 31);
    auto map = Tovk::shared_ptr<cMiniMapWindow>(new cMiniMapWindow(kLockedMap, level.get()));
    EXPECT_EQ(map->getMapPicture(), nullptr);
    map->setPlayer(1.0f, 2.0f, 0.0f, 1.0f);
    EXPECT_EQ(map->getPlayerArrow(), nullptr);
    EXPECT_TRUE(map->getIconVertices().empty());
    // The vehicle icon has no place to go but the corner, and no division by a zero extent.
    map->setVehicle(5.0f, 5.0f, 1.0f);
    // A division by zero would leave an infinity or a NaN here, and isfinite rejects both. The
    // icon itself must exist even without a picture, since it is dereferenced.
    EXPECT_TRUE(std::isfinite(map->getVehicleIcon()->getPosition().x));
    EXPECT_TRUE(std::isfinite(map->getVehicleIcon()->getPosition().y));
}

/// The minimap on the real GUI renderer, with the game's pictures as the build makes them.
class MiniMapPicture : public gamegui::GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        ASSERT_FALSE(HasFatalFailure());
        // The folders come first because write() puts its files below them.
        folders = std::make_unique<testsupport::GameFolders>("minimap-picture");
        write("levels/nodes.json", kNodes);
        write(
            "levels/maps.json",
            R"({"plain": {"id": 7, "level": "levels/plain.lvl", "minimap": "levels/testground_minimap.png"}})");
        project = std::make_unique<cResourceProject>("levels/");
        gameData = std::make_unique<cGameData>();
        ASSERT_TRUE(gameData->loadMaps("levels/maps.json"));
        progress = std::make_unique<cUserData>();
        progress->unlockFreeroamMap(kOtherMap);
        namespace fs = std::filesystem;
        // The test ground's picture is the level writer's, drawn from its terrain; the icons are content.
        const struct
        {
            fs::path built;
            const char* name;
        } pictures[] = {
            {fs::path(DT_BINARY_DIR) / "levels" / "testground_minimap.png", "levels/testground_minimap.png"},
            {fs::path(DT_BINARY_DIR) / "content" / "images" / "minimapicons.png", "images/minimapicons.png"}};
        for (const auto& picture : pictures)
        {
            ASSERT_TRUE(fs::exists(picture.built)) << picture.name;
            // readSourceFile is given a path relative to the source tree, so the absolute path of
            // the built picture is converted first.
            files[picture.name] =
                guitest::readSourceFile(fs::relative(picture.built, DT_SOURCE_DIR).generic_string());
        }
        level = std::make_unique<cLevel>(nullptr, false);
        auto* terrain = new cLevelComponent_Heightmap();
        terrain->init(201, 101, 2.0f);
        ASSERT_TRUE(level->addComponent(terrain));
    }

    // The widgets go before the level, because the minimap was constructed with a plain pointer to
    // it. The data objects follow, then the folders they were loaded from, and the base rig last.
    void TearDown() override
    {
        root->removeAllChildren();
        Tovk::cWidget::deleteUnreferencedWidgets();
        level.reset();
        progress.reset();
        gameData.reset();
        project.reset();
        folders.reset();
        GameGuiRig::TearDown();
    }

    void write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folders->data() / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read by the next call.
        std::ofstream(path, std::ios::binary) << text;
    }

    cNode_Actor* place(const char* templateName, float x, float z, unsigned uid)
    {
        cNodeTemplate* kind = cNodeTemplate::get(templateName);
        EXPECT_NE(kind, nullptr) << templateName;
        auto* node = static_cast<cNode_Actor*>(level->addNode(kind ? kind->getId() : 0, uid));
        node->setPosition({x, 0.0f, z}, false);
        return node;
    }

    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<cGameData> gameData;
    std::unique_ptr<cUserData> progress;
    std::unique_ptr<cLevel> level;
};

TEST_F(MiniMapPicture, EveryKindOfIconOnTheTestGround)
{
    place("GameModePortal", -120.0f, 40.0f, 41);
    place("HealingTrigger", 0.0f, -10.0f, 42);
    place("ExploreFlag", 150.0f, 70.0f, 43);
    place("portal", -170.0f, -80.0f, 44)->setProperty("MapId", "8");
    place("portal", 170.0f, -80.0f, 45)->setProperty("MapId", "9");
    auto* map = new cMiniMapWindow(kMap, level.get());
    map->setPosition({384.0f, 104.0f});
    map->setPlayer(40.0f, 30.0f, 0.6f, 1.0f);
    map->setVehicleVisible(true);
    map->setVehicle(30.0f, 20.0f, 1.0f);
    root->addChild(map, 1);
    run(0.3f);
    const std::vector<uint8_t> pixels = drawWindow();
    writePicture("minimap", pixels);

    // The healing station's cross is white at its node's place; the map's grass around it is not.
    const Tovk::sGuiVec2 cross = map->convertToWorldSpace(map->mapPosition(0.0f, -10.0f));
    const auto centre = at(pixels, int(cross.x), int(cross.y));
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[1], 200);
    EXPECT_GT(centre[2], 200);
    // An icon reaches 16 pixels from its centre, so 40 pixels away on both axes is clear of the
    // cross. Low blue is what tells the grass from white.
    const auto grass = at(pixels, int(cross.x) + 40, int(cross.y) + 40);
    EXPECT_LT(grass[2], 120);
}

} // namespace
