// Land mines and scripted explosions on the real test ground: the fuse distance measured flat from the
// zombie's centre with its 0.9 added, the delay, the car that neither sets a mine off nor is hurt by
// it, an explosion that goes off each time it is activated, and the ones placed on the map.

#include "../Zombies/KindsWorld.h"

#include "Game/Actors/Mines/cActorExplosion.h"
#include "Game/Actors/Mines/cActorMine.h"
#include "Game/Actors/Triggers/cActorTrigger.h"

#include <gtest/gtest.h>

#include <cmath>

using kindstest::dressed;
using kindstest::KindsWorld;
using kindstest::tBlastProbe;

namespace
{

cActorZombie* standingZombie()
{
    auto* zombie = dressed(new cActorZombie(), "zombie_basic");
    zombie->setMaxVelocity(0.0f);
    return zombie;
}

TEST(Mine, GoesOffForAZombieWithinItsRadiusPlusNineTenthsMeasuredFlat)
{
    // ProxyRadius 1.5: 1.7 squared is 2.89, below 2.25 + 0.81 = 3.06; 1.8 squared is 3.24.
    struct tCase
    {
        const char* name;
        float distance;
        float below; ///< The mine lies this far under the zombie's feet.
        bool goesOff;
        bool kills; ///< Its blast of radius 3 is measured in full: 6 below, it misses the zombie.
    } cases[] = {{"at 1.7", 1.7f, 0.0f, true, true},
                 {"at 1.8", 1.8f, 0.0f, false, false},
                 {"at 1.7, 6 below", 1.7f, 6.0f, true, false}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        KindsWorld w("mine");
        ASSERT_NE(w.car, nullptr);
        auto* mine = w.place(new cActorMine(), 40.0f, 0.0f, -c.below);
        const Tovk::shared_ptr<cActorMine> hold(mine);
        EXPECT_EQ(mine->getProxyRadius(), 1.5f);
        auto* zombie = w.place(standingZombie(), 40.0f + c.distance, 0.0f);
        const Tovk::shared_ptr<cActorZombie> holdZombie(zombie);
        w.play(30);
        EXPECT_EQ(w.inWorld(mine), !c.goesOff);
        // Its 500 damage kills the zombie.
        EXPECT_EQ(zombie->getHealth() <= 0, c.kills);
    }
}

TEST(Mine, BlowsUpSetOffTimeAfterItIsTriggered)
{
    struct tCase
    {
        float setOffTime;
        int frames; ///< From the frame that triggers it to the blast, at 64 frames a second.
    } cases[] = {{0.0f, 1}, {0.5f, 33}};
    constexpr float kStep = 1.0f / 64.0f; // the fuse adds up exactly
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.setOffTime);
        KindsWorld w("minefuse");
        ASSERT_NE(w.car, nullptr);
        auto* mine = new cActorMine();
        mine->setSetOffTime(c.setOffTime);
        w.place(mine, 40.0f, 0.0f);
        const Tovk::shared_ptr<cActorMine> hold(mine);
        auto* probe = w.place(new tBlastProbe(), 41.0f, 0.0f);
        w.place(standingZombie(), 40.0f, 1.0f);
        w.playUntil(
            1.0f, [&] { return mine->isTriggered(); }, kStep);
        ASSERT_TRUE(mine->isTriggered());
        const int frames = w.playUntil(
            2.0f, [&] { return !w.inWorld(mine); }, kStep);
        EXPECT_EQ(frames, c.frames);
        ASSERT_EQ(probe->blasts.size(), 1u);
        EXPECT_EQ(probe->blasts[0].radius, 3.0f);
        EXPECT_EQ(probe->blasts[0].force, 400.0f);
        EXPECT_EQ(probe->blasts[0].damage, 500);
    }
}

TEST(Mine, TheCarNeitherSetsItOffNorTakesItsBlast)
{
    KindsWorld w("minecar");
    ASSERT_NE(w.car, nullptr);
    const Tovk::vec3 car = w.car->getPosition();
    auto* mine = new cActorMine();
    mine->setPosition(Tovk::vec3(car.x, w.world->getGroundHeight(car.x, car.z), car.z));
    w.rig.addActor(mine);
    const Tovk::shared_ptr<cActorMine> hold(mine);
    const int health = w.car->getHealth();
    w.play(60);
    EXPECT_TRUE(w.inWorld(mine));
    EXPECT_FALSE(mine->isTriggered());
    cActorZombie* zombie = standingZombie();
    zombie->setAttackCooldown(1000.0f); // it must not bite the car first
    w.place(zombie, 0.0f, 1.0f);
    w.play(30);
    EXPECT_FALSE(w.inWorld(mine));
    EXPECT_EQ(w.car->getHealth(), health);
}

