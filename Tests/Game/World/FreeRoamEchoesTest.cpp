// Zombie echoes: a killed zombie comes back where it was placed once its delay runs out, and the
// challenges bring echoes back early by place and by kind.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/world/cActor.h"
#include "Game/Actors/Markers/cActorPlayerStart.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/World/cLevelResourceHelper.h"

#include <gtest/gtest.h>

#include <vector>

using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;
using Tovk::vec3;

namespace
{

// The echoes bring back whatever actor template they hold; the level's start marker is one that
// every level has.
constexpr const char* kEchoTemplate = "playerStartPos";

/// Live and virtual actors of the start marker's class.
std::vector<Tovk::cActor*> markers(tWorld& world)
{
    std::vector<Tovk::cActor*> found;
    for (const auto& actor : world.getActors())
        if (Tovk::dyn_cast<cActorPlayerStart>(actor.get()))
            found.push_back(actor.get());
    for (const sVirtualActor& entry : world.getVirtualActors())
        if (entry.mActive && Tovk::dyn_cast<cActorPlayerStart>(entry.mActor.get()))
            found.push_back(entry.mActor.get());
    return found;
}

} // namespace

TEST(FreeRoamEchoes, AnEchoComesBackOnTheFrameAfterItsDelayRunsOutRaisedByHalfItsRadius)
{
    GameplayWorldRig rig("freeroam-echoes");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cNodeTemplate* marker = cNodeTemplate::get(kEchoTemplate);
    ASSERT_NE(marker, nullptr);
    const float radius = cLevelResourceHelper::mSingleton->getTemplateRadius(kEchoTemplate);

    struct Case
    {
        float delay;
        int framesBefore; ///< Whole frames of 1/60 s that still leave the timer at 0 or more.
    } cases[] = {{0.0f, 0}, {0.04f, 2}};
    for (const Case& c : cases)
    {
        const size_t before = markers(world).size();
        world.addEcho(vec3(10.0f, 2.0f, -5.0f), c.delay, marker, eZombieType::Basic);
        for (int i = 0; i < c.framesBefore; ++i)
            rig.step();
        EXPECT_EQ(world.getZombieEchoes().size(), 1u) << c.delay;
        EXPECT_EQ(markers(world).size(), before) << c.delay;

        rig.step();
        EXPECT_TRUE(world.getZombieEchoes().empty()) << c.delay;
        const std::vector<Tovk::cActor*> after = markers(world);
        ASSERT_EQ(after.size(), before + 1) << c.delay;
        const vec3 at = after.back()->getPosition();
        EXPECT_FLOAT_EQ(at.x, 10.0f);
        EXPECT_FLOAT_EQ(at.y, 2.0f + radius * 0.5f);
        EXPECT_FLOAT_EQ(at.z, -5.0f);
    }
}

TEST(FreeRoamEchoes, AKilledZombieLeavesAnEchoOfItsKindTemplateAndDelay)
{
    GameplayWorldRig rig("freeroam-echo-kill");
    tWorld& world = rig.makeWorldOf<tWorld>();
    Tovk::shared_ptr<cActorZombie> zombie(new cActorZombie());
    zombie->setZombieType(eZombieType::Spitter);
    zombie->setSpawnTemplate(cNodeTemplate::get(kEchoTemplate));
    zombie->setRespawnTime(30.0f);

    world.handleZombieEchoes(zombie.get(), zombie->getRespawnTime());
    ASSERT_EQ(world.getZombieEchoes().size(), 1u);
    const sZombieEcho* echo = world.getZombieEchoes()[0];
    EXPECT_EQ(echo->mZombieType, eZombieType::Spitter);
    EXPECT_EQ(echo->mTemplate, cNodeTemplate::get(kEchoTemplate));
    EXPECT_FLOAT_EQ(echo->mTimer, 30.0f);

    // A template that is no actor template brings nothing back.
    world.spawnZombieFromEcho(nullptr, vec3(0.0f, 0.0f, 0.0f));
    world.handleZombieEchoes(nullptr, 1.0f);
    EXPECT_EQ(world.getZombieEchoes().size(), 1u);
}

TEST(FreeRoamEchoes, ResetBringsBackEchoesByPlaceByKindOrBoth)
{
    GameplayWorldRig rig("freeroam-echo-reset");
    tWorld& world = rig.makeWorldOf<tWorld>(false);
    // Squared distances from the origin: 0, 2500, 40000 and 50.
    const vec3 places[] = {vec3(0.0f, 0.0f, 0.0f), vec3(50.0f, 0.0f, 0.0f), vec3(200.0f, 0.0f, 0.0f),
                           vec3(5.0f, 0.0f, 5.0f)};
    const eZombieType::Enum kinds[] = {eZombieType::Armored, eZombieType::Armored, eZombieType::Charger,
                                       eZombieType::Charger};
    struct Case
    {
        float radiusSquared;
        int kind;
        bool reset[4];
    } cases[] = {
        {10000.0f, -1, {true, true, false, true}},                    // Within 100 of the centre, any kind.
        {-1.0f, eZombieType::Charger, {false, false, true, true}},    // Every charger, wherever.
        {10000.0f, eZombieType::Armored, {true, true, false, false}}, // Armoured ones within 100.
        {2000.0f, eZombieType::Charger, {false, false, false, true}},
        {-1.0f, -1, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        world.clearEchoes();
        for (int i = 0; i < 4; ++i)
            world.addEcho(places[i], 100.0f, nullptr, kinds[i]);
        world.resetZombieEchoes(vec3(0.0f, 0.0f, 0.0f), c.radiusSquared,
                                static_cast<eZombieType::Enum>(c.kind));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(world.getZombieEchoes()[i]->mTimer == 0.0f, c.reset[i])
                << "case r2=" << c.radiusSquared << " kind=" << c.kind << " echo " << i;
    }
}
