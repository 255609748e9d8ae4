// Rigid bodies, ropes and constraints in a real physics world, including the deaths of linked bodies.

#include "Core/physics/BulletConstraint.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletSoftBody.h"
#include "Core/physics/PhysicsWorld.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Tovk;

// Three different edge lengths give a different inertia about each axis, so a mixed-up axis cannot
// go unnoticed.
std::unique_ptr<BulletShapeBox> makeBox(float mass, int material = 0)
{
    auto box = std::make_unique<BulletShapeBox>();
    float size[3] = {1.0f, 2.0f, 3.0f};
    box->init(btTransform::getIdentity(), size, mass);
    box->setMaterial(material);
    return box;
}

btTransform at(float x, float y, float z)
{
    btTransform transform = btTransform::getIdentity();
    transform.setOrigin(btVector3(x, y, z));
    return transform;
}

// The fixture holds the world and the shapes, while each test keeps its bodies in locals. Those
// die when the test body returns, before the shapes they use and the world they are in.
class Body : public ::testing::Test
{
protected:
    // The call reaches the override in Rope because gtest runs SetUp on the finished object. From
    // a constructor it would still be the base version, and the soft world would not be made.
    void SetUp() override { mWorld.init(vec3(0.0f, -9.81f, 0.0f), 10, false, GetParam()); }
    virtual bool GetParam() const { return false; }

    PhysicsWorld mWorld;
    // The body made from this shape takes over both the mass of 6 and the material number 2.
    std::unique_ptr<BulletShapeBox> mHeavy = makeBox(6.0f, 2);
    std::unique_ptr<BulletShapeBox> mStatic = makeBox(0.0f);
};

TEST_F(Body, InitCopiesMassMaterialAndTheEngineDefaults)
{
    std::unique_ptr<BulletRigidBody> body(mWorld.createRigidBody(mHeavy.get(), at(1, 2, 3), 2, 0x201B));
    btRigidBody* bt = body->getBody();
    ASSERT_NE(bt, nullptr);
    EXPECT_FLOAT_EQ(body->getMass(), 6.0f);
    EXPECT_EQ(body->getMaterialId(), 2);
    EXPECT_EQ(body->getShape(), mHeavy.get());
    EXPECT_FLOAT_EQ(bt->getFriction(), 0.5f);
    EXPECT_FLOAT_EQ(bt->getRestitution(), 0.0f);
    // These two are the library's own defaults, so init leaves the sleeping thresholds alone.
    EXPECT_FLOAT_EQ(bt->getLinearSleepingThreshold(), 0.8f);
    EXPECT_FLOAT_EQ(bt->getAngularSleepingThreshold(), 1.0f);
    // The flag makes the library call the contact callback for this body, so every body made
    // through the world in this fixture has to carry it.
    EXPECT_EQ(bt->getCollisionFlags() & eCollisionFlag::CustomMaterialCallback,
              eCollisionFlag::CustomMaterialCallback);
    EXPECT_EQ(bt->getBroadphaseHandle()->m_collisionFilterGroup, 2);
    EXPECT_EQ(bt->getBroadphaseHandle()->m_collisionFilterMask, 0x201B);
    // Box inertia m (b² + c²) / 12 about x for full sizes 1, 2, 3.
    EXPECT_NEAR(1.0f / bt->getInvInertiaDiagLocal().x(), 6.0f * (4.0f + 9.0f) / 12.0f, 0.05f);
    EXPECT_EQ(body->getMatrix().getOrigin(), btVector3(1, 2, 3));
    // The shape counts the bodies that use it and is not owned by them. Deleting the wrapper gives
    // the count back and leaves the shape alive for the next body.
    EXPECT_EQ(mHeavy->getUserCount(), 1);
    body.reset();
    EXPECT_EQ(mHeavy->getUserCount(), 0);
}

TEST_F(Body, MasslessShapeMakesAStaticBody)
{
    std::unique_ptr<BulletRigidBody> body(mWorld.createRigidBody(mStatic.get(), at(0, 0, 0), 16, -1));
    EXPECT_FLOAT_EQ(body->getMass(), 0.0f);
    // Zero inverse inertia means that no torque can turn the body, as a static one requires.
    EXPECT_EQ(body->getBody()->getInvInertiaDiagLocal(), btVector3(0, 0, 0));
    EXPECT_TRUE(body->getBody()->isStaticObject());
}

