// The mesh actors over the real renderer, physics world and physics-mesh cache.

#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cActorMesh.h"
#include "Core/world/cActorMesh2.h"
#include "Core/world/cDebugBoxPrimitive.h"
#include "MeshActorRig.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/scene/SceneManager.h"
#include "r3d-bgfx/scene/SceneNode.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace Tovk;
using meshtest::MeshActorRig;

constexpr float kHalfPi = 1.5707964f;
constexpr float kTolerance = 1e-4f;

/// A quarter turn about y, as the engine's quaternions hold it.
const quat kQuarterTurnY(0.0f, std::sin(kHalfPi / 2.0f), 0.0f, std::cos(kHalfPi / 2.0f));

// The collision filter as the broadphase holds it, in plain integers so that expected values can
// be written in decimal or hex.
struct sFilter
{
    int group = 0;
    int mask = 0;
};

// Reads the filter from the broadphase proxy, which a Bullet body has only while it is in a
// collision world. Calling this for a body outside one would dereference null.
sFilter filterOf(const BulletRigidBody* body)
{
    const btBroadphaseProxy* proxy = body->getBody()->getBroadphaseHandle();
    return {proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask};
}

// Gives the node's transform relative to its parent as 16 floats, column by column: 0 to 2 are the
// x axis, 12 to 14 the position. The absolute matrix is fetched only because the call hands out
// both.
const float* relativeMatrix(const cRenderNode* node)
{
    const float* relative = nullptr;
    const float* absolute = nullptr;
    node->getTransformMatrices(&relative, &absolute);
    return relative;
}

void expectVec(const vec3& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, kTolerance);
    EXPECT_NEAR(actual.y, y, kTolerance);
    EXPECT_NEAR(actual.z, z, kTolerance);
}

// Sets both file names before adding, because the node and the body are made when the actor enters
// the world. An empty physics name means no body. The world owns the actor, so the pointer is good
// until the purge.
template <class Actor> Actor* addActor(cGameWorld& world, const char* model, const char* physics)
{
    Actor* actor = new Actor();
    actor->setRenderModelFilename(model);
    actor->setPhysicsFilename(physics);
    world.addActor(actor);
    return actor;
}

using MeshActor = MeshActorRig;

TEST_F(MeshActor, ReflectedPropertiesOfBothActors)
{
    struct sExpected
    {
        const char* name;
        int type; ///< 1 text, 3 bool, 6 three floats
        unsigned flags;
        const char* filter;
    };
    struct sCase
    {
        const char* className;
        std::vector<sExpected> properties;
    };
    // Both actors have the same properties in the same order; only the flags and the file filters
    // of the two file names differ.
    const sCase cases[] = {
        {"cActorMesh",
         {{"RenderModelFilename", 1, 0, nullptr},
          {"PhysicsFilename", 1, 0, nullptr},
          {"OrientationYPR", 6, 6, nullptr},
          {"Kinematic", 3, 0, nullptr}}},
        {"cActorMesh2",
         {{"RenderModelFilename", 1, 0x40, "Model files|r3d"},
          {"PhysicsFilename", 1, 0x40, "Physics files|xml"},
          {"OrientationYPR", 6, 6, nullptr},
          {"Kinematic", 3, 0, nullptr}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.className);
        cClassInfo* info = cClassManager::getClassInfo(c.className);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getParentName(), "cActor");
        const std::vector<cProperty*>& all = info->getProperties();
        // The inherited properties come first in the list, so a class's own ones start at the
        // inherited count.
        const std::size_t own = all.size() - static_cast<std::size_t>(info->getInheritedPropertyCount());
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(own, c.properties.size());
        for (std::size_t i = 0; i < own; ++i)
        {
            const cProperty* property = all[static_cast<std::size_t>(info->getInheritedPropertyCount()) + i];
            EXPECT_EQ(property->getName(), c.properties[i].name);
            EXPECT_EQ(static_cast<int>(property->getType()), c.properties[i].type) << c.properties[i].name;
            EXPECT_EQ(property->getAttributes().flags, c.properties[i].flags) << c.properties[i].name;
            if (c.properties[i].filter)
            {
                EXPECT_STREQ(property->getAttributes().fileFilter, c.properties[i].filter);
            }
        }
        cObject* made = cClassManager::create(c.className);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getClass(), info);
        delete made;
    }
}

