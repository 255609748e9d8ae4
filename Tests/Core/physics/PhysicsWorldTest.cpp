// The physics world over the real physics library: building, stepping, filtering and ray tests.

#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/BulletMath.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeHeightField.h"

#include <BulletSoftBody/btSoftBody.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Tovk;

/// A world as the game world makes it, with boxes to put in it.
class World : public ::testing::Test
{
protected:
    // The 10 comes back as the solver's iteration count in the first test, and the last flag picks
    // the soft body world, which stays off for this fixture.
    void SetUp() override { mWorld.init(vec3(0.0f, -9.81f, 0.0f), 10, false, false); }
    void TearDown() override
    {
        // Bodies go while the world still stands, because deleting a wrapper also takes its body
        // out of the world. The shapes can wait: they are released with the fixture, after this
        // method has run.
        mBodies.clear();
        mWorld.destroy();
    }

    // The size is a full edge length, so a box of size 1 reaches 0.5 to each side of its origin.
    // The mass travels inside the shape, since createRigidBody takes none, and a mass of 0 gives a
    // static body. The returned pointer is borrowed: mBodies owns the wrapper, and the pointer
    // dies when that entry is popped or at TearDown.
    BulletRigidBody* addBox(const btVector3& at, float mass, short group, short mask, float size = 1.0f)
    {
        auto shape = std::make_unique<BulletShapeBox>();
        float extents[3] = {size, size, size};
        shape->init(btTransform::getIdentity(), extents, mass);
        btTransform transform = btTransform::getIdentity();
        transform.setOrigin(at);
        // The shape is stored before the body is made, so it outlives the body that points at it.
        // A later push_back may move the unique_ptr, but the shape itself stays at the same
        // address, which keeps that pointer valid.
        mShapes.push_back(std::move(shape));
        mBodies.emplace_back(mWorld.createRigidBody(mShapes.back().get(), transform, group, mask));
        return mBodies.back().get();
    }

    // Members die in reverse order of declaration, so the world must stay first here to be the
    // last to go.
    PhysicsWorld mWorld;
    std::vector<std::unique_ptr<BulletShape>> mShapes;
    std::vector<std::unique_ptr<BulletRigidBody>> mBodies; // destroyed before the shapes and the world
};

// The solver values are read back from the live library world rather than from the wrapper, so a
// setting that init forgot to pass on would show up here.
TEST_F(World, InitUsesTheEngineSolverSettings)
{
    const btContactSolverInfo& info = mWorld.mDynamicsWorld->getSolverInfo();
    EXPECT_EQ(info.m_solverMode, 260);
    EXPECT_EQ(info.m_numIterations, 10);
    EXPECT_FLOAT_EQ(info.m_erp, 0.2f);
    EXPECT_FLOAT_EQ(info.m_warmstartingFactor, 0.05f);
    EXPECT_FALSE(mWorld.mDynamicsWorld->getDispatchInfo().m_useContinuous);
    EXPECT_FLOAT_EQ(mWorld.getGravity().y(), -9.81f);
    // Without the soft flag there is no soft world to hand out, yet the soft body info is created
    // all the same. Code that wants to know whether ropes are possible must ask for the world and
    // not look at the info.
    EXPECT_EQ(mWorld.getBulletSoftBodyWorld(), nullptr);
    EXPECT_NE(mWorld.mSoftBodyWorldInfo, nullptr);
    // The fixture starts with continuous collision off, and the setter has to reach the dispatch
    // info of a world that already exists.
    mWorld.setCCD(true);
    EXPECT_TRUE(mWorld.mDynamicsWorld->getDispatchInfo().m_useContinuous);
}

