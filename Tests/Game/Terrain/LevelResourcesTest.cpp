// The ground-type table: tile texture indices named in a JSON object, bad entries logged and left 0.

#include "TerrainFixture.h"

#include "Core/engine/cLogger.h"
#include "Game/Terrain/cLevelResources.h"

#include <gtest/gtest.h>

using terraintest::tDataFolder;

// Checks the ground-type table by writing a JSON file into a test data folder, building a
// cLevelResources, whose constructor loads that file, and reading the slots back through
// getGroundType. The file must therefore be written before the object is built, or before
// loadGroundTypes is called again on a live one. Slots without a valid entry, and indices outside
// the table, read as None.
TEST(GroundTypes, NamesMapToTheirTypesByIndex)
{
    tDataFolder folder("groundtypes");
    folder.write(cLevelResources::kGroundTypesFile,
                 R"({"0": "snow", "1": "sand", "7": "grass", "60": "asphalt", "123": "rock"})");
    const cLevelResources resources;
    EXPECT_EQ(cLevelResources::mSingleton, &resources);
    struct sCase
    {
        int index, type;
    };
    const sCase cases[] = {{0, eGroundType::Snow},     {1, eGroundType::Sand},   {7, eGroundType::Grass},
                           {60, eGroundType::Asphalt}, {123, eGroundType::Rock}, {2, eGroundType::None},
                           {124, eGroundType::None},   {-1, eGroundType::None},  {1000, eGroundType::None}};
    for (const sCase& c : cases)
        EXPECT_EQ(resources.getGroundType(c.index), c.type) << c.index;
}

TEST(GroundTypes, BadEntriesAreLoggedAndStayEmpty)
{
    tDataFolder folder("groundtypes-bad");
    Tovk::cLogger logger;
    struct sCase
    {
        const char* json;
        const char* logged;
    };
    // The whole key must be a number from 0 to 123, so '3x' is refused rather than read as 3, and
    // type names are case-sensitive. In the last case the stray bracket is on the text's second
    // line, hence line:2, and the entry before it is not kept either.
    const sCase cases[] = {
        {R"({"124": "rock"})", "invalid ground type index in levels/ground_types.json: '124'"},
        {R"({"3x": "rock"})", "invalid ground type index in levels/ground_types.json: '3x'"},
        {R"({"-1": "rock"})", "invalid ground type index in levels/ground_types.json: '-1'"},
        {R"({"5": "lava"})", "invalid ground type in levels/ground_types.json: 'lava'"},
        {R"({"5": "Rock"})", "invalid ground type in levels/ground_types.json: 'Rock'"},
        {"{\n\"5\": \"rock\"]\n}", "Error in parsing: levels/ground_types.json at line:2"},
    };
    for (const sCase& c : cases)
    {
        folder.write(cLevelResources::kGroundTypesFile, c.json);
        // Capturing has to start before the constructor runs, since loading and its log output
        // happen there.
        testing::internal::CaptureStderr();
        const cLevelResources resources;
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.json << ": " << logged;
        // Scans every slot, so a refused entry that landed under another index would show too.
        for (int index = 0; index < cLevelResources::kGroundTypeCount; ++index)
            ASSERT_EQ(resources.getGroundType(index), eGroundType::None) << c.json << " index " << index;
    }
}

TEST(GroundTypes, ReloadingClearsTheTableFirst)
{
    tDataFolder folder("groundtypes-reload");
    folder.write(cLevelResources::kGroundTypesFile, R"({"4": "rock", "9": "sand"})");
    cLevelResources resources;
    EXPECT_EQ(resources.getGroundType(4), eGroundType::Rock);
    // A good entry after a bad one is still taken.
    folder.write(cLevelResources::kGroundTypesFile, R"({"9": "mud", "10": "snow"})");
    resources.loadGroundTypes();
    EXPECT_EQ(resources.getGroundType(4), eGroundType::None);
    // Slot 9 held sand and its new name is refused, so None here shows the old value was cleared,
    // not kept.
    EXPECT_EQ(resources.getGroundType(9), eGroundType::None);
    EXPECT_EQ(resources.getGroundType(10), eGroundType::Snow);
}