TEST_F(MeshActor, WorldGivesItANodeAndASleepingBody)
{
    // The crate's file marks it walkable and the prop's does not, which is what gives the two
    // bodies different collision filters below.
    cActorMesh* crate = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/crate.xml");
    cActorMesh* prop = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/prop.xml");
    ASSERT_NE(crate->getNode(), nullptr);
    EXPECT_EQ(crate->getNode()->getWorld(), world->getRenderWorld());
    EXPECT_TRUE(crate->hasRenderNode(crate->getNode()));
    EXPECT_EQ(crate->getEditorRenderNode(), crate->getNode());
    EXPECT_EQ(crate->getTriangleCount(), meshtest::kBoxTriangles);

    BulletRigidBody* body = crate->getBone();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(crate->boneSleeping());
    EXPECT_FLOAT_EQ(body->getFriction(), 0.7f);
    // Physics code that finds a body gets back to the actor through this pointer.
    EXPECT_EQ(body->getBody()->getUserPointer(), crate);
    EXPECT_EQ(filterOf(body).group, 16);
    // 0x201F has bits 0 to 4 and bit 13 set. The crate's own group 16 is bit 4 and the prop's
    // group 1 is bit 0, so crates accept each other as well as props; Bullet needs both sides to
    // accept.
    EXPECT_EQ(filterOf(body).mask, 0x201F);
    ASSERT_NE(prop->getBone(), nullptr);
    EXPECT_EQ(filterOf(prop->getBone()).group, 1);
    EXPECT_EQ(filterOf(prop->getBone()).mask, 0xFFFF); // -1 in the 16-bit mask: every group

    world->releaseActor(crate);
    world->purgeActors(); // a released actor frees its node and body
    // The one node left is the prop's.
    EXPECT_EQ(world->getRenderWorld()->getChildren().size(), 1u);
}

// Units that push props ask the world for the bodies with mass many times a frame; the list it keeps
// must follow the actor list as it changes in between.
TEST_F(MeshActor, TheActorsWithMassAreTheBodiesThatWeighInListOrderAsTheListChanges)
{
    cActorMesh* crate = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/crate.xml");
    addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/slab.xml"); // static: no mass
    addActor<cActorMesh>(*world, meshtest::kBoxModel, "");                 // no body at all
    cActorMesh* prop = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/prop.xml");
    // The slab and the actor without a body stand between these two in the actor list and are
    // passed over.
    EXPECT_EQ(world->getActorsWithMass(), (std::vector<cActorMesh*>{crate, prop}));

    // The list was asked for just above, so this fails if a list already built is handed out again
    // without noticing the new actor.
    cActorMesh* added = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/prop.xml");
    EXPECT_EQ(world->getActorsWithMass(), (std::vector<cActorMesh*>{crate, prop, added}))
        << "an actor added within the frame";

    world->releaseActor(crate);
    EXPECT_EQ(world->getActorsWithMass().size(), 3u) << "a released actor stays until the purge";
    // The purge deletes the crate. A list still holding it would now give out a dangling pointer.
    world->purgeActors();
    EXPECT_EQ(world->getActorsWithMass(), (std::vector<cActorMesh*>{prop, added}));

    world->update(1.0f / 60.0f);
    EXPECT_EQ(world->getActorsWithMass(), (std::vector<cActorMesh*>{prop, added})) << "the next frame";
    world->destroy();
    EXPECT_TRUE(world->getActorsWithMass().empty());
}