// Each of these calls has to cope with a null mDynamicsWorld. There is nothing to read back after
// the setters, so the test is that they return and that the world pointer stays null.
TEST(WorldWithoutInit, GettersGiveZerosAndSettersDoNothing)
{
    PhysicsWorld world;
    EXPECT_EQ(world.getGravity(), btVector3(0, 0, 0));
    world.setGravity(btVector3(0, 1, 0));
    world.setCCD(true);
    world.setGlobalErpCfmType(eGlobalERPCFMType::SoftContacts);
    EXPECT_EQ(world.mDynamicsWorld, nullptr);
    // The material table is filled by construction and not by init, so an entry has its default
    // friction and an empty name even here.
    EXPECT_FLOAT_EQ(world.mMaterials[5].friction, 0.5f);
    EXPECT_TRUE(world.mMaterials[0].name.empty());
}

// Two gravities live side by side: rigid bodies follow the one given to init, while ropes read the
// one in the soft body info. Passing -9.81 must leave the rope value at -10 and must not change
// the world's own.
TEST(SoftWorld, RopeGravityStaysTenWhateverTheWorldGravity)
{
    PhysicsWorld world;
    world.init(vec3(0.0f, -9.81f, 0.0f), 10, false, true);
    ASSERT_NE(world.getBulletSoftBodyWorld(), nullptr);
    EXPECT_EQ(world.mSoftBodyWorldInfo->m_gravity, btVector3(0, -10, 0));
    // Ropes and rigid bodies must share one dispatcher, as contacts between them are handled
    // through it.
    EXPECT_EQ(world.mSoftBodyWorldInfo->m_dispatcher, world.mDispatcher);
    EXPECT_FLOAT_EQ(world.getGravity().y(), -9.81f);
    // A step with no bodies at all has to work too.
    world.step(1.0f / 60.0f, 1);
    world.destroy();
    // Both pointers are cleared by destroy, so a later null check tells that the world is gone.
    EXPECT_EQ(world.mSoftBodyWorldInfo, nullptr);
    EXPECT_EQ(world.mDynamicsWorld, nullptr);
}

// The library's soft world has its own rayTest, separate from the one of the rigid world. Support
// for the engine's heightfield in one says nothing about the other, so the ray is repeated here.
TEST(SoftWorld, RaysHitTheEngineHeightfieldToo)
{
    PhysicsWorld world;
    world.init(vec3(0.0f, -9.81f, 0.0f), 10, false, true);
    float heights[9] = {0, 0, 0, 0, 2, 0, 0, 0, 0}; // a peak of 2 m in the middle of a 3 × 3 grid
    BulletShapeHeightField field;
    field.init(btTransform::getIdentity(), nullptr, 0.0f);
    // The arguments after the samples are width, length, lowest height, highest height and cell
    // size. With 1 m cells the 3 samples a side span x and z from -1 to 1.
    field.setData(heights, 3, 3, 0.0f, 2.0f, 1.0f);
    btTransform at = btTransform::getIdentity();
    // The shape lowers its samples by the middle of the range, (0 + 2) / 2 = 1. The peak is then
    // at 2 - 1 = 1 in the shape's frame, and the body's origin at y = 1 brings it back to 2 in the
    // world.
    at.setOrigin(btVector3(0, 1, 0)); // bounds centred: the body sits halfway up
    std::unique_ptr<BulletRigidBody> body(world.createRigidBody(&field, at, 16, -1));
    // As the ray's group and mask, -1 has each bit set, so filtering cannot hide the field.
    const sPhysicsRayResult peak = world.castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), -1);
    ASSERT_TRUE(peak.hit);
    EXPECT_NEAR(peak.hitPoint.y(), 2.0f, 1e-4f);
    // Halfway down the slope from the peak (0, 2, 0) to the border sample (1, 0, 0), on a cell edge.
    const sPhysicsRayResult slope = world.castRay(btVector3(0.5f, 10, 0), btVector3(0.5f, -10, 0), -1);
    ASSERT_TRUE(slope.hit);
    // Along the edge the height drops from 2 to 0 over 1 m, so at x = 0.5 it is 1. A ray that fell
    // through the seam between two triangles would fail above.
    EXPECT_NEAR(slope.hitPoint.y(), 1.0f, 1e-4f);
    // The body must be gone before the field it points at and the world it is in.
    body.reset();
}

