#pragma once
// A real challenge mode started the way the world starts it: a flat level built in code with a portal
// and the challenge's nodes linked to it, the world's own challenge set-up, and whole frames after.

#include "ChallengeTestWorld.h"

#include "Core/object/dyn_cast.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/ePlayState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace modetest
{

constexpr unsigned kPortalUid = 7000;
constexpr float kFrame = 0.1f; ///< s; the longest step the world takes.

/// The portal of the built level and the nodes a test links to it.
struct sLevelBuilder
{
    cLevel* level = nullptr;
    cNode_Actor* portal = nullptr;
    unsigned nextUid = kPortalUid + 1;

    /// A node of the challenge: linked to the portal unless `linked` is false.
    cNode_Actor* add(const char* templateName, Tovk::vec3 position,
                     std::vector<std::pair<const char*, const char*>> properties = {}, bool linked = true)
    {
        cNode_Actor* node = challengetest::addNode(*level, templateName, nextUid++, position, properties);
        if (linked)
            challengetest::link(*level, node, portal, nextUid++);
        return node;
    }
    void chain(cNode_Actor* from, cNode_Actor* to) { challengetest::link(*level, from, to, nextUid++); }
};

class ModeRig : public testing::Test
{
protected:
    void TearDown() override
    {
        rig.reset();
        challengetest::gBuildLevel = nullptr;
    }

    /// The drive on a level of the portal and what `build` adds, the challenge not started yet.
    void makeDrive(const std::function<void(sLevelBuilder&)>& build)
    {
        challengetest::gBuildLevel = [build](cLevel& level)
        {
            sLevelBuilder builder{&level};
            builder.portal =
                challengetest::addNode(level, "GameModePortal", kPortalUid, {0.0f, 0.0f, -50.0f});
            build(builder);
        };
        rig = std::make_unique<testsupport::GameplayWorldRig>("modes");
        world = &rig->makeWorldOf<challengetest::tWorld>();
        world->useRealModes = true;
        world->setPlayState(ePlayState::Running);
        vehicle = world->getPlayerVehicle(0);
    }

    /// The world's own start of a challenge of `mode` at the portal (its second phase).
    template <class Mode> Mode* start(int mode, int difficulty = 0, float parameter = -1.0f, int xp = 100)
    {
        sChallengeData record;
        record.mGameMode = mode;
        record.mPortalId = static_cast<int>(kPortalUid);
        record.mXpReward = xp;
        record.mGemReward = 0;
        record.mDifficulty = difficulty;
        record.mModeParam = parameter;
        record.mModeParam2 = -1.0f;
        world->createGMComponent(record);
        return dynamic_cast<Mode*>(world->getRunningChallenge());
    }

    /// Frames until the countdown has started play.
    void countDown() { rig->steps(42, kFrame); }
    /// Frames until the world has let go of the finished mode.
    void runOut(int frames = 60) { rig->steps(frames, kFrame); }

    void placeCar(Tovk::vec3 position)
    {
        vehicle->setMatrix(position, vehicle->getOrientation());
        rig->step(kFrame);
    }

    /// The text of the mode's HUD element.
    std::string element(int kind) const
    {
        cComponentGameMode* mode = world->getRunningChallenge();
        return mode ? challengetest::textOf(mode->getGUIElement(kind)) : std::string();
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    challengetest::tWorld* world = nullptr;
    cActorVehicle* vehicle = nullptr;
};

/// The first actor of the challenge of class T.
template <class T> T* challengeActor(cGameWorldFreeRoam& world, int skip = 0)
{
    for (const Tovk::weak_ptr<Tovk::cActor>& entry : world.getChallengeActors())
        if (auto* actor = Tovk::dyn_cast<T>(entry.get()))
            if (skip-- == 0)
                return actor;
    return nullptr;
}

} // namespace modetest