TEST_F(Body, FlagsChangeOnlyWhatTheySay)
{
    std::unique_ptr<BulletRigidBody> body(mWorld.createRigidBody(mHeavy.get(), at(0, 0, 0), 1, -1));
    btRigidBody* bt = body->getBody();
    // The flags are not empty at the start, since the material callback bit is set at creation.
    // The checks therefore compare with this value instead of with plain numbers.
    const int before = bt->getCollisionFlags();
    body->setTrigger();
    EXPECT_TRUE(body->isTrigger());
    EXPECT_EQ(bt->getCollisionFlags(), before | 4);
    body->clearTrigger();
    EXPECT_FALSE(body->isTrigger());
    EXPECT_EQ(bt->getCollisionFlags(), before);
    body->setKinematic();
    EXPECT_EQ(bt->getCollisionFlags(), before | 2);
    body->setTrigger();
    body->setStaticObject();
    // This setter replaces where the others add: the trigger bit 4 and the bits held in before are
    // gone, and exactly 2 is left.
    EXPECT_EQ(bt->getCollisionFlags(), 2);
}

TEST_F(Body, ClearKinematicKeepsMassInertiaGroupAndMask)
{
    std::unique_ptr<BulletRigidBody> body(mWorld.createRigidBody(mHeavy.get(), at(0, 0, 0), 2, 0x201B));
    // Despite its name this holds the inverse of the inertia, the form in which the library keeps
    // it.
    const btVector3 inertia = body->getBody()->getInvInertiaDiagLocal();
    body->setKinematic();
    // A mass of 0 means that the body keeps the one it had, here 6. It does not make the body
    // static.
    body->clearKinematic(0.0f);
    btRigidBody* bt = body->getBody();
    EXPECT_FALSE(bt->isKinematicObject());
    EXPECT_FLOAT_EQ(body->getMass(), 6.0f);
    EXPECT_NEAR(bt->getInvInertiaDiagLocal().x(), inertia.x(), 1e-6f);
    // Switching back must not put the body into default groups, or it would begin to meet things
    // it was told to ignore.
    EXPECT_EQ(bt->getBroadphaseHandle()->m_collisionFilterGroup, 2);
    EXPECT_EQ(bt->getBroadphaseHandle()->m_collisionFilterMask, 0x201B);
    body->clearKinematic(12.0f);
    EXPECT_FLOAT_EQ(body->getMass(), 12.0f);
    // Twice the mass gives twice the inertia, so the inverse is halved.
    EXPECT_NEAR(bt->getInvInertiaDiagLocal().x(), inertia.x() / 2.0f, 1e-6f);
}

