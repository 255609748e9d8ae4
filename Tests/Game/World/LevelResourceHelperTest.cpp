// The level resource helper: the models of a level's templates kept loaded between visits, the
// template-radius table, and the generator that writes that table from the node templates.

#include "WorldTestClasses.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cResourceProject.h"
#include "Game/World/cLevelResourceHelper.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/ScratchFolder.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Templates of every kind the helper meets: a mesh and an actor with models, an actor of a class
// nobody registered, a mesh without a model, a destroyable that reaches further while virtual.
const char* const kNodes = R"({
  "name_prefix": "t/",
  "props": {
    "crate": {"type": "mesh", "RenderModelFilename": "box.r3d"},
    "post": {"class": "cActorMesh", "RenderModelFilename": "tall.r3d"},
    "barrel": {"class": "cActorMesh", "RenderModelFilename": "barrel.r3d"},
    "ghost": {"class": "tNoSuchClass"},
    "bare": {"type": "mesh"},
    "reaching": {"class": "tReachingCrate", "RenderModelFilename": "box.r3d"}
  }
})";

/// A destroyable whose virtual radius is its model's and 5 units more.
class tReachingCrate : public cActorDestroyable
{
    TOVK_OBJECT(tReachingCrate, cActorDestroyable)
public:
    static void registerClass() { Reflect::begin(); }
    float getVirtualRadiusExtra() override { return 5.0f; }
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string tableLine(const char* name, const char* radius)
{
    char line[256];
    std::snprintf(line, sizeof line, "\t{ 0x%08x, %sf}, // %s\n",
                  bx::hashMurmur2A(name, uint32_t(std::strlen(name))), radius, name);
    return line;
}

const char* const kTableHead = "// clang-format off\n"
                               "#pragma once\n"
                               "//this file is generated. do not modify.\n"
                               "struct sLevelTemplateInfo\n"
                               "{\n"
                               "\tunsigned int mNameHash;\n"
                               "\tfloat mRadius; // sphere around (0,0,0)\n"
                               "} sTemplateInfos[] =\n"
                               "{\n";
const char* const kTableTail = "};\n// clang-format on\n";

class LevelResources : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<worldtest::tEngineRig>("level-resources");
        ASSERT_NE(rig->gl, nullptr);
        if (!tReachingCrate::mClassInfo)
            tReachingCrate::registerClass();
        rig->writeData("levels/nodes.json", kNodes);
        project = std::make_unique<cResourceProject>("levels/");
        world = std::make_unique<Tovk::cGameWorld>(false, false, false);
    }

    void TearDown() override
    {
        world.reset();
        project.reset();
        rig.reset();
    }

    void addNodes(cLevel& level, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const cNodeTemplate* found = cNodeTemplate::get(name);
            ASSERT_NE(found, nullptr) << name;
            level.addNode(found->getId(), 0);
        }
    }

    static std::vector<std::string> modelNames(const cLevelResourceHelper& helper)
    {
        std::vector<std::string> names;
        for (int handle : helper.getLoadedModels())
            names.emplace_back(r3dGetResName(handle) ? r3dGetResName(handle) : "?");
        return names;
    }

    std::unique_ptr<worldtest::tEngineRig> rig;
    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<Tovk::cGameWorld> world;
};

} // namespace

TEST_F(LevelResources, EachTemplateModelIsLoadedOncePerLevelAndUnloadedForTheNext)
{
    cLevelResourceHelper helper;
    cLevel yard(world.get(), false);
    addNodes(yard, {"t/crate", "t/bare", "t/crate", "t/barrel", "t/ghost", "t/barrel"});
    helper.cacheResources("levels/yard.lvl", &yard);
    EXPECT_EQ(helper.getCachedLevelName(), "levels/yard.lvl");
    using tNames = std::vector<std::string>;
    EXPECT_EQ(modelNames(helper), (tNames{"box.r3d", "barrel.r3d"}));
    EXPECT_TRUE(rig->boxModel.isLoaded());

    // The same level again: nothing is unloaded or loaded, whatever the level holds now.
    cLevel other(world.get(), false);
    addNodes(other, {"t/post"});
    helper.cacheResources("levels/yard.lvl", &other);
    EXPECT_EQ(modelNames(helper), (tNames{"box.r3d", "barrel.r3d"}));
    EXPECT_TRUE(rig->boxModel.isLoaded());

    // Another level lets the first one's models go.
    helper.cacheResources("levels/field.lvl", &other);
    EXPECT_EQ(modelNames(helper), (tNames{"tall.r3d"}));
    EXPECT_FALSE(rig->boxModel.isLoaded());
    EXPECT_TRUE(rig->tallModel.isLoaded());

    testing::internal::CaptureStderr();
    helper.cacheResources("levels/none.lvl", nullptr);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("Cannot load level resources"), std::string::npos) << logged;
    EXPECT_TRUE(helper.getLoadedModels().empty());
    EXPECT_FALSE(rig->tallModel.isLoaded());
    EXPECT_EQ(helper.getCachedLevelName(), "levels/none.lvl");
}

