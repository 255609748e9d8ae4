// The particle-effect actor in a real world: the engine object on the test program's GL context, the
// game's effect files, particle shader and material in the data folder.

#include "Core/engine/cGameEngine.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cActorParticle.h"
#include "Core/world/cGameWorld.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"
#include "particles/MoteParticles/IMoteParticleEmitter.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/mote/MoteNode.h"
#include "r3d-bgfx/mote/MoteResource.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Tovk;

namespace
{
// Node type ids that nodesOf() passes to r3dGetNextNode() to count what the actors left in the
// scene.
constexpr int kParticleNode = 101;
constexpr int kModelNode = 1;
// Seconds for one update. The frame counts in the tests below hold only for this step of 1/50 s.
constexpr float kFrame = 0.02f;
namespace fs = std::filesystem;

// Gives each test its own data folder, engine and world, so node counts start from nothing. Tests
// drive the actors by calling update() on them directly; no frame is drawn and the world itself is
// never updated.
class ParticleActor : public ::testing::Test
{
protected:
    // The order matters: the effect, shader and material files are in the data folder before the
    // engine is made, and the engine exists before the world. A failed ASSERT here skips the test
    // body, but TearDown() still runs.
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        folders = std::make_unique<testsupport::GameFolders>("particle-actor");
        const fs::path content = fs::path(DT_SOURCE_DIR) / "Content";
        copy(content / "r3d/engine/r3d-bgfx/materials/particle.material", "engine/r3d-bgfx/materials/");
        copy(content / "r3d/engine/r3d-bgfx/shaders/particle.shader", "engine/r3d-bgfx/shaders/");
        // The effects come from the build tree, unlike the material and shader above, which are
        // taken from the source tree.
        for (const char* effect : {"smoke.mote", "Sparkler.mote", "carexplode.mote"})
            copy(fs::path(DT_BINARY_DIR) / "content/particles" / effect, "particles/");
        engine = std::make_unique<cGameEngine>(cGameEngine::kRunTasks);
        world = std::make_unique<cGameWorld>(false, false, false);
    }

    // Undoes SetUp() backwards: the world with its actors goes while the engine still lives, and
    // the folder goes last. After a SetUp() that stopped early the pointers are still null and
    // reset() does nothing.
    void TearDown() override
    {
        world.reset();
        engine.reset();
        folders.reset();
    }

    // The folder is relative to the data folder and is created when absent. The filesystem calls
    // throw on failure, so a missing source file fails the test instead of going unnoticed.
    void copy(const fs::path& from, const std::string& folder)
    {
        const fs::path to = folders->data() / folder;
        fs::create_directories(to);
        fs::copy_file(from, to / from.filename(), fs::copy_options::overwrite_existing);
    }

    /// An effect written into the data folder from a description.
    void writeEffect(const std::string& name, const std::string& description)
    {
        const fs::path text = folders->root() / (name + ".txt");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool below reads the text.
        std::ofstream(text, std::ios::binary) << description;
        fs::create_directories(folders->data() / "particles");
        const std::string command = std::string(DT_BINARY_DIR) + "/Tools/motewrite " + text.string() + " " +
                                    (folders->data() / "particles" / name).string();
        // ASSERT_EQ needs a function returning void, and on failure it leaves only this helper,
        // not the calling test.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Sets everything before addActor(), because the effect is built from the settings as the
    // actor enters. The world owns the actor; the returned pointer is only borrowed and may be
    // used until the released actor is purged.
    cActorParticle* add(const char* effect, bool removeOnFinish = false)
    {
        auto* actor = new cActorParticle();
        actor->setEffectFilename(effect);
        actor->setRemoveOnFinish(removeOnFinish);
        world->addActor(actor);
        return actor;
    }

    // Looks the handle up on each call, since a rebuild can replace the node behind an actor. The
    // actor must have a node, and the cast is unchecked.
    static r3dMote::MoteNode* node(const cActorParticle& actor)
    {
        return static_cast<r3dMote::MoteNode*>(
            r3dBgfx::Modules::sceneMan().resolveNodeHandle(actor.getNode()->getHandle()));
    }

    /// Root nodes of the type; a node's slot is its handle less one.
    static std::vector<int> nodesOf(int type)
    {
        std::vector<int> nodes;
        // Zero both starts the walk and marks its end, so a type without nodes gives an empty
        // list.
        for (int n = r3dGetNextNode(type, 0); n != 0; n = r3dGetNextNode(type, n))
            nodes.push_back(n);
        return nodes;
    }
    static std::vector<int> particleNodes() { return nodesOf(kParticleNode); }

    // Compares addresses in the world's list of released actors. An actor that released itself in
    // update() is found here until purgeActors(), so the tests ask before they purge.
    bool released(const cActor* actor) const
    {
        for (const auto& r : world->getReleasedActors())
            if (r.get() == actor)
                return true;
        return false;
    }

    // Borrowed from GlContext::get(); the fixture never frees it.
    testsupport::GlContext* gl = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<cGameEngine> engine;
    std::unique_ptr<cGameWorld> world;
};

/// One layer whose particles never die, from a single burst.
constexpr const char* kEverlasting = R"(emitter Glow
life-scale 0:1
number-scale 0:1
size-scale 0:1
visibility-scale 0:1
particle-scale 0:1
layer Dot
immortal 1
burst 1
burst-count 3
life 0:10
number 0:1
size 0:5
visibility 0:1
visibility-over-life 0:1
size-over-life 0:1
height-over-life 0:1
)";
} // namespace

