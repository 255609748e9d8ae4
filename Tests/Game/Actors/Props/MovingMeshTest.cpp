// Moving meshes and gates in the world of a drive: travel both ways, the hold while the vehicle
// touches, the automatic return, a zero travel time, the gate's shake; and the push-out functions the
// self-moving units use.

#include "Game/Actors/Props/cActorMovingMesh.h"

#include "Core/math/vec2.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Tovk::vec3;

namespace
{
constexpr float kFrame = 0.0625f; ///< Exact in binary, below the world's 0.1 s clamp.

class tMovingMesh : public cActorMovingMesh
{
public:
    using cActorMovingMesh::mElapsed;
    using cActorMovingMesh::mForward;
    using cActorMovingMesh::mMoving;
};

class tGate : public cActorBaseGate
{
public:
    using cActorBaseGate::mShakeAmplitude;
};

class MovingMesh : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("movingmesh");
        world = &rig->makeWorld();
        world->setPlayState(ePlayState::Running);
    }
    void TearDown() override { rig.reset(); }

    /// A mesh at A = (10, 5, 10) that travels by (4, 0, 0) in `seconds`.
    template <class T = tMovingMesh> T* add(float seconds, float backTime = 0.0f)
    {
        auto* mesh = new T();
        mesh->setVirtualizationEnabled(false);
        mesh->setMoveBy(vec3(4.0f, 0.0f, 0.0f));
        mesh->setMoveTime(seconds);
        mesh->setMoveBackTime(backTime);
        mesh->setPosition(vec3(10.0f, 5.0f, 10.0f));
        rig->addActor(mesh);
        return mesh;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
};

TEST_F(MovingMesh, TravelsToBAndBackComingToRestAFrameShortOfA)
{
    tMovingMesh* mesh = add(0.5f);
    mesh->startMovingAB(0, nullptr);
    // Each frame places the mesh by the time before its step: 8 frames of 1/16 s reach 0.5 s, the
    // ninth is placed at B and stops.
    rig->steps(4, kFrame);
    EXPECT_FLOAT_EQ(mesh->getPosition().x, 10.0f + 4.0f * 3.0f / 8.0f);
    rig->steps(5, kFrame);
    EXPECT_FALSE(mesh->mMoving);
    EXPECT_FLOAT_EQ(mesh->getPosition().x, 14.0f);

    mesh->startMovingAB(0, nullptr); // already headed for B: nothing
    rig->steps(3, kFrame);
    EXPECT_FALSE(mesh->mMoving);
    EXPECT_FLOAT_EQ(mesh->getPosition().x, 14.0f);

    mesh->startMoving(0, nullptr); // turns round
    rig->steps(12, kFrame);
    EXPECT_FALSE(mesh->mMoving);
    EXPECT_FLOAT_EQ(mesh->mElapsed, 0.0f);
    EXPECT_FLOAT_EQ(mesh->getPosition().x, 10.0f + 4.0f / 8.0f); // one frame's travel short of A
}

TEST_F(MovingMesh, TheVehicleTouchingItHoldsItForExactlyThoseFrames)
{
    cActorVehicle* vehicle = world->getPlayerVehicle(0);
    ASSERT_NE(vehicle, nullptr);
    tMovingMesh* mesh = add(1.0f);
    mesh->startMovingAB(0, nullptr);
    rig->steps(4, kFrame);
    const float elapsed = mesh->mElapsed;
    const float x = mesh->getPosition().x;
    cCollisionInfo info;
    for (int frame = 0; frame < 3; ++frame)
    {
        mesh->handleHit(info, vehicle);
        rig->step(kFrame);
    }
    EXPECT_FLOAT_EQ(mesh->mElapsed, elapsed);
    EXPECT_FLOAT_EQ(mesh->getPosition().x, x);
    rig->step(kFrame);
    EXPECT_FLOAT_EQ(mesh->mElapsed, elapsed + kFrame);
}

TEST_F(MovingMesh, ReturnsByItselfAfterItsWaitAtB)
{
    tMovingMesh* mesh = add(0.25f, 0.5f);
    mesh->startMovingAB(0, nullptr);
    rig->steps(5, kFrame); // at B; the wait starts counting in the frame it stops
    ASSERT_FALSE(mesh->mMoving);
    rig->steps(6, kFrame); // 7/16 s of the half second in all
    EXPECT_FALSE(mesh->mMoving);
    EXPECT_TRUE(mesh->mForward);
    rig->step(kFrame);
    EXPECT_TRUE(mesh->mMoving);
    EXPECT_FALSE(mesh->mForward);
    rig->steps(8, kFrame);
    EXPECT_FALSE(mesh->mMoving);
    EXPECT_LT(mesh->getPosition().x, 14.0f);
}

