// The gameplay world's level: which actor nodes a call of createLevelNodes makes (portal groups,
// spawn chances, nodes held back for a challenge), the level's counters, the start point for the map
// the player came from; and its virtual actors: the view test, bringing actors back into the world,
// non-virtual areas and the virtualisation check.

#include "Support/GameplayWorldRig.h"
#include "WorldTestClasses.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeSphere.h"
#include "Core/physics/PhysicsWorld.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Base/cActorVirtualObject.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Level/cResourceProject.h"
#include "Game/World/cComponentVirtualization.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Tovk::vec3;

namespace
{

const char* const kTemplates = R"({
    "test": {
        "playerStartPos": {"class": "cActorVirtualObject"},
        "portal": {"class": "cActorVirtualObject"},
        "GameModePortal": {"class": "cActorVirtualObject"},
        "thing": {"class": "cActorVirtualObject"},
        "flag": {"class": "cActorExploreFlag"},
        "chest": {"class": "cActorLootChest"},
        "arena": {"class": "cActorGameModePortal"},
        "crate": {"class": "cActorDestroyable", "Health": 250, "Side": 2},
        "rock": {"type": "mesh", "RenderModelFilename": "rock.r3d"},
        "ghost": {"class": "cNoSuchActor"}
    }
})";

/// The level a test builds in code, in place of a map's file.
std::function<void(cLevel&)> gBuildLevel;

/// The free-roam world on a level built by the test, its view set by the test.
class tLevelWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    void loadMap() override
    {
        mPlayedFromEditor = sPlayedFromEditor;
        worldtest::addTerrain(*mLevel, 9, 9, 4.0f, [](int, int) { return 0.0f; });
        if (gBuildLevel)
            gBuildLevel(*mLevel);
    }

    /// A view from `eye` bounded by the planes |x| <= 10 and |y| <= 10, the vehicle at `vehicle`.
    void setView(const vec3& eye, const vec3& vehicle)
    {
        const vec3 normals[4] = {vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0)};
        for (int i = 0; i < 4; ++i)
        {
            mViewPlanes[i].mNormal = normals[i];
            mViewPlanes[i].mD = -10.0f;
        }
        mEyePosition = eye;
        mViewTestPosition = vehicle;
    }

    int flags() const { return mExploreFlagCount; }
    int chests() const { return mLootChestCount; }
    int portals() const { return mGameModePortalCount; }

    static inline bool sPlayedFromEditor = false;
};

unsigned templateId(const char* name)
{
    cNodeTemplate* nodeTemplate = cNodeTemplate::get(name);
    EXPECT_NE(nodeTemplate, nullptr) << name;
    return nodeTemplate ? nodeTemplate->getId() : 0;
}

cNode_Actor* addNode(cLevel& level, const char* templateName, unsigned uid, const vec3& position,
                     std::vector<std::pair<const char*, const char*>> properties = {})
{
    auto* node = static_cast<cNode_Actor*>(level.addNode(templateId(templateName), uid));
    node->setPosition(position, false);
    for (const auto& [name, value] : properties)
        node->setProperty(name, value);
    return node;
}

void link(cLevel& level, cNode_Actor* source, cNode_Actor* target, unsigned uid)
{
    level.addNode(new cNode_ScriptLink(&level, source, target, uid));
    const int index = level.getNodeCount() - 1;
    source->addLink(index);
    target->addLink(index);
}

std::vector<int> virtualUids(const cGameWorldApocalypse& world)
{
    std::vector<int> uids;
    for (const sVirtualActor& entry : world.getVirtualActors())
        if (entry.mActive && entry.mActor)
            uids.push_back(entry.mActor->getUID());
    return uids;
}