TEST_F(ParticleActor, ReflectedPropertiesInTheirOrder)
{
    cClassInfo* info = cClassManager::getClassInfo("cActorParticle");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getParentName(), "cActor");
    const struct
    {
        const char* name;
        int type; ///< 1 text, 3 bool, 4 float, 6 three floats
    } expected[] = {{"EffectFilename", 1},    {"MaterialFilename", 1}, {"EmitterDirection", 6},
                    {"AirVector", 6},         {"EmitterScale", 4},     {"LocalBoundingBoxSize", 6},
                    {"Emitting", 3},          {"RemoveOnFinish", 3},   {"PreWarmTime", 4},
                    {"SimulationSpeedMul", 4}};
    const std::vector<cProperty*>& all = info->getProperties();
    // Inherited properties come first in the list, so the class's own start at this index.
    const size_t inherited = size_t(info->getInheritedPropertyCount());
    // Fatal on purpose: with a wrong count the loop below could index past the end of the list.
    ASSERT_EQ(all.size() - inherited, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(all[inherited + i]->getName(), expected[i].name);
        EXPECT_EQ(int(all[inherited + i]->getType()), expected[i].type) << expected[i].name;
        EXPECT_EQ(all[inherited + i]->getAttributes().flags, 0u) << expected[i].name;
    }
    cObject* made = cClassManager::create("cActorParticle");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClass(), info);
    EXPECT_EQ(static_cast<cActorParticle*>(made)->getMaterialFilename(), "particle.material");
    // This actor never entered a world, so no world owns it and the test deletes it.
    delete made;
}

