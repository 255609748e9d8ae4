// The challenge trigger tells the running mode when the player enters and leaves it, only while the
// drive is playing; the challenge mesh stretches its model by its ScaleMod.

#include "Core/object/cClassInfo.h"
#include "Core/object/cProperty.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Challenges/cActorChallengeMesh.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/ChallengeWorld.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Tovk::vec3;

/// A running mode that writes down what its triggers tell it.
class tListeningMode : public cComponentGameMode
{
public:
    using cComponentGameMode::cComponentGameMode;
    // Both callbacks write into one list as a word and the kind number, so a test can compare
    // order, count and type at once: entering a trigger of kind 1 adds "enter 1".
    void onTriggerEntered(int kind) override { heard.push_back("enter " + std::to_string(kind)); }
    void onTriggerExit(int kind) override { heard.push_back("exit " + std::to_string(kind)); }
    std::vector<std::string> heard;
};

// Googletest builds a new fixture for each test, so every test starts with its own world and an
// empty record. The car is never driven into a trigger; hits are handed to the trigger directly.
class ChallengeTrigger : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorldOf<testsupport::ChallengeWorld>();
        world->setPlayState(ePlayState::Running);
        vehicle = world->getPlayerVehicle(0);
        mode = new tListeningMode(world, sChallengeData{});
        world->setRunning(mode);
    }

    // The type and position are set before the trigger joins the world. The returned pointer is
    // for use during the test, and nothing here deletes it.
    cActorChallengeTrigger* add(int type)
    {
        auto* trigger = new cActorChallengeTrigger();
        trigger->setCType(type);
        trigger->setPosition(vec3(40.0f, 0.0f, 40.0f));
        rig.addActor(trigger);
        return trigger;
    }

    /// Frames with the car inside (true) or away (false).
    void frame(cActorChallengeTrigger& trigger, bool inside, int playState = ePlayState::Running)
    {
        // The play state is set again before every step, so each frame runs in the state its
        // caller names. The hit has to come before the step: a step with no hit since the last one
        // is what the trigger takes as the car having left.
        world->setPlayState(playState);
        if (inside)
        {
            cCollisionInfo info;
            trigger.handleHit(info, vehicle);
        }
        rig.step();
    }

    // The rig makes the world, and the raw pointers below are filled from it in SetUp, so they are
    // of use only while the rig lives.
    testsupport::GameplayWorldRig rig{"challengetrigger"};
    testsupport::ChallengeWorld* world = nullptr;
    cActorVehicle* vehicle = nullptr;
    tListeningMode* mode = nullptr;
};

TEST_F(ChallengeTrigger, IsATenUnitBoxOfTypeBasicThatBelongsToNoChallenge)
{
    cActorChallengeTrigger trigger;
    EXPECT_EQ(trigger.getScaleMod().x, 10.0f);
    EXPECT_EQ(trigger.getScaleMod().y, 10.0f);
    EXPECT_EQ(trigger.getScaleMod().z, 10.0f);
    EXPECT_EQ(trigger.getCType(), eChallengeTriggerType::Basic);
    EXPECT_EQ(trigger.getPortalID(), -1);
    // The class info and the property are asserted because the lines after them dereference the
    // pointers; a failure ends the test there instead of crashing it.
    ASSERT_NE(cActorChallengeTrigger::mClassInfo, nullptr);
    Tovk::cProperty* type = cActorChallengeTrigger::mClassInfo->getProperty("CType");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getAttributes().groupName, "Gamelogic");
    ASSERT_NE(type->getAttributes().enumItems, nullptr);
    EXPECT_EQ(type->getAttributes().enumItems->size(), 2u);
    // Properties are set from text: "1" is parsed and stored as the type whose value is ActionCam.
    type->fromString(&trigger, "1");
    EXPECT_EQ(trigger.getCType(), eChallengeTriggerType::ActionCam);
    cActorChallengeTrigger::mClassInfo->getProperty("PortalID")->fromString(&trigger, "4711");
    EXPECT_EQ(trigger.getPortalID(), 4711);
}

// Five frames give three reports, since only a change counts: in, still in, out, still out, in
// again.
TEST_F(ChallengeTrigger, TellsTheRunningModeOfEnteringAndLeavingWithItsType)
{
    cActorChallengeTrigger* trigger = add(eChallengeTriggerType::ActionCam);
    frame(*trigger, true);
    frame(*trigger, true);
    frame(*trigger, false);
    frame(*trigger, false);
    frame(*trigger, true);
    EXPECT_EQ(mode->heard, (std::vector<std::string>{"enter 1", "exit 1", "enter 1"}));
    EXPECT_TRUE(trigger->getActive()); // its actions report; they do not switch it
}

// The play state gates the report, not the tracking. The car is noted as inside during PreStart
// without a word, so the first Running frame without a hit gives "exit 0". The later entry is
// heard, but the exit that falls in WaitResults is not.
TEST_F(ChallengeTrigger, OnlyWhileTheDriveIsPlayingEitherWay)
{
    cActorChallengeTrigger* trigger = add(eChallengeTriggerType::Basic);
    frame(*trigger, true, ePlayState::PreStart);
    frame(*trigger, true, ePlayState::PreStart);
    EXPECT_TRUE(mode->heard.empty());
    frame(*trigger, false, ePlayState::Running); // left, but it had not been entered while playing
    frame(*trigger, true, ePlayState::Running);
    frame(*trigger, false, ePlayState::WaitResults);
    EXPECT_EQ(mode->heard, (std::vector<std::string>{"exit 0", "enter 0"}));
}

TEST_F(ChallengeTrigger, OneHitSwitchesItselfOffAfterTheFirstEntry)
{
    cActorChallengeTrigger* trigger = add(eChallengeTriggerType::Basic);
    trigger->setOneHit(true);
    frame(*trigger, true);
    EXPECT_FALSE(trigger->getActive());
    // Once switched off, the trigger reports neither this exit nor the entry after it, so the list
    // stays at one line.
    frame(*trigger, false);
    frame(*trigger, true);
    EXPECT_EQ(mode->heard, (std::vector<std::string>{"enter 0"}));
}

TEST_F(ChallengeTrigger, MeshStretchesItsModelByScaleModOnTopOfItsScale)
{
    auto* mesh = new cActorChallengeMesh();
    mesh->setRenderModelFilename("models/gameobjects/challenge_ring.r3d");
    mesh->setPosition(vec3(10.0f, 2.0f, 30.0f));
    mesh->setScale(2.0f);
    cActorChallengeMesh::mClassInfo->getProperty("ScaleMod")->fromString(mesh, "3 1 0.5");
    rig.addActor(mesh);
    ASSERT_NE(mesh->getNode(), nullptr);
    float x, y, z, sx, sy, sz;
    mesh->getNode()->getTransform(&x, &y, &z, nullptr, nullptr, nullptr, nullptr, &sx, &sy, &sz);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(z, 30.0f);
    // Each axis is the scale times its ScaleMod: 2 x 3 = 6, 2 x 1 = 2 and 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(sx, 6.0f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    EXPECT_FLOAT_EQ(sz, 1.0f);

    mesh->setScaleMod(vec3(1.0f, 4.0f, 1.0f)); // re-applied at once
    // Read back with no frame in between. The new ScaleMod replaces the old one instead of
    // multiplying it, so x drops from 6 to 2 x 1 = 2 and y becomes 2 x 4 = 8.
    mesh->getNode()->getTransform(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &sx, &sy,
                                  &sz);
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 8.0f);
}

} // namespace
