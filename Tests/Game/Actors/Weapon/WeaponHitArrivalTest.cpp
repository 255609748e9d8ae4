// A zombie hit by the vehicle's weapon takes the damage only when the tracer reaches it, after the
// distance over 140 units a second, and a shotgun's pellets on one zombie land together with their
// falloff.

#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <LinearMath/btTransform.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using Tovk::vec3;

namespace
{
constexpr int kMachineGun = 0;
constexpr int kShotgun = 1;
constexpr float kFrame = 0.0625f;                     ///< Exact in binary, below the world's 0.1 s clamp.
constexpr float kTracerSpeed = 140.0f;                ///< Units per second.
constexpr float kFrameFlight = kTracerSpeed * kFrame; ///< 8.75 units flown in one frame.

/// A still zombie-side destroyable that keeps the damage of every blast that reaches it.
class tZombieTarget : public cActorDestroyable
{
public:
    tZombieTarget() { mSideCode = eSideCode::Zombie; }
    void inExplosionArea(vec3, float, float, float, int damage, bool) override { blasts.push_back(damage); }
    std::vector<int> blasts;
};

class WeaponHitArrival : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("hitarrival");
        world = &rig->makeWorld();
        // The vehicle under test stands away from the world's own car, whose view alone keeps actors
        // live; its targets must stay in the world wherever that view looks.
        world->setVirtualizationOn(false);
        cActorVehicle* driven = world->getPlayerVehicle(0);
        ASSERT_NE(driven, nullptr);
        driven->setWeaponEnabled(false);
        vehicle = new cActorVehicle();
        vehicle->setVehicleData(driven->getVehicleData());
        vehicle->setMatrix(vec3(40.0f, world->getGroundHeight(40.0f, -40.0f) + 1.0f, -40.0f), Tovk::quat());
        rig->addActor(vehicle);
        vehicle->applyTuning(driven->getVehicleData(), true);
        vehicle->setWeaponEnabled(false);
        rig->steps(30, kFrame);
        world->setPlayState(ePlayState::Running);
        frame = vehicle->getBone()->getMatrix();
    }
    void TearDown() override { rig.reset(); }

    vec3 ahead(float distance) const
    {
        const btVector3 p = frame.getOrigin() + frame.getBasis().getColumn(2) * distance;
        return vec3(p.x(), p.y(), p.z());
    }

    /// A zombie target `distance` ahead, listed by one frame with the weapon held.
    tZombieTarget* addZombie(float distance)
    {
        auto* target = new tZombieTarget();
        target->setPosition(ahead(distance));
        rig->addActor(target);
        rig->step(kFrame);
        return target;
    }

    /// Fires in one frame, then holds the weapon; the number of frames after the firing frame until
    /// the first blast reaches `target`, or -1 within `limit` frames.
    int framesUntilHit(tZombieTarget& target, int limit)
    {
        vehicle->setWeaponEnabled(true);
        rig->step(kFrame);
        vehicle->setWeaponEnabled(false);
        if (!target.blasts.empty())
            return 0;
        for (int i = 1; i <= limit; ++i)
        {
            rig->step(kFrame);
            if (!target.blasts.empty())
                return i;
        }
        return -1;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* vehicle = nullptr;
    btTransform frame;
};

TEST_F(WeaponHitArrival, TheDamageLandsInTheFrameTheTracerArrives)
{
    // Targets stand (k + 1/2) frames of flight away, so that the muzzle's offset from the body and the
    // shot's scatter (each well under half a frame's 8.75 units) cannot move the arrival to another
    // frame. The firing frame already counts its time, so the flight of (k + 1/2) frames ends in the
    // k-th frame after it. All stand within the targeting triangle's 40 units ahead.
    for (int k : {1, 2, 3})
    {
        SCOPED_TRACE(testing::Message() << "k " << k);
        vehicle->createTurretById(kMachineGun);
        tZombieTarget* zombie = addZombie(kFrameFlight * (float(k) + 0.5f));
        EXPECT_EQ(framesUntilHit(*zombie, 10), k);
        EXPECT_EQ(zombie->blasts.size(), 1u);
        world->releaseActor(zombie);
        rig->step(kFrame);
    }
}

TEST_F(WeaponHitArrival, AShotgunsPelletsOnOneZombieFallOffAndLandTogether)
{
    vehicle->createTurretById(kShotgun);
    tZombieTarget* zombie = addZombie(kFrameFlight * 2.5f);
    EXPECT_EQ(framesUntilHit(*zombie, 10), 2);
    // Base 12 at level 0, four pellets: trunc(12 x 1, 12 x 0.85, 12 x 0.7225, 12 x 0.614125).
    std::vector<int> expected = {12, 10, 8, 7};
    std::vector<int> landed = zombie->blasts;
    std::sort(landed.begin(), landed.end(), std::greater<int>());
    EXPECT_EQ(landed, expected);
}

} // namespace