class GameplayLevel : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("gameplaylevel");
        rig->writeData("levels/nodes.json", kTemplates);
        rig->project.reset();
        rig->project = std::make_unique<cResourceProject>("levels/");
        tLevelWorld::sPlayedFromEditor = false;
    }

    void TearDown() override
    {
        gBuildLevel = nullptr;
        rig.reset();
    }

    tLevelWorld& make(std::function<void(cLevel&)> build)
    {
        gBuildLevel = std::move(build);
        return rig->makeWorldOf<tLevelWorld>();
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
};

TEST_F(GameplayLevel, PortalGroupsAndSpawnChancesChooseTheNodesOfACall)
{
    tLevelWorld& world = make(
        [](cLevel& level)
        {
            addNode(level, "thing", 1, vec3(100, 0, 0));
            addNode(level, "thing", 2, vec3(110, 0, 0), {{"PortalID", "3"}});
            addNode(level, "thing", 3, vec3(120, 0, 0), {{"PortalID", "-1"}});
            addNode(level, "thing", 4, vec3(130, 0, 0), {{"SpawnChance", "0"}});
            addNode(level, "flag", 5, vec3(140, 0, 0), {{"SpawnChance", "0"}});
            addNode(level, "chest", 6, vec3(150, 0, 0), {{"SpawnChance", "0"}});
            addNode(level, "arena", 7, vec3(160, 0, 0), {{"SpawnChance", "0"}});
            addNode(level, "flag", 8, vec3(170, 0, 0), {{"PortalID", "3"}, {"SpawnChance", "0"}});
        });
    // Nodes without links are kept virtual until they come into view.
    EXPECT_EQ(virtualUids(world), (std::vector<int>{1, 3}));
    EXPECT_EQ(world.flags(), 1) << "counted although it never spawns; not the challenge's flag";
    EXPECT_EQ(world.chests(), 1);
    EXPECT_EQ(world.portals(), 1);

    // The challenge of portal 3: its own node joins, the level's nodes are not made again, and
    // nothing is counted a second time.
    world.createLevelNodes(3);
    EXPECT_EQ(virtualUids(world), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(world.flags(), 1);
    EXPECT_EQ(world.chests(), 1);
    EXPECT_EQ(world.portals(), 1);
}

TEST_F(GameplayLevel, NodesTiedToAChallengePortalWaitForIt)
{
    tLevelWorld& world = make(
        [](cLevel& level)
        {
            cNode_Actor* arena = addNode(level, "GameModePortal", 10, vec3(0, 0, 0));
            cNode_Actor* guard = addNode(level, "thing", 11, vec3(5, 0, 0));
            cNode_Actor* follower = addNode(level, "thing", 12, vec3(6, 0, 0));
            cNode_Actor* caller = addNode(level, "thing", 13, vec3(7, 0, 0));
            cNode_Actor* plain = addNode(level, "thing", 14, vec3(8, 0, 0));
            cNode_Actor* listener = addNode(level, "thing", 15, vec3(9, 0, 0));
            link(level, guard, arena, 100);     // guard -> the portal: held back
            link(level, guard, follower, 101);  // reached from the guard: held back
            link(level, caller, follower, 102); // only calls into the follower: made
            link(level, plain, listener, 103);  // nothing to do with the portal: both made
        });
    for (int uid : {11, 12})
        EXPECT_EQ(world.getActorByUID(uid), nullptr) << uid;
    for (int uid : {13, 14, 15})
        EXPECT_NE(world.getActorByUID(uid), nullptr) << uid;
    // The challenge portal node itself has no links of its own to a portal: it is made too.
    EXPECT_NE(world.getActorByUID(10), nullptr);
}

TEST_F(GameplayLevel, TheStartPointIsTheOneThatLeadsToTheMapThePlayerCameFrom)
{
    struct Case
    {
        int cameFrom;
        bool fromEditor;
        float startX;
    };
    const Case cases[] = {
        {8, false, 20.0f}, // only the second leads there
        {7, false, 10.0f}, // only the first
        {9, false, 20.0f}, // neither: the last start point
        {7, true, 20.0f},  // from the editor every later start point wins
    };
    for (const Case& c : cases)
    {
        rig->userData->enterMap(c.cameFrom);
        rig->userData->enterMap(testsupport::GameplayWorldRig::kTestGroundMap);
        tLevelWorld::sPlayedFromEditor = c.fromEditor;
        tLevelWorld& world = make(
            [](cLevel& level)
            {
                cNode_Actor* first = addNode(level, "playerStartPos", 1, vec3(10, 0, 0));
                cNode_Actor* second = addNode(level, "playerStartPos", 2, vec3(20, 0, 0));
                cNode_Actor* toSeven = addNode(level, "portal", 3, vec3(0, 0, 50), {{"MapId", "7"}});
                cNode_Actor* toEight = addNode(level, "portal", 4, vec3(0, 0, 60), {{"MapId", "8"}});
                link(level, first, toSeven, 100);
                link(level, second, toEight, 101);
            });
        EXPECT_FLOAT_EQ(world.getStartPosition().x, c.startX) << "came from " << c.cameFrom;
        rig->deleteWorld();
    }
}

TEST_F(GameplayLevel, AnActorMadeFromATemplateIdTakesTheTemplatesValues)
{
    tLevelWorld& world = make(nullptr);
    Tovk::cActor* actor = world.createActorByTemplateID(templateId("crate"), vec3(1, 2, 3), Tovk::quat());
    auto* crate = dynamic_cast<cActorDestroyable*>(actor);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->getHealth(), 250);
    EXPECT_EQ(crate->getSide(), 2);
    EXPECT_FLOAT_EQ(crate->getPosition().y, 2.0f);
    EXPECT_EQ(crate->getWorldState(), Tovk::eActorWorldState::InWorld);
    EXPECT_EQ(world.createActorByTemplateID(templateId("rock"), vec3(), Tovk::quat()), nullptr) << "a mesh";
    EXPECT_EQ(world.createActorByTemplateID(templateId("ghost"), vec3(), Tovk::quat()), nullptr)
        << "no class";
    EXPECT_EQ(world.createActorByTemplateID(987654, vec3(), Tovk::quat()), nullptr) << "no template";
}