// The tick callback is a plain function pointer and cannot capture anything, so the count has to
// be a global. A test that uses it must set it to zero first.
int gTicks = 0;
void countTick(btDynamicsWorld*, btScalar)
{
    ++gTicks;
}

// The library calls the callback once for each internal step, which makes the count independent of
// how far anything moved.
TEST_F(World, StepsInternallyAtOneSixtiethCarryingTheRest)
{
    mWorld.mDynamicsWorld->setInternalTickCallback(countTick);
    gTicks = 0;
    // Cumulative time 0.01, 0.02, 0.03, 0.04: internal steps at 1/60 and 2/60 come due on calls 2 and 4.
    const int expectedTotal[] = {0, 1, 1, 2};
    for (int call = 0; call < 4; ++call)
    {
        // The first call banks 0.01 s and runs nothing. The second reaches 0.02, runs one step of
        // 0.0167 and keeps 0.0033, which is why the third, at 0.0133, is idle again.
        mWorld.step(0.01f, 1);
        EXPECT_EQ(gTicks, expectedTotal[call]) << "call " << call + 1;
    }
    gTicks = 0;
    mWorld.step(0.1f, 5); // 0.1 s + 0.0067 carried = 6 steps due, five allowed
    // The sixth step is dropped, not postponed: the library takes the whole six off its clock
    // before it applies the limit. A long frame therefore slows the simulation down instead of
    // piling up work for the next one.
    EXPECT_EQ(gTicks, 5);
}

// The three boxes overlap and share group 1 and mask -1, so the filter bits would let each pair
// through. What separates a and b is that both have mass 0, while c has mass and must pair with
// both.
TEST_F(World, StaticObjectsNeverPair)
{
    BulletRigidBody* a = addBox(btVector3(0, 0, 0), 0.0f, 1, -1);
    BulletRigidBody* b = addBox(btVector3(0.2f, 0, 0), 0.0f, 1, -1);
    BulletRigidBody* c = addBox(btVector3(0, 0.2f, 0), 1.0f, 1, -1);
    // This refreshes the bounds and the pair cache without moving anything, so the boxes still
    // overlap as they were placed.
    mWorld.mDynamicsWorld->performDiscreteCollisionDetection();
    btOverlappingPairCache* pairs = mWorld.mBroadphase->getOverlappingPairCache();
    // The filter works when pairs are formed, so a refused pair is absent from the cache and
    // findPair gives null.
    EXPECT_EQ(pairs->findPair(a->getBody()->getBroadphaseHandle(), b->getBody()->getBroadphaseHandle()),
              nullptr);
    EXPECT_NE(pairs->findPair(a->getBody()->getBroadphaseHandle(), c->getBody()->getBroadphaseHandle()),
              nullptr);
    EXPECT_NE(pairs->findPair(b->getBody()->getBroadphaseHandle(), c->getBody()->getBroadphaseHandle()),
              nullptr);
}

