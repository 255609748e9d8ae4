// A zombie with nothing in sight on the real test ground takes turns to stand and to wander: it
// stands 3 to 8 s, wanders 1 to 4 s, and walks only while it wanders.

#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;
constexpr int kIdle = 0;
constexpr int kWander = 1;

struct tPeriod
{
    int state = kIdle;
    float seconds = 0.0f;
    float walked = 0.0f; ///< Flat distance from its start to its end.
};

float flatDistance(const Tovk::vec3& a, const Tovk::vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

TEST(ZombieWander, StandsThreeToEightSecondsAndWandersOneToFour)
{
    testsupport::GameplayWorldRig rig("wander");
    cGameWorldFreeRoam* world = &rig.makeWorld();
    world->setVirtualizationOn(false);
    cActorVehicle* car = world->getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    const Tovk::vec3 at = car->getPosition();

    auto* zombie = new cActorZombie();
    zombie->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
    zombie->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
    zombie->setPhysicsFilename("models/zombies/walker.xml");
    zombie->setTargetable(true);
    const float x = at.x + zombie->getSeeRadius() + 40.0f;
    zombie->setPosition(Tovk::vec3(x, world->getGroundHeight(x, at.z), at.z));
    rig.addActor(zombie);
    const Tovk::shared_ptr<cActorZombie> hold(zombie);

    // A fresh zombie's idle time is already over, so its first update in play sends it wandering.
    std::vector<tPeriod> periods;
    Tovk::vec3 periodStart = zombie->getPosition();
    for (float t = 0.0f; t < 40.0f; t += kFrame)
    {
        world->setPlayState(ePlayState::Running);
        rig.step();
        ASSERT_EQ(zombie->getTarget(), nullptr) << "nothing is in its sight";
        const int state = zombie->getState();
        ASSERT_TRUE(state == kIdle || state == kWander) << state;
        if (periods.empty() || periods.back().state != state)
        {
            if (!periods.empty())
                periods.back().walked = flatDistance(periodStart, zombie->getPosition());
            periodStart = zombie->getPosition();
            periods.push_back({state, 0.0f, 0.0f});
        }
        periods.back().seconds += kFrame;
    }
    ASSERT_GE(periods.size(), 5u);
    EXPECT_EQ(periods.front().state, kWander);
    EXPECT_LT(periods.front().seconds, 4.0f + 2.0f * kFrame);
    // The last period is cut off by the end of the test and says nothing of its length.
    for (size_t i = 1; i + 1 < periods.size(); ++i)
    {
        const tPeriod& p = periods[i];
        SCOPED_TRACE(testing::Message()
                     << "period " << i << " state " << p.state << " " << p.seconds << " s");
        if (p.state == kWander)
        {
            EXPECT_GE(p.seconds, 1.0f - kFrame);
            EXPECT_LE(p.seconds, 4.0f + 2.0f * kFrame);
            EXPECT_GT(p.walked, 0.1f);
        }
        else
        {
            EXPECT_GE(p.seconds, 3.0f - kFrame);
            EXPECT_LE(p.seconds, 8.0f + 2.0f * kFrame);
        }
    }
}

} // namespace