TEST_F(Body, TransformsVelocitiesAndForces)
{
    std::unique_ptr<BulletRigidBody> body(mWorld.createRigidBody(mHeavy.get(), at(0, 10, 0), 1, -1));
    body->setMatrix(at(5, 10, 0));
    EXPECT_EQ(body->getMatrixNow().getOrigin(), btVector3(5, 10, 0));
    // Both getters must agree right after the move, without a step in between.
    EXPECT_EQ(body->getMatrix().getOrigin(), btVector3(5, 10, 0));
    btVector3 low;
    btVector3 high;
    body->getBody()->getAabb(low, high);
    // The box is 1 wide, so its low side should be near 4.5. At the old position it would be near
    // -0.5.
    EXPECT_GT(low.x(), 4.0f); // the bounds followed at once

    body->setAngularVelocity(btVector3(0, 2, 0));
    body->setLinearVelocity(btVector3(1, 0, 0));
    // linear + angular × r = (1, 0, 0) + (0, 2, 0) × (0, 0, 1) = (3, 0, 0).
    EXPECT_EQ(body->getPointVel(btVector3(0, 0, 1)), btVector3(3, 0, 0));
    // A force at r adds the torque r × F: (1, 0, 0) × (0, 6, 0) = (0, 0, 6); then (1, 0, 0) of torque.
    body->addForceAtPos(btVector3(0, 6, 0), btVector3(1, 0, 0));
    body->addTorque(btVector3(1, 0, 0));
    EXPECT_EQ(body->getBody()->getTotalForce(), btVector3(0, 6, 0));
    // The z part shows that the position is an offset from the body's centre. The body stands at
    // (5, 10, 0), and a world position of (1, 0, 0) would have given another torque.
    EXPECT_EQ(body->getBody()->getTotalTorque(), btVector3(1, 0, 6));
    body->reset();
    EXPECT_EQ(body->getLinearVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(body->getAngularVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(body->getBody()->getTotalForce(), btVector3(0, 0, 0));
    EXPECT_EQ(body->getBody()->getTotalTorque(), btVector3(0, 0, 0));

    body->setGravity(btVector3(0, 0, 0));
    // An impulse changes the velocity at once, while a force waits for the next step. Applied at
    // the centre, it gives no spin.
    body->applyImpulseAtPos(btVector3(6, 0, 0), btVector3(0, 0, 0)); // 6 N s on 6 kg: 1 m/s
    EXPECT_NEAR(body->getLinearVelocity().x(), 1.0f, 1e-6f);
    body->setDamping(3.0f, -1.0f);
    // Damping is kept within 0 to 1, so 3 becomes 1 and -1 becomes 0.
    EXPECT_FLOAT_EQ(body->getBody()->getLinearDamping(), 1.0f);
    EXPECT_FLOAT_EQ(body->getBody()->getAngularDamping(), 0.0f);
}

TEST_F(Body, SleepStates)
{
    std::unique_ptr<BulletRigidBody> body(mWorld.createRigidBody(mHeavy.get(), at(0, 0, 0), 1, -1));
    EXPECT_FALSE(body->isSleeping());
    body->sleep();
    EXPECT_TRUE(body->isSleeping());
    body->wake();
    EXPECT_FALSE(body->isSleeping());
    body->disableDeactivation();
    // The state is read from the library body, because isSleeping could not tell this one from a
    // body that is simply awake.
    EXPECT_EQ(body->getBody()->getActivationState(), DISABLE_DEACTIVATION);
}

TEST_F(Body, AWrapperWithoutABodyAnswersWithZeros)
{
    // This wrapper knows its world but was not given a body.
    BulletRigidBody empty(&mWorld);
    const btTransform zero = empty.getMatrixNow();
    EXPECT_EQ(zero.getOrigin(), btVector3(0, 0, 0));
    // The answer is a transform of zeros and not the identity, so applying it would collapse each
    // point to the origin. Callers cannot treat it as "no movement".
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(zero.getBasis()[row], btVector3(0, 0, 0));
    // An empty wrapper counts as asleep, which lets code that skips sleeping bodies skip it too.
    EXPECT_TRUE(empty.isSleeping());
    EXPECT_EQ(empty.getFriction(), 0.0f);
    EXPECT_EQ(empty.getRestitution(), 0.0f);
    // From here on there is no result to compare: the calls pass if they return without using the
    // null body.
    empty.setMatrix(at(1, 1, 1));
    empty.setFriction(1.0f);
    empty.setCollisionFiltering(1, 1);
    empty.clearKinematic(1.0f);
    empty.reset();
}

TEST_F(Body, DeadBodyLeavesItsConstraintDisabledAndTheWorldSafe)
{
    // The anchor is a raw pointer because the test deletes it halfway through, while the
    // constraint is still in use.
    auto* anchor = mWorld.createRigidBody(mStatic.get(), at(0, 5, 0), 1, -1);
    std::unique_ptr<BulletRigidBody> swinging(mWorld.createRigidBody(mHeavy.get(), at(0, 2, 0), 1, -1));
    // The pivots meet at the start: 5 - 1.5 and 2 + 1.5 are both 3.5. The solver has nothing to
    // correct, so the first steps do not throw the hanging body about.
    auto constraint = std::make_unique<BulletConstraint>(new btPoint2PointConstraint(
        *anchor->getBody(), *swinging->getBody(), btVector3(0, -1.5f, 0), btVector3(0, 1.5f, 0)));
    mWorld.addConstraint(constraint->getConstraint());
    for (int i = 0; i < 10; ++i)
        mWorld.step(1.0f / 60.0f, 1);

    // The library constraint refers to both bodies, so it cannot go on working once one is
    // deleted. The dying body must take it out of the world and out of the other body's list, but
    // leave the object itself, which the wrapper still uses.
    delete anchor;
    EXPECT_FALSE(constraint->getConstraint()->isEnabled());
    EXPECT_EQ(mWorld.mDynamicsWorld->getNumConstraints(), 0);
    EXPECT_EQ(swinging->getBody()->getNumConstraintRefs(), 0);
    const float before = swinging->getMatrixNow().getOrigin().y();
    for (int i = 0; i < 30; ++i)
        mWorld.step(1.0f / 60.0f, 1);
    // Half a second of free fall is about 1.2 m, well past the 0.5 asked for. A joint still at
    // work would have held the body near its height.
    EXPECT_LT(swinging->getMatrixNow().getOrigin().y(), before - 0.5f); // it falls free
    // The constraint has already left the world, so removing it a second time must do no harm.
    mWorld.removeConstraint(constraint->getConstraint());
    // The constraint object outlives the anchor, and its destruction must not touch the dead body
    // through the reference it still has.
    constraint.reset();
}

// The same fixture over a soft body world, which ropes need.
class Rope : public Body
{
protected:
    bool GetParam() const override { return true; }
};

TEST_F(Rope, HangsFromItsPinAndAddsToTheSoftWorld)
{
    // The rope gets 8 inner nodes besides its two ends, hence 10 nodes and 9 links. The 1 pins the
    // first end, and the total mass of 2 is spread over the nodes.
    std::unique_ptr<BulletSoftBody> rope(
        mWorld.createSoftBodyRope(btVector3(0, 10, 0), btVector3(5, 10, 0), 8, 1, 2.0f));
    ASSERT_NE(rope->getBulletBody(), nullptr);
    EXPECT_EQ(rope->getNodes().size(), 8 + 2);
    EXPECT_EQ(rope->getLinks().size(), 8 + 1);
    EXPECT_EQ(mWorld.getBulletSoftBodyWorld()->getSoftBodyArray().size(), 1);
    EXPECT_NEAR(rope->getBulletBody()->getTotalMass(), 2.0f, 1e-4f);
    btSoftBody* kept = rope->getBulletBody();
    // A null is refused, and the wrapper keeps its body. Accepting it would lose the pointer while
    // the rope is still in the world.
    rope->setBulletBody(nullptr);
    EXPECT_EQ(rope->getBulletBody(), kept);
    for (int i = 0; i < 60; ++i)
        mWorld.step(1.0f / 60.0f, 1);
    // The pinned node does not move at all, so the comparison can be exact.
    EXPECT_EQ(rope->getNodes()[0].m_x, btVector3(0, 10, 0));
    // Node 9 is the free end. It began level with the pin at y = 10.
    EXPECT_LT(rope->getNodes()[9].m_x.y(), 9.0f);
    rope.reset();
    // Deleting the wrapper also takes the rope out of the world's list, or the next step would run
    // over a freed body.
    EXPECT_EQ(mWorld.getBulletSoftBodyWorld()->getSoftBodyArray().size(), 0);
}

TEST_F(Rope, SurvivesTheDeathOfItsAnchor)
{
    // Under the address sanitizer our own code touching the dead anchor shows as a use after free; the
    // physics library is not instrumented, so the end must also be seen to come loose: a stale anchor
    // would go on holding it up where the dead body was.
    std::unique_ptr<BulletSoftBody> rope(
        mWorld.createSoftBodyRope(btVector3(0, 10, 0), btVector3(4, 10, 0), 6, 1, 1.0f));
    // The anchor stands exactly where the rope ends, so attaching it does not pull on the rope.
    auto* anchor = mWorld.createRigidBody(mStatic.get(), at(4, 10, 0), 1, -1);
    btSoftBody* soft = rope->getBulletBody();
    // With 6 inner nodes and two ends, the last index is 7.
    const int end = soft->m_nodes.size() - 1;
    // This goes straight to the library, so neither wrapper is told of the link. The anchor in the
    // soft body is a raw pointer to the rigid body, and nothing in the library clears it when that
    // body dies.
    soft->appendAnchor(end, anchor->getBody());
    for (int i = 0; i < 20; ++i)
        mWorld.step(1.0f / 60.0f, 1);
    ASSERT_EQ(soft->m_anchors.size(), 1);
    EXPECT_NEAR(soft->m_nodes[end].m_x.y(), 10.0f, 0.05f); // held up by the anchor

    delete anchor;
    EXPECT_EQ(soft->m_anchors.size(), 0);
    // The node carries its own mark for being attached. Dropping the anchor without clearing the
    // mark would leave a free node that still counts as held.
    EXPECT_EQ(soft->m_nodes[end].m_battach, 0);
    for (int i = 0; i < 60; ++i)
        mWorld.step(1.0f / 60.0f, 1);
    // The pin belongs to the rope itself and must survive the loss of the anchor at the other end.
    EXPECT_EQ(soft->m_nodes[0].m_x, btVector3(0, 10, 0));
    EXPECT_LT(soft->m_nodes[end].m_x.y(), 8.0f); // a second of free swing drops it well below the pin
    rope.reset();
}

} // namespace