// The value 0x8000 is negative as a short. Plain widening to int would give 0xFFFF8000, with
// sixteen extra bits set, so toFilterBits has to widen without the sign.
TEST_F(World, FilterGroupsAreSixteenBitsWithoutSignExtension)
{
    BulletFilterCallback filter;
    struct Case
    {
        short group0, mask0, group1, mask1;
        bool meet;
    };
    // Both sides must accept. In the second row mask 4 does not hold group 2, and the other side's
    // mask of -1 cannot make up for it. In the fourth row 0x201B holds 16 and 0x201F holds 2, so
    // the pair meets. In the last two rows mask 17 is 16 + 1: it lacks 2 but holds 16.
    const Case cases[] = {
        {1, -1, 2, -1, true},
        {1, 4, 2, -1, false},
        {static_cast<short>(0x8000), -1, 1, static_cast<short>(0x8000), true},
        {2, 0x201B, 16, 0x201F, true},
        {512, 17, 2, 0x201B, false}, // a chassis in ghost mode passes through other cars
        {512, 17, 16, -1, true},
    };
    for (const Case& c : cases)
    {
        btBroadphaseProxy p0;
        btBroadphaseProxy p1;
        // With no collision object behind the proxies, the bits alone decide the answer.
        p0.m_clientObject = p1.m_clientObject = nullptr;
        p0.m_collisionFilterGroup = BulletFilterCallback::toFilterBits(c.group0);
        p0.m_collisionFilterMask = BulletFilterCallback::toFilterBits(c.mask0);
        p1.m_collisionFilterGroup = BulletFilterCallback::toFilterBits(c.group1);
        p1.m_collisionFilterMask = BulletFilterCallback::toFilterBits(c.mask1);
        EXPECT_EQ(filter.needBroadphaseCollision(&p0, &p1), c.meet) << c.group0 << " " << c.group1;
        // The broadphase may offer a pair in either order, so the answer must be the same both
        // ways round.
        EXPECT_EQ(filter.needBroadphaseCollision(&p1, &p0), c.meet) << c.group0 << " " << c.group1;
    }
    // Stored zero-extended: the high group never spills into the bits above 16.
    BulletRigidBody* body = addBox(btVector3(0, 0, 0), 1.0f, static_cast<short>(0x8000), -1);
    EXPECT_EQ(body->getBody()->getBroadphaseHandle()->m_collisionFilterGroup, 0x8000);
    EXPECT_EQ(body->getBody()->getBroadphaseHandle()->m_collisionFilterMask, 0xFFFF);
}

// A miss reports fraction 0, not the library's starting value of 1, and its point and normal look
// usable. Callers have to test hit first, since a fraction of 0 by itself says nothing.
TEST_F(World, RayMissReportsTheMissValues)
{
    const sPhysicsRayResult miss = mWorld.castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), -1);
    EXPECT_EQ(miss.hitFraction, 0.0f);
    EXPECT_EQ(miss.hitPoint, btVector3(0, 0, 0));
    EXPECT_EQ(miss.hitNormal, btVector3(0, 1, 0));
    EXPECT_FALSE(miss.hit);
    EXPECT_EQ(miss.object, nullptr);
}

// The roof fills y = 4 to 6 and is nearer to the start of the ray, so reaching the ground shows
// that filtering happens before the closest hit is chosen.
TEST_F(World, RaysHitTheClosestObjectTheirGroupsAllow)
{
    BulletRigidBody* ground = addBox(btVector3(0, -1, 0), 0.0f, 16, -1, 2.0f); // top at y = 0
    BulletRigidBody* roof = addBox(btVector3(0, 5, 0), 0.0f, 16, 0x3, 2.0f);   // mask without group 4
    // The roof's mask 0x3 does not contain 16, so it is passed over. The ground has mask -1 and is
    // in group 16, which satisfies both directions of the check.
    const sPhysicsRayResult hit = mWorld.castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), 16);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.object, ground->getBody());
    EXPECT_NEAR(hit.hitPoint.y(), 0.0f, 1e-4f);
    EXPECT_NEAR(hit.hitFraction, 0.5f, 1e-5f); // 10 of 20 m
    EXPECT_NEAR(hit.hitNormal.y(), 1.0f, 1e-5f);

    // The same ray in group 1 meets the roof, whose mask holds group 1.
    const sPhysicsRayResult roofHit = mWorld.castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), 1, 16);
    ASSERT_TRUE(roofHit.hit);
    EXPECT_EQ(roofHit.object, roof->getBody());
    // A single filter value serves as the ray's group and as its mask. The ground's mask would
    // accept group 8, but the ray's mask 8 does not hold the ground's group 16, so even the ground
    // is missed.
    EXPECT_FALSE(mWorld.castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), 0x8).hit);
}