// The world asks for the memory of the actors a few places ahead of the one it updates. That must
// leave the updates as they were while an update grows the list under it, while actors ahead have no
// node or lose theirs, and when the list ends before the places ahead.
TEST_F(MeshActor, AheadOfEachUpdateTheListMayGrowAndActorsMayLackOrLoseTheirNodes)
{
    struct tCounter : cActor
    {
        void update(float) override { ++updates; }
        int updates = 0;
    };
    // Changes the actor list and an actor ahead of it from inside its own update, once, in the
    // first frame.
    struct tSpawner : tCounter
    {
        void update(float dt) override
        {
            tCounter::update(dt);
            // Without this, each frame would add another 41 actors and replace `late`, whose count
            // could then never reach the 2 expected after the second frame.
            if (updates != 1)
                return;
            // This actor stands five places further on in the list. Its node is replaced after the
            // world may already have looked ahead at it.
            rebuilt->setRenderModelFilename(meshtest::kQuadModel);
            // The list goes from 8 actors to 48 here, and to 49 with the one below, so its storage
            // can move while the world is going through it.
            for (int i = 0; i < 40; ++i)
                addActor<cActorMesh>(*getWorld(), meshtest::kBoxModel, "");
            // Added last, to show that the running loop checks the list's current length and
            // reaches actors appended during the frame.
            late = new tCounter();
            getWorld()->addActor(late);
        }
        cActorMesh* rebuilt = nullptr;
        tCounter* late = nullptr;
    };

    auto* first = new tCounter();
    world->addActor(first);
    auto* spawner = new tSpawner();
    world->addActor(spawner);
    // A model that cannot be found still gives the actor a node object, but one with handle 0, as
    // asserted below; looking ahead has to cope with that.
    cActorMesh* missing = addActor<cActorMesh>(*world, "missing.r3d", "");
    for (int i = 0; i < 3; ++i)
        addActor<cActorMesh>(*world, meshtest::kBoxModel, "");
    spawner->rebuilt = addActor<cActorMesh>(*world, meshtest::kBoxModel, "");
    // Comes after the rebuilt actor, so its count shows that nothing is skipped or updated twice
    // behind the change.
    auto* last = new tCounter();
    world->addActor(last);
    ASSERT_EQ(missing->getNode()->getHandle(), 0);

    world->update(1.0f / 60.0f);
    ASSERT_NE(spawner->late, nullptr);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(spawner->updates, 1);
    EXPECT_EQ(last->updates, 1);
    EXPECT_EQ(spawner->late->updates, 1) << "an actor added in the frame is updated in it";
    EXPECT_EQ(spawner->rebuilt->getTriangleCount(), meshtest::kQuadTriangles);

    // The spawner only counts in this frame, so the update runs over a list of steady length, now
    // holding all 49 actors.
    world->update(1.0f / 60.0f);
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(last->updates, 2);
    EXPECT_EQ(spawner->late->updates, 2);
}

TEST_F(MeshActor, PhysicsFileDecidesTheBody)
{
    struct sCase
    {
        const char* physics;
        bool body;
        const char* log; ///< null: nothing logged
    };
    // No file name is a normal case and stays silent, while a name that leads to no file is
    // logged. Neither leaves a body.
    const sCase cases[] = {
        {"", false, nullptr},
        {"physics/missing.xml", false, "File not found: physics/missing.xml"},
        {"physics/prop.xml", true, nullptr},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.physics);
        // Capturing starts before the actor is added, because the physics file is read during that
        // call.
        testing::internal::CaptureStderr();
        cActorMesh* actor = addActor<cActorMesh>(*world, meshtest::kBoxModel, c.physics);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(actor->getBone() != nullptr, c.body);
        EXPECT_NE(actor->getNode(), nullptr); // the actor works without a body
        if (c.log)
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("File not found"), std::string::npos) << log;
        if (!c.body)
        {
            // Without a body the actor counts as asleep, so callers may ask without checking for
            // one first.
            EXPECT_TRUE(actor->boneSleeping());
        }
    }
}

TEST_F(MeshActor, NodeFollowsTheBodyWithTheActorsScale)
{
    // Built by hand and not with addActor, because scale, position and orientation must be set
    // before the world makes the body from them.
    cActorMesh* actor = new cActorMesh();
    actor->setRenderModelFilename(meshtest::kBoxModel);
    actor->setPhysicsFilename("physics/prop.xml");
    actor->setScale(2.0f);
    actor->setPosition(vec3(1.0f, 2.0f, 3.0f));
    actor->setOrientation(kQuarterTurnY);
    world->addActor(actor);
    // No time passes, yet the node is placed from the body: that step does not depend on the time
    // given.
    actor->update(0.0f);
    // A quarter turn about y sends x to -z and z to x; each column doubled, the position kept.
    const float expected[16] = {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 2, 3, 1};
    const float* matrix = relativeMatrix(actor->getNode());
    ASSERT_NE(matrix, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], expected[i], kTolerance) << i;

    // The shape was made at scale 2 and stays so when the actor grows again.
    const btVector3 before = actor->getBone()->getBody()->getCollisionShape()->getLocalScaling();
    const vec3 sizeBefore = actor->getWorldBoundingBoxSize();
    // Scaling from 2 to 3 makes the rendered box 3 / 2 = 1.5 times as large, while the collision
    // shape keeps the size it was made with. From here on the two no longer match.
    actor->setScale(3.0f);
    const btVector3 after = actor->getBone()->getBody()->getCollisionShape()->getLocalScaling();
    EXPECT_EQ(before, after);
    expectVec(actor->getWorldBoundingBoxSize(), sizeBefore.x * 1.5f, sizeBefore.y * 1.5f,
              sizeBefore.z * 1.5f);
}