TEST_F(ParticleActor, TheEffectIsBuiltFromTheSettingsWhenTheActorEntersTheWorld)
{
    auto* actor = new cActorParticle();
    actor->setEffectFilename("particles/smoke.mote");
    actor->setEmitterScale(2.0f);
    // The getter reads the live node: before entering it answers 1 although 2 was set, and after
    // addActor() the stored 2 shows up.
    EXPECT_FLOAT_EQ(actor->getEmitterScale(), 1.0f) << "no node yet";
    actor->setEmitterDirection(vec3(0.0f, 0.0f, 1.0f));
    actor->setAirVector(vec3(0.5f, 0.0f, -1.0f));
    actor->setLocalBoundingBoxSize(vec3(2.0f, 3.0f, 4.0f));
    actor->setEmitting(false);
    actor->setPosition(vec3(1.0f, 2.0f, 3.0f));
    world->addActor(actor);

    ASSERT_NE(actor->getNode(), nullptr);
    ASSERT_EQ(particleNodes().size(), 1u);
    r3dMote::MoteNode* n = node(*actor);
    ASSERT_NE(n->getEmitter(), nullptr);
    EXPECT_FLOAT_EQ(actor->getEmitterScale(), 2.0f);
    // The emitter holds a hundredth of the actor's scale: 2.0 becomes 0.02.
    EXPECT_FLOAT_EQ(n->getEmitter()->GetScale(), 0.02f);
    EXPECT_FALSE(n->isEmitting());
    float ax = 0, ay = 0, az = 0;
    n->getEmitter()->GetAirVector(ax, ay, az);
    EXPECT_EQ((std::vector<float>{ax, ay, az}), (std::vector<float>{0.5f, 0.0f, -1.0f}));
    EXPECT_EQ(n->getLocalBox().max, r3dBgfx::Vec3f(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(n->getTransform().getTrans(), r3dBgfx::Vec3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(actor->getEditorCube(), 0) << "no cube outside the editor";

    actor->setPosition(vec3(-4.0f, 0.0f, 0.5f));
    EXPECT_EQ(node(*actor)->getTransform().getTrans(), r3dBgfx::Vec3f(-4.0f, 0.0f, 0.5f));
    // On the live effect the direction goes to the node only; the stored one waits for a rebuild.
    actor->setEmitterDirection(vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(actor->getEmitterDirection(), vec3(0.0f, 0.0f, 1.0f));

    world->releaseActor(actor);
    world->purgeActors();
    EXPECT_TRUE(particleNodes().empty());
}

// Pre-warming runs in whole steps, rounded up: 1/60 s takes one step and 0.02 s takes two. 0.05 s
// is an exact multiple, where float rounding must not add a fourth step.
TEST_F(ParticleActor, PreWarmAndSpeedMultiplierAdvanceTheEffect)
{
    const struct
    {
        float preWarm;
        int steps;
    } cases[] = {{0.0f, 0}, {1.0f / 60.0f, 1}, {0.02f, 2}, {0.05f, 3}};
    for (const auto& c : cases)
    {
        auto* actor = new cActorParticle();
        actor->setEffectFilename("particles/smoke.mote");
        actor->setPreWarmTime(c.preWarm);
        world->addActor(actor);
        // No update has run yet, so all the time on the node comes from pre-warming during
        // addActor().
        EXPECT_FLOAT_EQ(node(*actor)->getTime(), float(c.steps) * cActorParticle::kPreWarmStep) << c.preWarm;
        if (c.steps == 3)
        {
            EXPECT_TRUE(actor->getNode()->hasParticles());
        }

        actor->setSimulationSpeedMul(0.5f);
        // Pre-warming has already advanced the clock, so only the difference is compared: 0.1 s at
        // half speed gives 0.05 s.
        const float before = node(*actor)->getTime();
        actor->update(0.1f);
        EXPECT_FLOAT_EQ(node(*actor)->getTime() - before, 0.05f);
        world->releaseActor(actor);
        world->purgeActors();
    }
}

TEST_F(ParticleActor, AOneShotEffectLeavesTheWorldOnceItsLastParticleDied)
{
    cActorParticle* sparks = add("particles/Sparkler.mote", true);
    cActorParticle* kept = add("particles/Sparkler.mote", false);
    // Never emitting, so it never had a particle: not finished.
    cActorParticle* idle = add("particles/Sparkler.mote", true);
    idle->setEmitting(false);

    // A new effect has no particles either, so being empty alone must not count as finished; the
    // actor must have had some first.
    EXPECT_FALSE(sparks->getNode()->hasParticles());
    int frames = 0;
    // The limit of 200 only keeps a never-released actor from looping forever; the range checks
    // after the loop then fail.
    for (; frames < 200 && !released(sparks); ++frames)
    {
        sparks->update(kFrame);
        kept->update(kFrame);
        idle->update(kFrame);
        // Released in the very update in which the last spark is gone, and not before.
        EXPECT_EQ(released(sparks), !sparks->getNode()->hasParticles()) << frames;
    }
    // Sparks live 60 frames, up to 30 % longer.
    EXPECT_GE(frames, 60);
    // The longest life is 60 * 1.3 = 78 frames, which leaves two frames to spare.
    EXPECT_LE(frames, 80);
    EXPECT_FALSE(released(kept));
    EXPECT_NE(kept->getNode(), nullptr) << "it stays, with an empty effect";
    EXPECT_FALSE(released(idle));

    world->purgeActors();
    // Only the released actor was purged; the nodes of the kept and the idle one remain.
    EXPECT_EQ(particleNodes().size(), 2u);
}

TEST_F(ParticleActor, SmokeAndAnExplosionLeaveTheWorldOnlyOnceTheirLastPuffIsGone)
{
    cActorParticle* smoke = add("particles/smoke.mote", true);
    cActorParticle* explosion = add("particles/carexplode.mote", true);
    // Skips an actor once it is released, so the smoke can go on alone after the explosion has
    // ended.
    const auto step = [&]
    {
        for (cActorParticle* actor : {smoke, explosion})
            if (!released(actor))
                actor->update(kFrame);
    };

    // The debris lives 40 frames of 1/50 s and leaves a puff of 50 frames where each piece dies: the
    // last piece goes after about 40 + 50 steps, not when the debris is gone.
    int frames = 0;
    for (; frames < 200 && !released(explosion); ++frames)
    {
        step();
        // At this point the first debris, 40 frames old at most, has died, and only the puffs it
        // left can keep the actor in the world.
        if (frames == 45)
        {
            EXPECT_TRUE(explosion->getNode()->hasParticles()) << "the puffs are still burning";
        }
        if (!released(explosion))
            continue;
        EXPECT_FALSE(explosion->getNode()->hasParticles());
    }
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 96);

    // Smoke never ends while it burns; once it stops, its last puff lives 100 frames.
    EXPECT_FALSE(released(smoke));
    EXPECT_TRUE(smoke->getNode()->hasParticles());
    smoke->setEmitting(false);
    frames = 0;
    for (; frames < 300 && !released(smoke); ++frames)
        step();
    EXPECT_GE(frames, 95);
    EXPECT_LE(frames, 105);

    world->purgeActors();
    EXPECT_TRUE(particleNodes().empty());
}

TEST_F(ParticleActor, AnEffectThatNeverEndsStays)
{
    writeEffect("glow.mote", kEverlasting);
    cActorParticle* glow = add("particles/glow.mote", true);
    // 300 steps are 6 s, well beyond the lifetimes measured in the tests above, with removal on
    // finish switched on.
    for (int i = 0; i < 300; ++i)
        glow->update(kFrame);
    EXPECT_TRUE(glow->getNode()->hasInfiniteLife());
    EXPECT_TRUE(glow->getNode()->hasParticles());
    EXPECT_FALSE(released(glow));
}

TEST_F(ParticleActor, ChangingTheEffectOfALiveActorLeavesOneNodeOfTheNewFile)
{
    cActorParticle* actor = add("particles/smoke.mote");
    // The actor is already in the world, so this must swap the node at once: the old one has to be
    // gone, not left beside the new.
    actor->setEffectFilename("particles/carexplode.mote");
    ASSERT_EQ(particleNodes().size(), 1u);
    EXPECT_STREQ(node(*actor)->getEffect()->getName().c_str(), "particles/carexplode.mote");
    EXPECT_STREQ(node(*actor)->getEmitter()->GetName(), "Explosion");

    // This is the default material's name again. Setting it must neither add a second node nor
    // bring back the first effect.
    actor->setMaterialFilename("particle.material");
    EXPECT_EQ(particleNodes().size(), 1u);
    EXPECT_STREQ(node(*actor)->getEmitter()->GetName(), "Explosion");
}

TEST_F(ParticleActor, InAnEditorWorldAFinishedEffectStartsAgainUnderItsCube)
{
    // The editor's cube: one quad is enough to be a model.
    float quad[] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    unsigned indices[] = {0, 2, 1, 0, 3, 2};
    cRenderResGeometry geometry("cube.geo", 0);
    // Four corners and six indices, two triangles. The model below refers to this geometry by its
    // name, so it is loaded first.
    geometry.load(4, 6, quad, indices, nullptr, nullptr, nullptr, nullptr, nullptr);
    sRenderResModelMeshDesc mesh("cube", "", 0, 6, 0, 3, eRenderPrimitiveType::Triangles);
    cRenderResModel cube(cActorParticle::kEditorCubeModel, 0);
    cube.load("cube.geo", &mesh, 1);
    ASSERT_TRUE(cube.isLoaded());

    // Set before the actor enters, as the cube is already expected right after addActor().
    world->setEditorMode(true);
    auto* actor = new cActorParticle();
    actor->setEffectFilename("particles/Sparkler.mote");
    actor->setPosition(vec3(2.0f, 0.0f, 0.0f));
    world->addActor(actor);
    const int first = actor->getEditorCube();
    ASSERT_NE(first, 0);
    EXPECT_TRUE(actor->hasR3dNode(first));
    EXPECT_FALSE(actor->hasR3dNode(first + 1000));
    float x = 0;
    r3dGetNodeTransform(first, &x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, 2.0f);

    bool restarted = false;
    for (int frame = 0; frame < 200 && !restarted; ++frame)
    {
        const bool had = actor->getNode()->hasParticles();
        actor->update(kFrame);
        // A restart shows as a clock back at zero on an effect that had particles before this
        // update. Without the check on particles, an effect that has not begun to burn could pass
        // for a restarted one.
        restarted = had && actor->getNode() && node(*actor)->getTime() == 0.0f;
    }
    EXPECT_TRUE(restarted);
    EXPECT_FALSE(released(actor));
    EXPECT_EQ(particleNodes().size(), 1u);
    EXPECT_NE(actor->getEditorCube(), 0);
    EXPECT_EQ(nodesOf(kModelNode), std::vector<int>{actor->getEditorCube()}) << "the old cube went";
    // The new effect starts burning at its next update.
    actor->update(kFrame);
    EXPECT_TRUE(actor->getNode()->hasParticles());

    // Purged here and not left to TearDown(): the cube's model and geometry are locals of this
    // test and are destroyed before TearDown() takes the world down.
    world->releaseActor(actor);
    world->purgeActors();
    EXPECT_TRUE(nodesOf(kModelNode).empty());
    EXPECT_TRUE(particleNodes().empty());
}
