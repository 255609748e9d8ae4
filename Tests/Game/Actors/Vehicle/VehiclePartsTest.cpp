// Body parts that come off the car and go back on, the boxes they are tested with, and the collider
// that only the vehicle chassis meets, in a real physics world.

#include "Game/Actors/Vehicle/cActorCarCollider.h"
#include "Game/Actors/Vehicle/cBoundingBox.h"
#include "Game/Actors/Vehicle/cPart.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/world/cGameWorld.h"
#include "Core/world/eActorWorldState.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Each test gets its own physics world. The parts are locals of the test body, so they are gone
// before TearDown destroys the world that held their bodies.
class VehicleParts : public ::testing::Test
{
protected:
    void SetUp() override { physics.init(Tovk::vec3(0.0f, -10.0f, 0.0f), 10, false, false); }
    void TearDown() override { physics.destroy(); }

    Tovk::PhysicsWorld physics;
};

/// A quarter turn about y, then a move: the column-major matrix a part is placed with.
void quarterTurnAt(float x, float y, float z, float (&m)[16])
{
    // Read in columns of four, x goes to -z, y stays and z goes to +x. With a move of (10, 0, 0)
    // the corner (1, 2, 4) lands at (10 + 4, 2, -1), that is (14, 2, -1).
    const float values[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, x, y, z, 1};
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
}

TEST_F(VehicleParts, ATransformedBoxEnclosesTheTurnedCorners)
{
    btTransform turn(btQuaternion(btVector3(0, 1, 0), static_cast<float>(M_PI) / 4.0f), btVector3(1, 2, 3));
    Tovk::vec3 lo;
    Tovk::vec3 hi;
    // The result is the axis-aligned box around the turned corners, so it grows in x and z. The
    // turn about y leaves the height alone: centre 2, half edge 1, hence 1 to 3.
    cBoundingBox(Tovk::vec3(-1, -1, -1), Tovk::vec3(1, 1, 1)).getTransformed(turn, lo, hi);
    const float r = std::sqrt(2.0f); // the corners of a unit cube turned by 45 degrees reach sqrt 2 out
    EXPECT_NEAR(lo.x, 1 - r, 1e-5f);
    EXPECT_NEAR(hi.x, 1 + r, 1e-5f);
    EXPECT_NEAR(lo.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hi.y, 3.0f, 1e-5f);
    EXPECT_NEAR(lo.z, 3 - r, 1e-5f);
    EXPECT_NEAR(hi.z, 3 + r, 1e-5f);
}

TEST_F(VehicleParts, HitsCountOnTheUpperFacesNotTheLower)
{
    // The second argument lets the part come off and the third is what deformable() reports; the
    // roof further down has them the other way round.
    cPart part(3, true, false, "bonnet");
    part.setAABB(Tovk::vec3(0, 0, 0), Tovk::vec3(1, 2, 4));
    float m[16];
    quarterTurnAt(10, 0, 0, m);
    part.setLocalMatrix(m);
    Tovk::vec3 lo;
    Tovk::vec3 hi;
    part.getTransformedAABB(lo, hi);
    // x' = 10 + z, z' = -x: the box spans x 10..14, y 0..2, z -1..0 in the vehicle's frame.
    EXPECT_NEAR(lo.x, 10.0f, 1e-5f);
    EXPECT_NEAR(hi.x, 14.0f, 1e-5f);
    EXPECT_NEAR(lo.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hi.z, 0.0f, 1e-5f);

    // The vehicle stands at (0, 5, 0): hit points come in world space.
    const btTransform vehicle(btQuaternion::getIdentity(), btVector3(0, 5, 0));
    struct Case
    {
        btVector3 point;
        bool hit;
    };
    // Taking off the vehicle's (0, 5, 0) gives the point in its frame. (14, 7, 0) becomes (14, 2,
    // 0), on all three upper faces, and counts. Points with x 10, y 0 or z -1 lie on a lower face
    // and do not, so the test on each axis is low < p <= high.
    const Case cases[] = {
        {{12, 6, -0.5f}, true},  {{14, 7, 0}, true},   {{10, 6, -0.5f}, false},
        {{12, 5, -0.5f}, false}, {{12, 6, -1}, false}, {{15, 6, -0.5f}, false},
    };
    for (const Case& c : cases)
    {
        sImpulseGroup group;
        group.mPoint = c.point;
        // The list holds plain pointers, so the group has to outlive the call.
        std::vector<sImpulseGroup*> groups = {&group};
        EXPECT_EQ(part.handleHit(vehicle, groups, nullptr), c.hit)
            << c.point.x() << " " << c.point.y() << " " << c.point.z();
    }
    // With no impulse groups there is nothing to test, and the answer is no hit.
    std::vector<sImpulseGroup*> none;
    EXPECT_FALSE(part.handleHit(vehicle, none, nullptr));

    cPart fixed(4, false, true, "roof");
    // Turned and moved, this box spans x 0..20 and y and z -10..10. The point, (10, 0, 0) in the
    // vehicle's frame, is its very centre, so only the part's being fixed can refuse the hit.
    fixed.setAABB(Tovk::vec3(-10, -10, -10), Tovk::vec3(10, 10, 10));
    fixed.setLocalMatrix(m);
    sImpulseGroup inside;
    inside.mPoint = btVector3(10, 5, 0);
    std::vector<sImpulseGroup*> groups = {&inside};
    EXPECT_FALSE(fixed.handleHit(vehicle, groups, nullptr)) << "a part that cannot come off is never hit";
    EXPECT_TRUE(fixed.deformable());
}