TEST_F(MeshActor, ABodyAtRestLeavesItsNodeUntouchedAndAMovedOneMovesIt)
{
    cActorMesh* actor = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/slab.xml");
    actor->setPosition(vec3(1.0f, 2.0f, 3.0f));
    // The renderer's own node is needed here because its dirty flag tells whether a transform was
    // set since the last scene update.
    r3dBgfx::SceneNode* node = r3dBgfx::Modules::sceneMan().resolveNodeHandle(actor->getNode()->getHandle());
    ASSERT_NE(node, nullptr);
    actor->update(0.016f);
    // Clears the flag raised by placing the actor, so that a flag seen later can only come from a
    // later update.
    r3dBgfx::Modules::sceneMan().updateNodes();
    ASSERT_FALSE(node->isDirty());

    // The sleeping slab gives the same matrix frame after frame: nothing for the scene to update.
    for (int frame = 0; frame < 3; ++frame)
    {
        actor->update(0.016f);
        EXPECT_FALSE(node->isDirty()) << frame;
    }

    // Moved by physics alone, the body takes the node along at the next update.
    btTransform moved = actor->getBone()->getMatrix();
    moved.setOrigin(btVector3(5.0f, 2.0f, 3.0f));
    // Sets the body's matrix directly, past the actor, as a physics step would; the node knows
    // nothing of it until the actor's update.
    actor->getBone()->setMatrix(moved);
    actor->update(0.016f);
    EXPECT_TRUE(node->isDirty());
    EXPECT_NEAR(relativeMatrix(actor->getNode())[12], 5.0f, kTolerance);

    // Turned on the node alone, it is put back where the body is.
    actor->setOrientationYPR(ypr(0.0f, kHalfPi, 0.0f));
    // Clears the flag raised by the turn itself. The flag checked below then belongs to the
    // correction made in update.
    r3dBgfx::Modules::sceneMan().updateNodes();
    actor->update(0.016f);
    EXPECT_TRUE(node->isDirty());
    // Element 0 is the x part of the x axis: 1 when unturned, about 0 if the quarter turn had
    // stayed. An update that compared only the body's old and new matrices would miss this, as the
    // body never moved.
    EXPECT_NEAR(relativeMatrix(actor->getNode())[0], 1.0f, kTolerance);
}

TEST_F(MeshActor, BodyFallenBelowTheWorldSleeps)
{
    // The world box reaches down to -5000; 150 m further the body is taken as lost.
    struct sCase
    {
        float y;
        bool sleeps;
    };
    // The limit lies at -5000 - 150 = -5150, so the two heights are 1 m to either side of it.
    for (const sCase c : {sCase{-5149.0f, false}, sCase{-5151.0f, true}})
    {
        SCOPED_TRACE(c.y);
        cActorMesh* actor = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/prop.xml");
        actor->setPosition(vec3(0.0f, c.y, 0.0f));
        // Bodies start asleep, so without waking it first the sleeping case would pass whatever
        // update did.
        actor->wakeUpBone();
        EXPECT_FALSE(actor->boneSleeping());
        actor->update(0.016f);
        EXPECT_EQ(actor->boneSleeping(), c.sleeps);
    }
}