TEST_F(LevelResources, AnUnknownTemplateIsAHundredUnitsAndLoggedAtEveryQuery)
{
    cLevelResourceHelper helper;
    testing::internal::CaptureStderr();
    EXPECT_EQ(helper.getTemplateRadius("t/nothing by this name"), 100.0f);
    EXPECT_EQ(helper.getTemplateRadius("t/nothing by this name"), 100.0f);
    const std::string logged = testing::internal::GetCapturedStderr();
    const std::string line =
        "Cannot find t/nothing by this name in template radius database. please regenerate";
    size_t count = 0;
    for (size_t at = logged.find(line); at != std::string::npos; at = logged.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << logged;
}

TEST_F(LevelResources, TheGeneratorWritesEveryTemplatesRadiusInPackageOrder)
{
    const std::filesystem::path folder = testsupport::scratchFolder("template-radius");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "LevelResourceHelperData.h") << "an older table\n";
    cLevelResourceHelper helper;
    helper.setSourceFolder(folder.string().c_str());
    cLevel level(world.get(), false);
    helper.generateTemplateInfos(&level);

    // Radii are the farthest corner of each local box from the origin: the box's (1, 0.5, 2) is
    // sqrt(5.25); the post's (1, 3, 1) is sqrt(11); an actor of no known class stands in a unit box,
    // sqrt(0.75); a mesh actor whose model is missing and a mesh without a model measure nothing; a
    // destroyable in the box adds its extra 5 to sqrt(5.25).
    const std::string expected = std::string(kTableHead) + tableLine("t/crate", "2.291") +
                                 tableLine("t/post", "3.317") + tableLine("t/barrel", "0.000") +
                                 tableLine("t/ghost", "0.866") + tableLine("t/bare", "0.000") +
                                 tableLine("t/reaching", "7.291") + kTableTail;
    EXPECT_EQ(readFile(folder / "LevelResourceHelperData.h"), expected);
    EXPECT_FALSE(std::filesystem::exists(folder / "LevelResourceHelperData.h.temp"));
    EXPECT_EQ(level.getNodeCount(), 0) << "every measured node is taken away again";
    world->purgeActors();
    EXPECT_TRUE(world->getActors().empty());
}

TEST_F(LevelResources, TheGeneratorReportsAFolderItCannotWriteTo)
{
    cLevelResourceHelper helper;
    const std::filesystem::path folder =
        testsupport::scratchFolder("template-radius-missing") / "no" / "such";
    helper.setSourceFolder(folder.string().c_str());
    cLevel level(world.get(), false);
    testing::internal::CaptureStderr();
    helper.generateTemplateInfos(&level);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("Cannot write LevelResourceHelperData.h.temp"), std::string::npos) << logged;
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The table compiled into the game is the generator's output over the game's own templates. When
// this fails, the templates have changed: copy the regenerated file the message names over
// Source/Game/LevelResourceHelperData.h.
TEST(TemplateRadiusTable, IsWhatTheGeneratorMakesOfTheGamesTemplates)
{
    const std::filesystem::path source(DT_SOURCE_DIR);
    const std::filesystem::path committed = source / "Source/Game/LevelResourceHelperData.h";
    worldtest::tEngineRig rig("template-table");
    ASSERT_NE(rig.gl, nullptr);
    rig.writeData("levels/nodes.json", readFile(source / "Content/levels/nodes.json"));
    // The radii come from the built models that the templates name.
    const std::filesystem::path built = std::filesystem::path(DT_BINARY_DIR) / "data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(built / "models"))
        if (entry.is_regular_file())
            rig.writeData(std::filesystem::relative(entry.path(), built).string(), readFile(entry.path()));
    cResourceProject project("levels/");
    ASSERT_FALSE(project.getNodePackage().getTemplates().empty()) << "the game's templates did not load";
    Tovk::cGameWorld world(false, false, false);
    cLevel level(&world, false);

    const std::filesystem::path folder = testsupport::scratchFolder("template-table");
    std::filesystem::create_directories(folder);
    cLevelResourceHelper helper;
    helper.setSourceFolder(folder.string().c_str());
    helper.generateTemplateInfos(&level);
    const std::filesystem::path regenerated = folder / "LevelResourceHelperData.h";
    EXPECT_EQ(readFile(regenerated), readFile(committed))
        << "the template-radius table is stale: the generator's output is " << regenerated;

    // Every row of the table is found by its template's name.
    const std::regex row(R"(\{ 0x([0-9a-f]{8}), ([0-9.]+)f\}, // (.+))");
    std::istringstream lines(readFile(committed));
    int rows = 0;
    for (std::string line; std::getline(lines, line);)
    {
        std::smatch match;
        if (!std::regex_search(line, match, row))
            continue;
        ++rows;
        EXPECT_FLOAT_EQ(helper.getTemplateRadius(match[3].str().c_str()), std::stof(match[2].str())) << line;
    }
    EXPECT_EQ(rows, int(project.getNodePackage().getTemplates().size()));
}