TEST_F(VehicleParts, DetachesOnceAsABoxAndGoesBackOn)
{
    cPart part(1, true, false, "door");
    part.setAABB(Tovk::vec3(-0.5f, 0, -1), Tovk::vec3(0.5f, 1, 1));
    EXPECT_TRUE(part.getBoneMatrix().getOrigin().isZero()) << "an attached part is at the identity";
    const btTransform vehicle(btQuaternion::getIdentity(), btVector3(0, 3, 0));
    part.detach(&physics, vehicle, nullptr, nullptr, nullptr);
    ASSERT_EQ(part.getState(), cPart::Detached);
    ASSERT_NE(part.getBody(), nullptr);
    // The size is the upper corner less the lower one: 0.5 - (-0.5) = 1, 1 - 0 = 1, 1 - (-1) = 2.
    EXPECT_FLOAT_EQ(part.getSize().x, 1.0f);
    EXPECT_FLOAT_EQ(part.getSize().y, 1.0f);
    EXPECT_FLOAT_EQ(part.getSize().z, 2.0f);
    EXPECT_FLOAT_EQ(part.getBody()->getMass(), 5.0f);
    // Bullet's default filter wants each side's mask to contain the other's group. Mask 17 is 16 +
    // 1, without the 2 of the vehicle's chassis, so a loose part does not collide with the car it
    // came off.
    EXPECT_EQ(part.getBody()->getBody()->getBroadphaseHandle()->m_collisionFilterGroup, 8);
    EXPECT_EQ(part.getBody()->getBody()->getBroadphaseHandle()->m_collisionFilterMask, 17);
    auto* box = static_cast<btBoxShape*>(part.getBody()->getBody()->getCollisionShape());
    // A btBoxShape keeps its half extents less the collision margin; asking for them with the
    // margin gives back half of the edge of 2.
    EXPECT_NEAR(box->getHalfExtentsWithMargin().z(), 1.0f, 1e-5f);
    // Once loose, the part takes its bone matrix from where it came off. Its origin is at the
    // vehicle's y 3 and not at 3.5, the middle of the box.
    EXPECT_NEAR(part.getBoneMatrix().getOrigin().y(), 3.0f, 1e-5f);

    // Kept only to compare addresses: a second detach must not replace the body.
    Tovk::BulletRigidBody* first = part.getBody();
    part.detach(&physics, vehicle, nullptr, nullptr, nullptr);
    EXPECT_EQ(part.getBody(), first) << "a detached part stays as it is";
    // Linear velocity comes first, angular second; the different y values, 2 and 4, would show a
    // swap.
    part.setVel(Tovk::vec3(1, 2, 3), Tovk::vec3(0, 4, 0));
    EXPECT_FLOAT_EQ(part.getBody()->getLinearVelocity().y(), 2.0f);
    EXPECT_FLOAT_EQ(part.getBody()->getAngularVelocity().y(), 4.0f);

    // Repairing drops the body as well as the state, so pointers taken from getBody() before it
    // must not be used again.
    part.repair();
    EXPECT_EQ(part.getState(), cPart::Attached);
    EXPECT_EQ(part.getBody(), nullptr);
    EXPECT_EQ(physics.getNumActiveBodies(), 0) << "the body left the world";
    part.detach(&physics, vehicle, nullptr, nullptr, nullptr);
    EXPECT_EQ(part.getState(), cPart::Detached) << "after a repair it comes off again";

    cPart fixed(2, false, false, "frame");
    fixed.detach(&physics, vehicle, nullptr, nullptr, nullptr);
    EXPECT_EQ(fixed.getState(), cPart::Attached);
    EXPECT_EQ(fixed.getBody(), nullptr);
}