TEST_F(MeshActor, OrientationAnglesAreRadiansAndTurnTheNode)
{
    cActorMesh* actor = addActor<cActorMesh>(*world, meshtest::kBoxModel, "");
    actor->setOrientationYPR(ypr(0.0f, kHalfPi, 0.0f));
    const quat q = actor->getOrientation();
    // A quaternion and its negative are the same turn, so the signs are dropped. A quarter turn
    // has sin(45°) = cos(45°), about 0.7071, in both y and w.
    EXPECT_NEAR(std::fabs(q.y), kQuarterTurnY.y, kTolerance);
    EXPECT_NEAR(std::fabs(q.w), kQuarterTurnY.w, kTolerance);
    EXPECT_NEAR(actor->getOrientationYPR().y, kHalfPi, kTolerance);
    // The turned box is 4 m across x and 2 m along z; its own box is not turned.
    expectVec(actor->getWorldBoundingBoxSize(), meshtest::kBoxLength, meshtest::kBoxHeight,
              meshtest::kBoxWidth);
    expectVec(actor->getLocalBoundingBoxSize(), meshtest::kBoxWidth, meshtest::kBoxHeight,
              meshtest::kBoxLength);
    expectVec(actor->getLocalBoundingBoxCenter(), 0.0f, 0.0f, 0.0f);

    // Never added to a world, so it has no node. The getters must give neutral answers: zero
    // angles, an empty box and no triangles.
    cActorMesh outside;
    EXPECT_EQ(outside.getOrientationYPR(), ypr());
    outside.setOrientationYPR(ypr(1.0f, 2.0f, 3.0f)); // without a node nothing happens
    // A w of 1 is the identity, so the angles just given were not stored for later either.
    EXPECT_EQ(outside.getOrientation().w, 1.0f);
    expectVec(outside.getWorldBoundingBoxSize(), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(outside.getTriangleCount(), 0);
}

TEST_F(MeshActor, NewModelInAWorldRebuildsTheNode)
{
    cActorMesh* actor = addActor<cActorMesh>(*world, meshtest::kBoxModel, "");
    actor->setPosition(vec3(5.0f, 0.0f, 0.0f));
    // Only the number is kept, since the node object is replaced by the next call; the lookup by
    // it must then find nothing.
    const int oldHandle = actor->getNode()->getHandle();
    actor->setRenderModelFilename(meshtest::kQuadModel);
    EXPECT_EQ(actor->getTriangleCount(), meshtest::kQuadTriangles);
    EXPECT_EQ(cRenderNode::getNode(oldHandle), nullptr);
    // Exactly one child shows that the new node took the old one's place and was not added beside
    // it.
    EXPECT_EQ(world->getRenderWorld()->getChildren().size(), 1u);
    EXPECT_NEAR(relativeMatrix(actor->getNode())[12], 5.0f, kTolerance); // placed where the actor is

    cActorMesh outside;
    outside.setRenderModelFilename(meshtest::kBoxModel); // outside a world only the name is kept
    EXPECT_EQ(outside.getNode(), nullptr);
    EXPECT_EQ(outside.getRenderModelFilename(), meshtest::kBoxModel);
}

TEST_F(MeshActor, HiddenNodeShowsAgainOnReset)
{
    cActorMesh* actor = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/prop.xml");
    const int node = actor->getNode()->getHandle();
    actor->setVisible(false);
    // Bit 0 of the node's flags is clear while the node is hidden and set once it is shown.
    EXPECT_EQ(r3dGetNodeFlags(node) & 1, 0);
    // Woken so that the sleep seen after reset is the work of reset and not the state the body
    // started in.
    actor->wakeUpBone();
    actor->reset();
    EXPECT_EQ(r3dGetNodeFlags(node) & 1, 1);
    EXPECT_TRUE(actor->boneSleeping());
}

// Shared by both mesh actors. The flag is read when the body is made, so it has to be set before
// the actor is added; changing it later leaves the existing body as it is. A failed ASSERT here
// ends only this function, not the calling test.
template <class Actor> void expectKinematicAtCreate(cGameWorld& world)
{
    Actor* actor = new Actor();
    actor->setRenderModelFilename(meshtest::kBoxModel);
    actor->setPhysicsFilename("physics/prop.xml");
    actor->setKinematic(true);
    world.addActor(actor);
    ASSERT_NE(actor->getBone(), nullptr);
    EXPECT_TRUE(actor->getBone()->getBody()->isKinematicObject());
    EXPECT_TRUE(actor->boneSleeping());
    actor->setKinematic(false); // only the next create makes a body from it
    EXPECT_TRUE(actor->getBone()->getBody()->isKinematicObject());

    // An actor whose flag was never touched gets a dynamic body from the same physics file, so the
    // kinematic state comes from the flag and not from the file.
    Actor* dynamic = addActor<Actor>(world, meshtest::kBoxModel, "physics/prop.xml");
    ASSERT_NE(dynamic->getBone(), nullptr);
    EXPECT_FALSE(dynamic->getBone()->getBody()->isKinematicObject());
}

TEST_F(MeshActor, KinematicFlagMakesAKinematicBody)
{
    {
        // Names the actor class in any failure, as the line numbers in the template are the same
        // for both.
        SCOPED_TRACE("cActorMesh");
        expectKinematicAtCreate<cActorMesh>(*world);
    }
    {
        SCOPED_TRACE("cActorMesh2");
        expectKinematicAtCreate<cActorMesh2>(*world);
    }
}

TEST_F(MeshActor, DebugBoxesCoverTheBoxShapesOfACompound)
{
    cActorMesh* actor = addActor<cActorMesh>(*world, meshtest::kBoxModel, "physics/pair.xml");
    BulletRigidBody* body = actor->getBone();
    ASSERT_NE(body, nullptr);
    const btCollisionShape* shape = body->getBody()->getCollisionShape();
    // Guards the cast below, which is valid only for a compound.
    ASSERT_EQ(shape->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);

    actor->updateDebugBoxes(nullptr); // nothing for no body
    EXPECT_TRUE(actor->getDebugBoxes().empty());
    actor->updateDebugBoxes(body);
    // Of the three children the two boxes get a wire box each, in child order, the sphere none.
    std::vector<int> boxes;
    // The expected boxes are picked out of the shape itself, so the test does not rely on the
    // compound keeping the order of the XML file.
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE)
            boxes.push_back(i);
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(actor->getDebugBoxes().size(), 2u);
    const btTransform place = body->getMatrix();
    for (std::size_t n = 0; n < boxes.size(); ++n)
    {
        SCOPED_TRACE(n);
        const btBoxShape* box = static_cast<const btBoxShape*>(compound->getChildShape(boxes[n]));
        // Bullet gives half the size, margin included; doubled, it is the full edge length that
        // the debug box must show.
        const btVector3 size = box->getHalfExtentsWithMargin() * 2.0f;
        const cDebugBoxPrimitive* debug = actor->getDebugBoxes()[n];
        expectVec(debug->getSize(), size.x(), size.y(), size.z());
        // The child's transform is relative to the body, so the body's comes first in the product:
        // the child's offset is then turned and moved along with the body.
        const btTransform expected = place * compound->getChildTransform(boxes[n]);
        float m[16];
        expected.getOpenGLMatrix(m);
        const float* matrix = relativeMatrix(debug->getNode());
        // The debug node holds its size as scale: axis columns 0 to 2 are the unit axes times the
        // edge length, while column 3, the position, is not scaled. A box 2 m wide has a first
        // column of length 2. The bottom row is not compared.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR(matrix[column * 4 + row],
                            m[column * 4 + row] * (column < 3 ? size[column] : 1.0f), kTolerance);
    }
    // Alpha starts at 1 and the colours at 0, unlike the values expected, so a call that wrote
    // nothing would fail the checks.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    EXPECT_TRUE(
        actor->getDebugBoxes()[0]->getNode()->getMaterial().getUniform("diffuseColor", &r, &g, &b, &a));
    EXPECT_NEAR(r, 67.0f / 255.0f, kTolerance);
    EXPECT_NEAR(g, 50.0f / 255.0f, kTolerance);
    EXPECT_NEAR(b, 1.0f, kTolerance);
    EXPECT_EQ(a, 0.0f);
    // A second call for the same body must reuse the two boxes; appending again would give four.
    actor->updateDebugBoxes(body); // made once, then only moved
    EXPECT_EQ(actor->getDebugBoxes().size(), 2u);
}

