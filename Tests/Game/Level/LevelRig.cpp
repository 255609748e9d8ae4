/*
 * Prepares what the level tests run on: two template packages as JSON text, level-file records as
 * bytes, and a fixture that puts them in a data folder and starts an engine, a project and a world
 * over them. SetUp works in order of need, with the package files on disk before the project is
 * made, and TearDown goes backwards. levelFile puts the version chunk ahead of the chunks it is
 * given, and load sends such bytes through a real file into a level.
 */
#include "LevelRig.h"

#include "Core/object/cClassManager.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cNodeTemplate.h"
#include "Support/BoxModel.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace leveltest
{

// The tests count on this order: ids run from 1 for lamp to 6 for ghost, so a template added in
// the middle shifts all that follow. Wattage is a name tLamp does not register.
const char* const kNodes = R"({
  "lights": {
    "lamp": {"class": "tLamp", "RenderModelFilename": "box.r3d", "Charges": "0x1F", "Glow": 2.5,
             "Bright": "TRUE", "Tint": "1.5 2"},
    "bigLamp": {"class": "tLamp", "Scale": "2.5", "RenderModelFilename": "box.r3d", "Wattage": "60"}
  },
  "props": {
    "crate": {"type": "actor", "class": "cActorMesh", "RenderModelFilename": "box.r3d"},
    "rock": {"type": "mesh", "RenderModelFilename": "box.r3d"},
    "notAnActor": {"class": "cLevelComponent"},
    "ghost": {"class": "tNoSuchClass"}
  }
})";

// Of the five entries two become nodes and one a link; "missing" names no template and the last
// has neither a node nor a source.
const char* const kPrefabs = R"({
  "name_prefix": "pf/",
  "sets": {
    "pair": [
      {"node": "lamp", "position": [1, 2, 3], "Charges": "4"},
      {"node": "lamp", "position": [1, 2], "orientation": [0, 1, 0, 0], "scale": 3},
      {"node": "missing"},
      {"source": 0, "target": 1, "sourceEvent": "Switched", "targetAction": "light", "param": "on",
       "delay": 0.5, "oneShot": true},
      {"unrelated": 1}
    ]
  }
})";

// The names given here are the ones that property and link texts in the packages and tests are
// matched against.
void tLamp::registerClass()
{
    Reflect::begin();
    Reflect::property("Charges", &tLamp::getCharges, &tLamp::setCharges);
    Reflect::property("Bright", &tLamp::getBright, &tLamp::setBright);
    Reflect::property("Glow", &tLamp::getGlow, &tLamp::setGlow);
    Reflect::property("Tint", &tLamp::getTint, &tLamp::setTint);
    Reflect::property("ShadowCasterTemplate", &tLamp::getShadowCasterTemplate,
                      &tLamp::setShadowCasterTemplate);
    Reflect::event<&tLamp::mSwitched>("Switched");
    Reflect::action("light", &tLamp::light);
    Reflect::link("Next", &tLamp::addNext);
}

void tLamp::reset()
{
    ++mResets;
    cActorMesh::reset();
}

void tLamp::light(int, const void* parameter)
{
    // A null parameter is recorded as empty text, since a std::string must not be built from null.
    mLit.emplace_back(parameter ? static_cast<const char*>(parameter) : "");
}

tBytes nodeRecord(int version, unsigned uid, float x, float y, float z,
                  const std::vector<std::pair<std::string, std::string>>& properties, float scale)
{
    tBytes b;
    // Without the uid a record starts at the position: with no properties it takes 32 bytes, and
    // 36 from version 6.
    if (version >= 6)
        b.u32(uid);
    b.f32(x).f32(y).f32(z).f32(0.0f).f32(0.0f).f32(0.0f).f32(scale).u32(
        static_cast<uint32_t>(properties.size()));
    for (const auto& [name, value] : properties)
        b.str(name).str(value);
    return b;
}

tBytes linkRecord(int version, int source, int target, unsigned uid, const char* event, const char* action,
                  const char* parameter, float delay, bool oneShot)
{
    tBytes b;
    b.i32(source).i32(target);
    // Older link records go straight from the two indices to the event text.
    if (version >= 7)
        b.u32(uid);
    return b.str(event).str(action).str(parameter).f32(delay).i32(oneShot ? 1 : 0);
}

tBytes levelFile(int version, const tBytes& chunks)
{
    tBytes file;
    file.chunk("LVLH", tBytes().i32(version));
    return file.append(chunks);
}

void LevelRig::SetUp()
{
    gl = testsupport::GlContext::get();
    ASSERT_NE(gl, nullptr);
    folders = std::make_unique<testsupport::GameFolders>("level");
    writeData("levels/nodes.json", kNodes);
    writeData("levels/prefabs.json", kPrefabs);
    engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
    // Each test makes its own engine, but the classes are registered once per process.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       tLamp::registerClass();
                       registerGameClasses();
                   });

    boxModel = testsupport::boxModel("box.r3d", {-1.0f, -0.5f, -2.0f}, {1.0f, 0.5f, 2.0f});
    ASSERT_TRUE(boxModel.isLoaded());

    project = std::make_unique<cResourceProject>("levels/");
    world = std::make_unique<Tovk::cGameWorld>(false, false, false);
}

void LevelRig::TearDown()
{
    // The model handle is a value, so an empty one is assigned to let go of the model while the
    // engine still lives.
    world.reset();
    project.reset();
    boxModel = Tovk::cRenderResModel();
    engine.reset();
    folders.reset();
}

void LevelRig::writeData(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = folders->data() / name;
    // An ofstream makes no folders, so they have to exist first. Writing to a name again replaces
    // the file.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool LevelRig::load(cLevel& level, const tBytes& file, const char* name)
{
    writeData(name, file.bytes());
    return level.loadFromFile(name);
}

unsigned LevelRig::templateId(const char* fullName)
{
    const cNodeTemplate* found = cNodeTemplate::get(fullName);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // the test goes on with id 0.
    EXPECT_NE(found, nullptr) << fullName;
    return found ? found->getId() : 0;
}

} // namespace leveltest