TEST(Mine, BlinksItsFlareOnAndOffEveryThreeTenths)
{
    KindsWorld w("mineblink");
    auto* mine = new cActorMine();
    mine->setRenderModelFilename("models/gameobjects/mine.r3d");
    w.place(mine, 40.0f, 0.0f);
    w.play(1);
    ASSERT_GE(mine->getFlareMesh(), 0);
    const bool first = mine->isFlareOn();
    const int frames = w.playUntil(1.0f, [&] { return mine->isFlareOn() != first; });
    EXPECT_LE(frames, 20);
    EXPECT_EQ(w.playUntil(1.0f, [&] { return mine->isFlareOn() == first; }), 18)
        << "0.3 s at 60 frames a second";
}

TEST(Mine, ShotDownItIsInertAndStaysBlinking)
{
    KindsWorld w("mineshot");
    ASSERT_NE(w.car, nullptr);
    auto* mine = new cActorMine();
    mine->setRenderModelFilename("models/gameobjects/mine.r3d");
    w.place(mine, 40.0f, 0.0f);
    const Tovk::shared_ptr<cActorMine> hold(mine);
    auto* probe = w.place(new tBlastProbe(), 41.0f, 0.0f);
    w.play(2);
    int bonus = 0;
    mine->addDamage(cActorMine::kHealth, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
    w.play(1);
    ASSERT_LE(mine->getHealth(), 0);
    // A zombie right over it a second long: no fuse, no blast.
    w.place(standingZombie(), 40.0f, 0.5f);
    const bool flare = mine->isFlareOn();
    bool blinked = false;
    w.playUntil(1.0f,
                [&]
                {
                    blinked = blinked || mine->isFlareOn() != flare;
                    return false;
                });
    EXPECT_TRUE(w.inWorld(mine));
    EXPECT_FALSE(mine->isTriggered());
    EXPECT_TRUE(probe->blasts.empty());
    EXPECT_TRUE(blinked);
}

TEST(ScriptedExplosion, GoesOffEachTimeItIsActivatedAndSparesTheCar)
{
    KindsWorld w("explosion");
    ASSERT_NE(w.car, nullptr);
    auto* explosion = w.place(new cActorExplosion(), 2.0f, 0.0f);
    auto* probe = w.place(new tBlastProbe(), 4.0f, 0.0f);
    w.play(2); // the world lists the probe from its next frame on
    const int health = w.car->getHealth();
    explosion->activate(0, nullptr);
    explosion->activate(0, nullptr);
    ASSERT_EQ(probe->blasts.size(), 2u);
    EXPECT_EQ(probe->blasts[1].radius, 20.0f);
    EXPECT_EQ(probe->blasts[1].force, 300.0f);
    EXPECT_EQ(probe->blasts[1].damage, 500);
    w.play(2);
    EXPECT_EQ(w.car->getHealth(), health);
}

TEST(MapMines, TheTestGroundsMinesLieOnTheGroundByTheRoadAndItsSettlementBlastAnswersItsTrigger)
{
    KindsWorld w("mapmines");
    ASSERT_NE(w.car, nullptr);
    std::vector<cActorMine*> mines;
    cActorExplosion* blast = nullptr;
    const auto look = [&](Tovk::cActor* actor)
    {
        if (auto* mine = Tovk::dyn_cast<cActorMine>(actor))
            mines.push_back(mine);
        if (auto* found = Tovk::dyn_cast<cActorExplosion>(actor))
            blast = found;
    };
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : w.world->getActors())
        look(actor.get());
    for (const sVirtualActor& entry : w.world->getVirtualActors())
        look(entry.mActor.get());
    ASSERT_GE(mines.size(), 3u);
    for (cActorMine* mine : mines)
    {
        const Tovk::vec3 p = mine->getPosition();
        EXPECT_NEAR(p.y, w.world->getGroundHeight(p.x, p.z), 0.05f) << p.x << " " << p.z;
    }
    ASSERT_NE(blast, nullptr);

    // Driving into the settlement's south side sets the blast off among the crates.
    const Tovk::vec3 at = blast->getPosition();
    auto* probe = new tBlastProbe();
    probe->setPosition(at);
    w.rig.addActor(probe);
    const Tovk::vec3 area(-150.0f, w.world->getGroundHeight(-150.0f, -110.0f) + 1.0f, -110.0f);
    w.car->setMatrix(area, Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f));
    const int health = w.car->getHealth();
    w.playUntil(2.0f, [&] { return !probe->blasts.empty(); });
    ASSERT_EQ(probe->blasts.size(), 1u);
    EXPECT_EQ(probe->blasts[0].radius, 12.0f);
    EXPECT_EQ(w.car->getHealth(), health);
}

} // namespace