using RawNodeMeshActor = MeshActorRig;

TEST_F(RawNodeMeshActor, HangsUnderTheSceneRootOutsideTheRenderWorld)
{
    cActorMesh2* actor = addActor<cActorMesh2>(*world, meshtest::kBoxModel, "physics/crate.xml");
    // This actor holds a renderer handle directly and not a cRenderNode. The number is copied
    // because the actor is deleted before the last check.
    const int node = actor->getNode().getHandle();
    ASSERT_NE(node, 0);
    EXPECT_TRUE(actor->hasR3dNode(node));
    // The other mesh actor would show up here as a child; this one's node never enters the render
    // world's list.
    EXPECT_TRUE(world->getRenderWorld()->getChildren().empty());
    EXPECT_EQ(actor->getTriangleCount(), meshtest::kBoxTriangles);
    BulletRigidBody* body = actor->getBone();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getFriction(), 0.7f);
    EXPECT_FLOAT_EQ(body->getRestitution(), 0.25f);
    EXPECT_FLOAT_EQ(body->getBody()->getRollingFriction(), 0.05f);
    EXPECT_EQ(filterOf(body).group, 16);
    EXPECT_TRUE(actor->boneSleeping());

    world->releaseActor(actor);
    world->purgeActors();
    // Type 0 is what the renderer gives for a handle without a node.
    EXPECT_EQ(r3dGetNodeType(node), 0); // the node went with the actor
}