/// A world whose actor is the collider, with the physics world the tests look into.
class CarCollider : public ::testing::Test
{
protected:
    void SetUp() override { world = std::make_unique<Tovk::cGameWorld>(false, false, true); }
    // The world is told to destroy its contents while the object still exists, and only then is it
    // freed.
    void TearDown() override
    {
        world->destroy();
        world.reset();
    }

    // The collider must already be in a world, since its body is read without a check. The cast
    // holds only while the collision shape is a box.
    static btVector3 halfExtents(cActorCarCollider& collider)
    {
        auto* box = static_cast<btBoxShape*>(collider.getBody()->getBody()->getCollisionShape());
        return box->getHalfExtentsWithMargin();
    }

    std::unique_ptr<Tovk::cGameWorld> world;
};

TEST_F(CarCollider, IsAStaticBoxOnlyTheChassisMeets)
{
    auto* collider = new cActorCarCollider;
    // Half an edge comes out as scale x modifier / 4: 2 x 2 / 4 = 1 in x, 2 x 1 / 4 = 0.5 in y and
    // 2 x 4 / 4 = 2 in z.
    collider->setScale(2.0f);
    collider->setScaleMod(Tovk::vec3(2, 1, 4));
    EXPECT_EQ(collider->getBody(), nullptr) << "outside a world the scale is only stored";
    collider->setPosition(Tovk::vec3(5, 1, -3));
    world->addActor(collider);
    ASSERT_NE(collider->getBody(), nullptr);
    const btVector3 half = halfExtents(*collider);
    EXPECT_NEAR(half.x(), 1.0f, 1e-5f) << "edges 2 x 1 x 4";
    EXPECT_NEAR(half.y(), 0.5f, 1e-5f);
    EXPECT_NEAR(half.z(), 2.0f, 1e-5f);
    // Bullet treats a body of mass 0 as static: it is never moved by forces or contacts.
    EXPECT_FLOAT_EQ(collider->getBody()->getMass(), 0.0f);
    btBroadphaseProxy* proxy = collider->getBody()->getBody()->getBroadphaseHandle();
    EXPECT_EQ(proxy->m_collisionFilterGroup, 32);
    // Mask 2 is the chassis's group. Loose parts are in group 8, so they pass through.
    EXPECT_EQ(proxy->m_collisionFilterMask, 2);
    // The user pointer is untyped, so it has to be stored as a cActor pointer for code that casts
    // it back to that type; the cast here compares the same base address.
    EXPECT_EQ(collider->getBody()->getBody()->getUserPointer(), static_cast<Tovk::cActor*>(collider));
    EXPECT_NEAR(collider->getBody()->getMatrixNow().getOrigin().x(), 5.0f, 1e-5f);
}

TEST_F(CarCollider, MovesWithoutRebuildingAndRebuildsOnScale)
{
    auto* collider = new cActorCarCollider;
    world->addActor(collider);
    ASSERT_NE(collider->getBody(), nullptr);
    EXPECT_NEAR(halfExtents(*collider).x(), 0.5f, 1e-5f) << "the default is a cube of edge 1";

    Tovk::BulletRigidBody* body = collider->getBody();
    collider->setPosition(Tovk::vec3(0, 4, 0));
    // The components are x, y, z, w; 0.7071068 is the sine and cosine of 45 degrees, half of the
    // quarter turn.
    collider->setOrientation(Tovk::quat(0, 0.7071068f, 0, 0.7071068f));
    EXPECT_EQ(collider->getBody(), body) << "a move keeps the body";
    EXPECT_NEAR(body->getMatrixNow().getOrigin().y(), 4.0f, 1e-5f);
    EXPECT_NEAR(body->getMatrixNow().getBasis()[0][2], 1.0f, 1e-5f) << "turned a quarter about y";

    // A new scale makes a new shape, so the body is asked for again from here on instead of
    // through the pointer taken above. The position survives the rebuild.
    collider->setScaleMod(Tovk::vec3(4, 4, 4));
    ASSERT_NE(collider->getBody(), nullptr);
    EXPECT_NEAR(halfExtents(*collider).x(), 1.0f, 1e-5f);
    EXPECT_NEAR(collider->getBody()->getMatrixNow().getOrigin().y(), 4.0f, 1e-5f);
    collider->setScale(0.5f);
    EXPECT_NEAR(halfExtents(*collider).x(), 0.5f, 1e-5f);
}
} // namespace