TEST_F(MovingMesh, WithoutTravelTimeItJumpsToTheEndItHeadsFor)
{
    tMovingMesh* mesh = add(0.0f);
    mesh->startMovingAB(0, nullptr);
    rig->step(kFrame);
    EXPECT_FALSE(mesh->mMoving);
    EXPECT_FLOAT_EQ(mesh->getPosition().x, 14.0f);
    mesh->startMoving(0, nullptr);
    rig->step(kFrame);
    EXPECT_FALSE(mesh->mMoving);
    EXPECT_FLOAT_EQ(mesh->getPosition().x, 10.0f); // back at A, not left at B
}

TEST_F(MovingMesh, AHitGateShakesForAMoment)
{
    tGate* gate = add<tGate>(1.0f);
    int bonus = 0;
    EXPECT_EQ(gate->addDamage(10, vec3(), nullptr, bonus), 10);
    EXPECT_FLOAT_EQ(gate->mShakeAmplitude, 0.25f);
    rig->step(0.03125f); // 0.25 - 5 x 1/32
    EXPECT_FLOAT_EQ(gate->mShakeAmplitude, 0.09375f);
    rig->step(0.03125f);
    EXPECT_LE(gate->mShakeAmplitude, 0.0f);
}

TEST(ResolveCollision, ACircleLeavesARectangleByTheNearestSide)
{
    const sRect rect{0.0f, 10.0f, 0.0f, 4.0f};
    struct
    {
        Tovk::vec2 point;
        float radius;
        bool touched;
        Tovk::vec2 after;
    } const cases[] = {
        {{0.0f, 2.0f}, 1.0f, true, {-1.0f, 2.0f}},   // centre on the min x edge: out to min x - r
        {{9.5f, 2.0f}, 1.0f, true, {11.0f, 2.0f}},   // inside, nearest the max x side
        {{5.0f, 0.5f}, 1.0f, true, {5.0f, -1.0f}},   // inside, nearest the min y side
        {{5.0f, 3.8f}, 1.0f, true, {5.0f, 5.0f}},    // inside, nearest the max y side
        {{-0.5f, 2.0f}, 1.0f, true, {-1.0f, 2.0f}},  // overlapping from outside: pushed to r
        {{13.0f, 8.0f}, 5.0f, false, {13.0f, 8.0f}}, // 5 from the corner: touching is not overlapping
        {{12.0f, 6.0f},
         5.0f,
         true,
         {10.0f + 2.0f * 5.0f / std::sqrt(8.0f), 4.0f + 2.0f * 5.0f / std::sqrt(8.0f)}},
        {{20.0f, 2.0f}, 1.0f, false, {20.0f, 2.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        Tovk::vec2 p = c.point;
        EXPECT_EQ(resolveCollision(p, c.radius, rect), c.touched);
        EXPECT_NEAR(p.x, c.after.x, 1e-5f);
        EXPECT_NEAR(p.y, c.after.y, 1e-5f);
    }
}

TEST(ResolveCollision, ASphereInsideABoxMovesByItsRadiusFromTheCentre)
{
    const sBox box{0.0f, 0.0f, 0.0f, 4.0f, 4.0f, 4.0f};
    struct
    {
        vec3 point;
        bool touched;
        vec3 after;
    } const cases[] = {
        {{2.0f, 2.0f, 2.0f}, true, {2.0f, 2.0f, 2.0f}}, // the exact centre: a contact, no move
        {{3.0f, 2.0f, 2.0f}, true, {4.0f, 2.0f, 2.0f}}, // one radius on from where it is
        {{4.5f, 2.0f, 2.0f}, true, {5.0f, 2.0f, 2.0f}}, // outside, overlapping: out to r
        {{6.0f, 2.0f, 2.0f}, false, {6.0f, 2.0f, 2.0f}},
    };
    for (const auto& c : cases)
    {
        vec3 p = c.point;
        EXPECT_EQ(resolveCollision(p, 1.0f, box), c.touched);
        EXPECT_NEAR(p.x, c.after.x, 1e-5f);
        EXPECT_NEAR(p.y, c.after.y, 1e-5f);
        EXPECT_NEAR(p.z, c.after.z, 1e-5f);
    }
}

} // namespace
