// Checkpoints in the world of a drive: hidden ones record nothing, a shown one is passed once by the
// player's vehicle itself, and the chain link resolves in the world.

#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Markers/cActorWaypoint.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/cProperty.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <memory>

using Tovk::vec3;

namespace
{

class tDerivedVehicle : public cActorVehicle
{
    TOVK_OBJECT(tDerivedVehicle, cActorVehicle)
public:
    static void registerClass() { Reflect::begin(); }
};

class CheckPoint : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("checkpoint");
        world = &rig->makeWorld();
        world->setPlayState(ePlayState::Running);
        vehicle = world->getPlayerVehicle(0);
        if (!tDerivedVehicle::mClassInfo)
            tDerivedVehicle::registerClass();
    }
    void TearDown() override { rig.reset(); }

    cActorCheckPoint* add()
    {
        auto* checkpoint = new cActorCheckPoint();
        checkpoint->setPosition(vec3(30.0f, 0.0f, 30.0f));
        rig->addActor(checkpoint);
        return checkpoint;
    }

    /// The contact pass reporting the actor in the checkpoint's box, then the frame.
    void driveThrough(cActorCheckPoint& checkpoint, Tovk::cActor* other, int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            cCollisionInfo info;
            checkpoint.handleHit(info, other);
            rig->step();
        }
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* vehicle = nullptr;
};

TEST_F(CheckPoint, IsMadeHiddenWithAGateOfItsOwnSize)
{
    cActorCheckPoint* checkpoint = add();
    EXPECT_FALSE(checkpoint->isVisible());
    EXPECT_FALSE(checkpoint->isActivated());
    EXPECT_EQ(checkpoint->getScaleMod().x, 6.0f);
    EXPECT_EQ(checkpoint->getScaleMod().y, 7.0f);
    EXPECT_EQ(checkpoint->getScaleMod().z, 2.0f);
    EXPECT_EQ(checkpoint->getCPTime(), 20.0f);
    EXPECT_EQ(checkpoint->getPortalID(), -1);
}

TEST_F(CheckPoint, OnlyAShownCheckpointIsPassedAndOnlyByTheVehicleItself)
{
    ASSERT_NE(vehicle, nullptr);
    cActorCheckPoint* checkpoint = add();
    driveThrough(*checkpoint, vehicle, 3); // hidden: nothing
    EXPECT_FALSE(checkpoint->isActivated());

    checkpoint->setVisible(true);
    tDerivedVehicle lookAlike;
    driveThrough(*checkpoint, &lookAlike, 2);
    EXPECT_FALSE(checkpoint->isActivated());

    // A vehicle that stood inside while it was hidden passes in the first frame it is shown.
    driveThrough(*checkpoint, vehicle);
    EXPECT_TRUE(checkpoint->isActivated());
    EXPECT_FALSE(checkpoint->isVisible());
}

TEST_F(CheckPoint, PassingTwiceHasNoSecondEffect)
{
    ASSERT_NE(vehicle, nullptr);
    cActorCheckPoint* checkpoint = add();
    checkpoint->setVisible(true);
    driveThrough(*checkpoint, vehicle);
    ASSERT_TRUE(checkpoint->isActivated());
    rig->steps(3);

    checkpoint->setVisible(true); // shown again by a mode
    driveThrough(*checkpoint, vehicle, 2);
    EXPECT_TRUE(checkpoint->isVisible()); // not passed again, so not hidden again
}

TEST_F(CheckPoint, TheNextLinkResolvesInTheWorld)
{
    cActorCheckPoint* first = add();
    auto* next = new cActorWaypoint();
    next->setUID(5150);
    rig->addActor(next);
    EXPECT_EQ(first->getNextWaypoint(), nullptr);
    first->addNextWaypoint(Tovk::cActorRef(5150));
    EXPECT_EQ(first->getNextWaypoint(), next);
    first->addNextWaypoint(Tovk::cActorRef(5151)); // a later link replaces the earlier one
    EXPECT_EQ(first->getNextWaypoint(), nullptr);
}

} // namespace