TEST_F(World, RaysHitTheEngineHeightfield)
{
    // 2 × 2 samples at height 3: one cell, a flat square 4 m wide.
    float heights[4] = {3, 3, 3, 3};
    auto field = std::make_unique<BulletShapeHeightField>();
    field->init(btTransform::getIdentity(), nullptr, 0.0f);
    // Lowest and highest height are both 3, so the range is empty, and the shape must still build
    // and be hit. The cell is 4 m wide and centred, so it covers -2 to 2 in x and z.
    field->setData(heights, 2, 2, 3.0f, 3.0f, 4.0f);
    // Edge info puts a tag bit into the triangle index, and the ray must work with tagged indices.
    // The point (1, 1) lies in the second triangle of the cell, the one that gets the tag.
    field->setUseInternalEdgeInfo(true);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(btVector3(0, 3, 0)); // bounds are centred, so the body sits at mid-height
    mShapes.push_back(std::move(field));
    mBodies.emplace_back(mWorld.createRigidBody(mShapes.back().get(), at, 16, -1));
    const sPhysicsRayResult hit = mWorld.castRay(btVector3(1, 10, 1), btVector3(1, -10, 1), -1);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.hitPoint.y(), 3.0f, 1e-4f);
    EXPECT_NEAR(hit.hitNormal.y(), 1.0f, 1e-5f);
    // At x = 5 the ray is beyond the border at x = 2.
    EXPECT_FALSE(mWorld.castRay(btVector3(5, 10, 1), btVector3(5, -10, 1), -1).hit);

    // A box dropped on it comes to rest on top.
    BulletRigidBody* box = addBox(btVector3(0, 4, 0), 1.0f, 1, -1);
    for (int i = 0; i < 120; ++i)
        mWorld.step(1.0f / 60.0f, 1);
    // The surface is at 3 and half the box is 0.5. The loop above covers two seconds, ample for a
    // fall of half a metre and for settling.
    EXPECT_NEAR(box->getMatrixNow().getOrigin().y(), 3.5f, 0.1f);
}

// SoftContacts moves erp and the global cfm together, while going back to Default restores erp
// alone. The expectation of 0.8 after Default fixes this, so a later change of type starts from
// whatever cfm the last one left.
TEST_F(World, ErpAndCfmTypes)
{
    mWorld.setGlobalErpCfmType(eGlobalERPCFMType::SoftContacts);
    EXPECT_FLOAT_EQ(mWorld.mDynamicsWorld->getSolverInfo().m_erp, 0.8f);
    EXPECT_FLOAT_EQ(mWorld.mDynamicsWorld->getSolverInfo().m_globalCfm, 0.8f);
    mWorld.setGlobalErpCfmType(eGlobalERPCFMType::Default);
    EXPECT_FLOAT_EQ(mWorld.mDynamicsWorld->getSolverInfo().m_erp, 0.2f);
    EXPECT_FLOAT_EQ(mWorld.mDynamicsWorld->getSolverInfo().m_globalCfm, 0.8f);
    // A number outside the enum must be tolerated and must leave erp at 0.2.
    mWorld.setGlobalErpCfmType(static_cast<eGlobalERPCFMType::Enum>(7));
    EXPECT_FLOAT_EQ(mWorld.mDynamicsWorld->getSolverInfo().m_erp, 0.2f);
}

