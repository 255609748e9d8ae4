// The time bubble on the real test ground: its life by level (also when the level comes after the
// spawn), the last second's blinking, the zombies it slows and lets go, and the projectiles it holds,
// compared on the ground plane only, also where two bubbles overlap. A picture shows one.

#include "PowerupWorld.h"

#include "Core/render/cRenderNode.h"
#include "Game/Actors/Powerups/cActorTimeBubble.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>

using powerupstest::tPlaying;
using Tovk::vec3;

namespace
{
constexpr float kFrame = tPlaying::kFrame;

cActorTimeBubble* bubbleAt(tPlaying& p, const vec3& where, int level)
{
    auto* bubble = Tovk::dyn_cast<cActorTimeBubble>(p.world->spawnActorByTemplate("timeBubble", where));
    if (bubble)
        bubble->setLevel(level);
    return bubble;
}

/// A projectile without a body at the point, on the world's list of projectiles.
cActorProjectile* projectileAt(tPlaying& p, const vec3& where)
{
    auto* projectile = new cActorProjectile();
    projectile->setPosition(where);
    projectile->mFuse = 1000.0f;
    projectile->mRange = 1000.0f;
    p.rig.addActor(projectile);
    p.world->addProjectile(projectile);
    return projectile;
}
} // namespace

// The level is set after the spawn, as the world's time-trap power-up does; the life follows it.
TEST(TimeBubble, LivesTenFifteenOrTwentySecondsByLevelAndBlinksThroughItsLastSecond)
{
    struct Case
    {
        int level;
        float life;
    } cases[] = {{0, 10.0f}, {1, 15.0f}, {2, 20.0f}, {5, 10.0f}};
    constexpr float kStep = 0.05f;
    for (const Case& c : cases)
    {
        tPlaying p("timebubble-life");
        cActorTimeBubble* bubble = bubbleAt(p, p.home, c.level);
        ASSERT_NE(bubble, nullptr);
        const Tovk::weak_ptr<Tovk::cActor> alive(bubble);
        p.play(c.life - 1.2f, kStep);
        ASSERT_TRUE(alive.get()) << c.level;
        EXPECT_FALSE(bubble->isBlinking()) << c.level;
        int toggles = 0;
        bool shown = true;
        float endedAt = -1.0f;
        for (float t = c.life - 1.2f; t < c.life + 0.5f; t += kStep)
        {
            p.play(kStep, kStep);
            if (!alive.get() || alive->getWorldState() == Tovk::eActorWorldState::Released)
            {
                endedAt = t + kStep;
                break;
            }
            if (bubble->isBlinking() && bubble->isBlinkShown() != shown)
            {
                shown = bubble->isBlinkShown();
                ++toggles;
            }
        }
        EXPECT_NEAR(endedAt, c.life, 2.0f * kStep) << c.level;
        // One second of blinking at 0.15 s a toggle.
        EXPECT_GE(toggles, 5) << c.level;
        EXPECT_LE(toggles, 7) << c.level;
    }
}

TEST(TimeBubble, SlowsAZombieInsideEveryFrameAndLetsItGoOnceWhenItLeaves)
{
    tPlaying p("timebubble-zombie");
    cActorZombie* zombie = p.zombieAt(5.0f, 0.0f);
    cActorZombie* outside = p.zombieAt(0.0f, 16.0f);
    p.play(0.1f);
    ASSERT_NE(bubbleAt(p, p.home, 1), nullptr);
    p.play(3.0f * kFrame);
    EXPECT_FLOAT_EQ(zombie->getTimeScale(), cActorZombie::kTimeBubbleScale);
    EXPECT_FLOAT_EQ(outside->getTimeScale(), 1.0f);
    // Told again each frame: a scale put back by something else is slowed again.
    zombie->leaveTimeBubble();
    p.play(kFrame);
    EXPECT_FLOAT_EQ(zombie->getTimeScale(), cActorZombie::kTimeBubbleScale);
    zombie->setPosition(p.at(15.5f, 0.0f));
    p.play(kFrame);
    EXPECT_FLOAT_EQ(zombie->getTimeScale(), 1.0f);
}

TEST(TimeBubble, HoldsProjectilesWithinFifteenUnitsOnTheGroundPlaneOnly)
{
    tPlaying p("timebubble-projectile");
    ASSERT_NE(bubbleAt(p, p.home, 1), nullptr);
    cActorProjectile* above = projectileAt(p, p.at(0.0f, 0.0f) + vec3(0.0f, 10.0f, 0.0f));
    cActorProjectile* leaving = projectileAt(p, p.at(14.0f, 0.0f));
    cActorProjectile* outside = projectileAt(p, p.at(0.0f, 15.0f));
    p.play(2.0f * kFrame);
    EXPECT_TRUE(above->mSlowed);
    EXPECT_TRUE(leaving->mSlowed);
    EXPECT_FALSE(outside->mSlowed);
    leaving->setPosition(p.at(15.5f, 0.0f));
    p.play(kFrame);
    EXPECT_FALSE(leaving->mSlowed);
}

// With two bubbles, the one that does not hold a projectile must not undo the other's hold.
TEST(TimeBubble, ABubbleThatDoesNotHoldAProjectileLeavesTheOthersHoldAlone)
{
    tPlaying p("timebubble-two");
    ASSERT_NE(bubbleAt(p, p.home, 1), nullptr);
    ASSERT_NE(bubbleAt(p, p.at(40.0f, 0.0f), 1), nullptr);
    cActorProjectile* inFirst = projectileAt(p, p.at(3.0f, 0.0f));
    cActorProjectile* inBoth = projectileAt(p, p.at(20.0f, 0.0f)); // Between the two, in neither.
    for (int frame = 0; frame < 5; ++frame)
    {
        p.play(kFrame);
        EXPECT_TRUE(inFirst->mSlowed) << frame;
    }
    EXPECT_FALSE(inBoth->mSlowed);
}

// Where the reaches overlap, a projectile moving from the first into the second stays slowed throughout.
TEST(TimeBubble, AProjectileCrossingFromOneBubbleIntoAnotherStaysSlowed)
{
    tPlaying q("timebubble-overlap");
    ASSERT_NE(bubbleAt(q, q.home, 1), nullptr);
    ASSERT_NE(bubbleAt(q, q.at(20.0f, 0.0f), 1), nullptr);
    cActorProjectile* crossing = projectileAt(q, q.at(-5.0f, 0.0f));
    for (float x = -5.0f; x <= 25.0f; x += 1.0f)
    {
        crossing->setPosition(q.at(x, 0.0f));
        q.play(kFrame);
        EXPECT_TRUE(crossing->mSlowed) << x;
    }
    crossing->setPosition(q.at(40.0f, 0.0f));
    q.play(kFrame);
    EXPECT_FALSE(crossing->mSlowed);
}

TEST(TimeBubblePicture, ABubbleOverZombies)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("timebubble-picture");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    auto ground = [&](float along, float across)
    {
        const vec3 at = axes.eye + axes.forward * along + axes.side * across;
        return vec3(at.x, world.getGroundHeight(at.x, at.z), at.z);
    };
    for (float across : {-6.0f, 0.0f, 6.0f})
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
        z->setHealth(100000);
        z->setPosition(ground(32.0f, across));
        rig.addActor(z);
    }
    ASSERT_NE(world.spawnActorByTemplate("timeBubble", ground(32.0f, 0.0f)), nullptr);
    for (int i = 0; i < 100; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
    }
    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "powerups");
    const testsupport::ScreenPixels shot = testsupport::shootRig(rig, "powerups/time_bubble");
    EXPECT_FALSE(shot.rgba.empty());
}