TEST_F(RawNodeMeshActor, NodeFollowsTheBodyWithTheActorsScale)
{
    // Set up by hand for the same reason as with the other actor: scale and placement must be
    // known when the body is made.
    cActorMesh2* actor = new cActorMesh2();
    actor->setRenderModelFilename(meshtest::kBoxModel);
    actor->setPhysicsFilename("physics/prop.xml");
    actor->setScale(2.0f);
    actor->setPosition(vec3(1.0f, 2.0f, 3.0f));
    actor->setOrientation(kQuarterTurnY);
    world->addActor(actor);
    // The node starts where the actor stands, not where a body would put it: move it away first.
    r3dSetNodeTransform(actor->getNode(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    // The line above put the node at the origin, unturned and at scale 1, so the matrix expected
    // below can only come from this update.
    actor->update(0.0f);
    // A quarter turn about y sends x to -z and z to x; each column doubled, the position kept.
    const float expected[16] = {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 2, 3, 1};
    const float* matrix = nullptr;
    // Only the relative matrix is asked for; null stands for the absolute one. The node sits
    // directly under the scene root.
    ASSERT_TRUE(r3dGetNodeTransMats(actor->getNode(), &matrix, nullptr));
    ASSERT_NE(matrix, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], expected[i], kTolerance) << i;
}

TEST_F(RawNodeMeshActor, NewModelInAWorldReplacesTheNode)
{
    cActorMesh2* actor = addActor<cActorMesh2>(*world, meshtest::kBoxModel, "");
    actor->setPosition(vec3(5.0f, 0.0f, 0.0f));
    // Handles are compared here, since this actor has no node object. The renderer may give a
    // freed slot out again, so the old number alone does not tell whether the old node is gone.
    const int oldNode = actor->getNode().getHandle();
    actor->setRenderModelFilename(meshtest::kQuadModel);
    const int newNode = actor->getNode().getHandle();
    ASSERT_NE(newNode, 0);
    EXPECT_EQ(actor->getTriangleCount(), meshtest::kQuadTriangles);
    // The old node is gone; its slot may already hold the new model or its mesh.
    EXPECT_TRUE(r3dGetNodeType(oldNode) == 0 || oldNode == newNode || r3dGetNodeParent(oldNode) == newNode)
        << r3dGetNodeType(oldNode);
    EXPECT_TRUE(world->getRenderWorld()->getChildren().empty());
    float x = 0.0f;
    // Only the x position is wanted; the other eight outputs are passed as null.
    r3dGetNodeTransform(newNode, &x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(x, 5.0f, kTolerance); // placed where the actor is

    cActorMesh2 outside;
    outside.setRenderModelFilename(meshtest::kBoxModel); // outside a world only the name is kept
    // Handle 0 means no node, this class's counterpart of the other actor's null pointer.
    EXPECT_EQ(outside.getNode().getHandle(), 0);
    EXPECT_EQ(outside.getRenderModelFilename(), meshtest::kBoxModel);
}

TEST_F(RawNodeMeshActor, OrientationAnglesAreDegrees)
{
    cActorMesh2* actor = addActor<cActorMesh2>(*world, meshtest::kBoxModel, "");
    // The same quarter turn that cActorMesh takes as 1.5708 radians. The units differ between the
    // two classes, so angles cannot be passed from one to the other unchanged: 1.5708 given here
    // would turn the box by under two degrees.
    actor->setOrientationYPR(ypr(0.0f, 90.0f, 0.0f));
    expectVec(actor->getWorldBoundingBoxSize(), meshtest::kBoxLength, meshtest::kBoxHeight,
              meshtest::kBoxWidth);
    expectVec(actor->getLocalBoundingBoxSize(), meshtest::kBoxWidth, meshtest::kBoxHeight,
              meshtest::kBoxLength);
    EXPECT_NEAR(actor->getOrientationYPR().y, 90.0f, 1e-3f);
    const quat q = actor->getOrientation();
    EXPECT_NEAR(std::fabs(q.y), kQuarterTurnY.y, kTolerance);
    EXPECT_NEAR(std::fabs(q.w), kQuarterTurnY.w, kTolerance);
}

TEST_F(RawNodeMeshActor, MobilityFollowsTheBody)
{
    struct sCase
    {
        const char* physics;
        int mobility;
    };
    // The slab's mass is 0, which makes its body static; the prop's mass of 2 makes it dynamic;
    // without a file there is no body at all.
    const sCase cases[] = {{"", cActorMesh2::kNoBody},
                           {"physics/slab.xml", cActorMesh2::kStaticBody},
                           {"physics/prop.xml", cActorMesh2::kDynamicBody}};
    for (const sCase& c : cases)
        EXPECT_EQ(addActor<cActorMesh2>(*world, meshtest::kBoxModel, c.physics)->getMobility(), c.mobility)
            << c.physics;
}

TEST_F(RawNodeMeshActor, ForcedPhysicsGetsAFreshShape)
{
    cActorMesh2* actor = addActor<cActorMesh2>(*world, meshtest::kBoxModel, "physics/prop.xml");
    cActorMesh2* other = addActor<cActorMesh2>(*world, meshtest::kBoxModel, "physics/prop.xml");
    ASSERT_NE(actor->getBone(), nullptr);
    EXPECT_EQ(actor->getBone()->getShape(), other->getBone()->getShape()); // shared from the cache
    // Makes the body again with a shape of its own. The body is asked for anew afterwards, as a
    // pointer taken before this call may no longer be the actor's body.
    actor->createPhysics(true);
    ASSERT_NE(actor->getBone(), nullptr);
    // Two actors made from the same file no longer share a shape, so a change to this one's shape
    // does not reach the other.
    EXPECT_NE(actor->getBone()->getShape(), other->getBone()->getShape());
    EXPECT_FALSE(cPhysicsMeshManager::mSingleton->getUniqueShape()); // the flag does not stay set
}

TEST_F(RawNodeMeshActor, MissingPhysicsIsReported)
{
    testing::internal::CaptureStderr();
    cActorMesh2* actor = addActor<cActorMesh2>(*world, meshtest::kBoxModel, "physics/missing.xml");
    const std::string log = testing::internal::GetCapturedStderr();
    // The wording differs from cActorMesh, which logs "File not found:" for the same case.
    EXPECT_NE(log.find("File not found or invalid: physics/missing.xml"), std::string::npos) << log;
    EXPECT_EQ(actor->getBone(), nullptr);
    EXPECT_EQ(actor->getMobility(), cActorMesh2::kNoBody);
}

TEST_F(RawNodeMeshActor, BodyFallenBelowTheWorldSleeps)
{
    // One metre above and one below the limit of -5150, as for the other mesh actor; the expected
    // result is worked out from the height in the check itself.
    for (const float y : {-5149.0f, -5151.0f})
    {
        cActorMesh2* actor = addActor<cActorMesh2>(*world, meshtest::kBoxModel, "physics/prop.xml");
        actor->setPosition(vec3(0.0f, y, 0.0f));
        // The body is made asleep, so it must be awake for the update to have something to put to
        // sleep.
        actor->wakeUpBone();
        actor->update(0.016f);
        EXPECT_EQ(actor->boneSleeping(), y < -5150.0f) << y;
    }
}

} // namespace