// The four bodies cover the other activation states, and the trailing numbers are the library's
// values for them.
TEST_F(World, ActiveBodiesAndTheOneTimeClamp)
{
    BulletRigidBody* a = addBox(btVector3(0, 0, 0), 1.0f, 1, -1);
    BulletRigidBody* b = addBox(btVector3(5, 0, 0), 1.0f, 1, -1);
    BulletRigidBody* c = addBox(btVector3(10, 0, 0), 1.0f, 1, -1);
    BulletRigidBody* d = addBox(btVector3(15, 0, 0), 1.0f, 1, -1);
    a->disableDeactivation();                  // 4
    b->sleep();                                // 2
    c->setActivationState(WANTS_DEACTIVATION); // 3
    d->setActivationState(DISABLE_SIMULATION); // 5
    // The two that count are a, which never sleeps, and c, which merely wants to. Sleeping b and
    // disabled d are left out.
    EXPECT_EQ(mWorld.getNumActiveBodies(), 2);
    d->wake();
    EXPECT_EQ(mWorld.getNumActiveBodies(), 2); // a body out of the simulation stays out
    b->wake();
    EXPECT_EQ(mWorld.getNumActiveBodies(), 3);
    a->setLinearVelocity(btVector3(1, 2, 3));
    a->setAngularVelocity(btVector3(4, 5, 6));
    // This acts on the velocities as they are at the call, with no step in between. Linear z and
    // the spin about x and z become zero, which leaves movement in x and y and turning about y.
    mWorld.limitBodiesX();
    EXPECT_EQ(a->getLinearVelocity(), btVector3(1, 2, 0));
    EXPECT_EQ(a->getAngularVelocity(), btVector3(0, 5, 0));
}

TEST_F(World, RemovingManifoldsLeavesNoneNamingTheBody)
{
    addBox(btVector3(0, -1, 0), 0.0f, 1, -1, 20.0f);
    BulletRigidBody* falling[3];
    for (int i = 0; i < 3; ++i)
        falling[i] = addBox(btVector3(static_cast<float>(i) * 2.0f - 2.0f, 0.45f, 0), 1.0f, 1, -1);
    for (int i = 0; i < 10; ++i)
        mWorld.step(1.0f / 60.0f, 1);
    // A body can be on either side of a manifold, so both have to be compared.
    auto manifoldsOf = [&](btRigidBody* body)
    {
        int count = 0;
        for (int i = 0; i < mWorld.mDispatcher->getNumManifolds(); ++i)
        {
            btPersistentManifold* m = mWorld.mDispatcher->getManifoldByIndexInternal(i);
            count += m->getBody0() == body || m->getBody1() == body;
        }
        return count;
    };
    // This makes sure there is something to remove: more than two means at least one manifold for
    // each of the three small boxes.
    ASSERT_GT(manifoldsOf(mBodies[0]->getBody()), 2);
    mWorld.removeManifoldsForBody(mBodies[0]->getBody());
    EXPECT_EQ(manifoldsOf(mBodies[0]->getBody()), 0);
    // The small boxes are placed 2 apart and are 1 wide, so the manifolds present were those with
    // the big box, and none may remain.
    EXPECT_EQ(mWorld.mDispatcher->getNumManifolds(), 0);
    (void)falling;
}

TEST_F(World, RemovingAFastBodyReleasesItsPredictedContactOnlyOnce)
{
    addBox(btVector3(0, 0, 0), 0.0f, 1, -1, 4.0f); // a wall with its face at x = -2
    // The small box reaches x = -2.4, which leaves a gap of 0.4 to the wall. One step at 100 units
    // a second covers about 1.67, so the contact has to be predicted before the bodies touch.
    BulletRigidBody* fast = addBox(btVector3(-2.5f, 0, 0), 1.0f, 1, -1, 0.2f);
    mWorld.setGravity(btVector3(0, 0, 0));
    // The fixture starts with continuous collision off. The world's switch and the body's own
    // parameters below are both set, so that the step looks ahead for this body.
    mWorld.setCCD(true);
    fast->setCCDParams(0.01f, 0.1f);
    fast->getBody()->setLinearVelocity(btVector3(100, 0, 0)); // 1.7 units a step: into the wall
    mWorld.step(1.0f / 60.0f, 1);
    bool predicted = false;
    for (int i = 0; i < mWorld.mDispatcher->getNumManifolds(); ++i)
        predicted |= mWorld.mDispatcher->getManifoldByIndexInternal(i)->getBody0() == fast->getBody() ||
                     mWorld.mDispatcher->getManifoldByIndexInternal(i)->getBody1() == fast->getBody();
    // Without a predicted contact the rest of the test would pass and prove nothing, so it stops
    // here.
    ASSERT_TRUE(predicted);

    // Gone in the frame it touched: the world's next step must not release that contact again, or
    // the pool would hand one manifold out twice.
    mBodies.pop_back();
    mWorld.step(1.0f / 60.0f, 1);
    const btCollisionObject* wall = mBodies[0]->getBody();
    // Pairing the wall with itself just gives the dispatcher two valid objects; no contact is
    // worked out. A manifold released twice would be on the free list twice, and two requests in a
    // row would return the same address.
    btPersistentManifold* first = mWorld.mDispatcher->getNewManifold(wall, wall);
    btPersistentManifold* second = mWorld.mDispatcher->getNewManifold(wall, wall);
    EXPECT_NE(first, second);
    // Both are handed back, so the dispatcher holds no stray manifold when the world is destroyed.
    mWorld.mDispatcher->releaseManifold(second);
    mWorld.mDispatcher->releaseManifold(first);
}