TEST_F(GameplayLevel, TheViewTestCountsTheVehiclesSurroundingsThePlanesAndTheSizeOnScreen)
{
    tLevelWorld& world = make(nullptr);
    world.setView(vec3(0, 0, 0), vec3(100, 0, 0));
    struct Case
    {
        const char* what;
        vec3 position;
        float radius;
        float extra;
        bool inView;
    };
    const Case cases[] = {
        {"ahead, large enough", vec3(0, 0, -50), 1, 1, true},           // (2^2) / 50^2 = 0.0016
        {"ahead, too small", vec3(0, 0, -100), 1, 1, false},            // 4 / 10000 = 0.0004
        {"three outside a side", vec3(13, 0, -50), 1, 1, false},        // 13 - 10 = 3 > 2
        {"its sphere reaches inside", vec3(11.5f, 0, -50), 1, 1, true}, // 1.5 < 2
        {"the wider margin reaches", vec3(12.5f, 0, -50), 1, 2, true},  // 2.5 < 3
        {"near the vehicle, behind", vec3(120, 0, 0), 3, 1, true},      // 20 < 3 + 1 + 25
        {"just too far from it", vec3(129.5f, 0, 0), 3, 1, false},      // 29.5 > 29, far outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.isInCameraFrustum(c.position, c.radius, c.extra), c.inView) << c.what;
    EXPECT_FALSE(world.isInsideView(vec3(12.5f, 0, -50), 1));
    EXPECT_FALSE(world.isOutsideView(vec3(12.5f, 0, -50), 1));
}

TEST_F(GameplayLevel, VirtualActorsComeBackWhenTheirSphereIsInView)
{
    tLevelWorld& world = make(nullptr);
    world.setView(vec3(0, 0, 0), vec3(1000, 0, 0));

    auto* far = new cActorVirtualObject();
    far->setUID(50);
    far->setPosition(vec3(0, 0, -5000)); // far ahead: too small to matter
    auto* near = new cActorVirtualObject();
    near->setUID(51);
    near->setPosition(vec3(0, 0, -30)); // 1 / 30^2 > 0.00075 with the margin alone
    world.addActorAsVirtual(far, 1.0f);
    world.addActorAsVirtual(near, 1.0f);
    EXPECT_EQ(far->getWorldState(), Tovk::eActorWorldState::NotInWorld);
    EXPECT_EQ(world.getActorByUID(51), near) << "found among the virtual actors";

    world.updateVirtualActors(0.0f);
    EXPECT_EQ(near->getWorldState(), Tovk::eActorWorldState::InWorld);
    EXPECT_EQ(virtualUids(world), (std::vector<int>{50}));

    // Out of the world again: the freed slot is reused, and an actor released but not yet purged is
    // taken back, not added a second time.
    const size_t slots = world.getVirtualActors().size();
    world.virtualizeActor(near);
    EXPECT_EQ(world.getVirtualActors().size(), slots);
    EXPECT_EQ(near->getWorldState(), Tovk::eActorWorldState::Released);
    world.updateVirtualActors(0.0f);
    EXPECT_EQ(near->getWorldState(), Tovk::eActorWorldState::InWorld);
    size_t copies = 0;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : world.getActors())
        copies += actor.get() == near ? 1 : 0;
    EXPECT_EQ(copies, 1u);

    // With virtualisation off, or for an actor already released, nothing is kept.
    world.setVirtualizationOn(false);
    world.virtualizeActor(near);
    EXPECT_EQ(near->getWorldState(), Tovk::eActorWorldState::InWorld);
    world.setVirtualizationOn(true);
    world.releaseActor(near);
    world.virtualizeActor(near);
    EXPECT_EQ(virtualUids(world), (std::vector<int>{50}));

    world.releaseVirtualActor(far);
    EXPECT_TRUE(virtualUids(world).empty());
}