TEST_F(World, PlaneMeetsEveryGroup)
{
    btRigidBody* plane = mWorld.createPlane();
    EXPECT_EQ(plane->getBroadphaseHandle()->m_collisionFilterGroup, 16);
    EXPECT_EQ(plane->getBroadphaseHandle()->m_collisionFilterMask, 0xFFFF);
    EXPECT_FLOAT_EQ(plane->getFriction(), 0.85f);
    // The box accepts group 16 alone, which is the plane's, and the plane's mask 0xFFFF has to
    // accept the unusual group 0x4000 in return.
    BulletRigidBody* box = addBox(btVector3(0, 2, 0), 1.0f, static_cast<short>(0x4000), 16);
    for (int i = 0; i < 120; ++i)
        mWorld.step(1.0f / 60.0f, 1);
    // The plane lies at y = 0, so a box of size 1 rests with its centre at 0.5.
    EXPECT_NEAR(box->getMatrixNow().getOrigin().y(), 0.5f, 0.05f);
}

TEST(BulletMath, LocalFrameHelpers)
{
    btTransform t = btTransform::getIdentity();
    t.setRotation(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)); // local x is world -z
    t.setOrigin(btVector3(10, 0, 0));
    // The point is (0, 0, -1) away from the origin, and world -z is local x, so it comes out as
    // (1, 0, 0).
    const btVector3 local = btPointToLocalSpace(t, btVector3(10, 0, -1));
    EXPECT_NEAR(local.x(), 1.0f, 1e-6f);
    EXPECT_NEAR(local.z(), 0.0f, 1e-6f);
    // A direction is turned but not shifted. Subtracting the origin (10, 0, 0) here, as for a
    // point, would change the result.
    const btVector3 direction = btTransmul(t, btVector3(0, 0, -1));
    EXPECT_NEAR(direction.x(), 1.0f, 1e-6f);

    btMatrix3x3 m = btMatrix3x3::getIdentity();
    // Writing one column must leave the others alone, which is why column 0 is checked as well.
    btSetCol(m, 2, btVector3(7, 8, 9));
    EXPECT_EQ(m.getColumn(2), btVector3(7, 8, 9));
    EXPECT_EQ(m.getColumn(0), btVector3(1, 0, 0));

    btVector3 longer(3, 4, 0);
    // The length is 5 and the limit 2.5, so the vector is halved to (1.5, 2, 0) and keeps its
    // direction.
    btVector3SetMaxLength(longer, 2.5f);
    EXPECT_NEAR(longer.x(), 1.5f, 1e-6f);
    EXPECT_NEAR(longer.y(), 2.0f, 1e-6f);
    btVector3 shorter(0.3f, 0.4f, 0);
    btVector3SetMaxLength(shorter, 2.5f);
    // Length 0.5 is under the limit, and the vector must come back exactly equal. Rescaling it
    // anyway would risk a rounding error.
    EXPECT_EQ(shorter, btVector3(0.3f, 0.4f, 0));
}

} // namespace