TEST_F(GameplayLevel, NonVirtualAreasBringActorsBackAndLastWhileTheirOwnerLives)
{
    tLevelWorld& world = make(nullptr);
    world.setView(vec3(0, 0, 0), vec3(1000, 0, 0));
    auto* inside = new cActorVirtualObject();
    inside->setUID(60);
    inside->setPosition(vec3(-300, 0, 300));
    auto* outside = new cActorVirtualObject();
    outside->setUID(61);
    outside->setPosition(vec3(-300, 0, 325));
    world.addActorAsVirtual(inside, 2.0f);  // 10 from the centre: within 10 + 2
    world.addActorAsVirtual(outside, 2.0f); // 15: beyond it

    auto* owner = new cActorVirtualObject();
    rig->addActor(owner);
    world.addNonVirtualArea(owner, -300.0f, 310.0f, 10.0f);
    EXPECT_EQ(inside->getWorldState(), Tovk::eActorWorldState::InWorld);
    EXPECT_EQ(virtualUids(world), (std::vector<int>{61}));

    struct Case
    {
        vec3 position;
        float radius;
        bool inside;
    };
    const Case cases[] = {
        {vec3(-300, 50, 315), 0.0f, true}, // height does not count
        {vec3(-300, 0, 321), 1.0f, false}, // 11 = 10 + 1: on the edge is outside
        {vec3(-300, 0, 321), 1.5f, true},
        {vec3(0, 0, 0), 1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.isInNonVirtualArea(c.position, c.radius), c.inside) << c.position.z;

    // A second area of a short-lived owner; each frame forgets at most one area whose owner is gone.
    auto* shortLived = new cActorVirtualObject();
    rig->addActor(shortLived);
    world.addNonVirtualArea(shortLived, 0.0f, 0.0f, 5.0f);
    EXPECT_TRUE(world.isInNonVirtualArea(vec3(0, 0, 0), 0.0f));
    world.releaseActor(shortLived);
    world.releaseActor(owner);
    rig->engineFrame(); // the purge
    world.updateNonVirtualAreas();
    EXPECT_FALSE(world.isInNonVirtualArea(vec3(-300, 0, 310), 0.0f));
    EXPECT_TRUE(world.isInNonVirtualArea(vec3(0, 0, 0), 0.0f));
    world.updateNonVirtualAreas();
    EXPECT_FALSE(world.isInNonVirtualArea(vec3(0, 0, 0), 0.0f));
}

TEST_F(GameplayLevel, TheVirtualisationCheckTakesOnlyStillActorsFarOutOfView)
{
    tLevelWorld& world = make(nullptr);
    world.setView(vec3(0, 0, 0), vec3(1000, 0, 0));
    Tovk::PhysicsWorld* physics = world.getPhysicsWorld();
    ASSERT_NE(physics, nullptr);
    Tovk::BulletShapeSphere shape;
    float radius = 0.5f;
    btTransform place;
    place.setIdentity();
    place.setOrigin(btVector3(0, 100, 200));
    shape.init(place, &radius, 1.0f);
    std::unique_ptr<Tovk::BulletRigidBody> body(physics->createRigidBody(&shape, place, 1, -1));
    ASSERT_NE(body, nullptr);

    struct Case
    {
        const char* what;
        vec3 position;
        float speed;
        bool withBody;
        bool virtualised;
    };
    const Case cases[] = {
        {"behind, resting", vec3(0, 0, 200), 0.0f, true, true},
        {"behind, at half a unit a second", vec3(0, 0, 200), 0.5f, true, true},
        {"behind, faster", vec3(0, 0, 200), 0.6f, true, false},
        {"behind, without a body", vec3(0, 0, 200), 0.0f, false, true},
        {"ahead in view", vec3(0, 0, -40), 0.0f, true, false},
    };
    for (const Case& c : cases)
    {
        auto* actor = new cActorVirtualObject();
        rig->addActor(actor);
        body->setLinearVelocity(btVector3(c.speed, 0, 0));
        cComponentVirtualization component;
        component.setRadius(1.0f);
        component.checkVirtuality(actor, &world, c.position, c.withBody ? body.get() : nullptr);
        EXPECT_EQ(actor->getWorldState() == Tovk::eActorWorldState::Released, c.virtualised) << c.what;
        world.releaseVirtualActor(actor);
        world.releaseActor(actor);
    }

    // Inside a non-virtual area nothing goes.
    auto* owner = new cActorVirtualObject();
    rig->addActor(owner);
    world.addNonVirtualArea(owner, 0.0f, 200.0f, 5.0f);
    auto* kept = new cActorVirtualObject();
    rig->addActor(kept);
    cComponentVirtualization component;
    component.checkVirtuality(kept, &world, vec3(0, 0, 200), nullptr);
    EXPECT_EQ(kept->getWorldState(), Tovk::eActorWorldState::InWorld);
    // Nor in the level editor, which shows every actor where it stands; out of it the same actor goes.
    auto* shown = new cActorVirtualObject();
    rig->addActor(shown);
    world.setEditorMode(true);
    component.checkVirtuality(shown, &world, vec3(50, 0, 200), nullptr);
    EXPECT_EQ(shown->getWorldState(), Tovk::eActorWorldState::InWorld);
    world.setEditorMode(false);
    component.checkVirtuality(shown, &world, vec3(50, 0, 200), nullptr);
    EXPECT_EQ(shown->getWorldState(), Tovk::eActorWorldState::Released);
    // Outside a gameplay world nothing happens at all.
    Tovk::cGameWorld plain(false, false, false);
    component.checkVirtuality(kept, &plain, vec3(0, 0, 200), nullptr);
    EXPECT_EQ(kept->getWorldState(), Tovk::eActorWorldState::InWorld);
}

} // namespace
