// The actor bases in the real world of a drive on the test ground: the blast of a script removal, the
// splash of a floating body that falls into water, and the marked target's finger that the world's
// health-bar pass moves.

#include "Core/gui/widgets/cWidget.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/world/cActor.h"
#include "Game/Actors/Base/cActorCubicMesh.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Base/cActorTargetable.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Tovk::vec3;

namespace
{

class tWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    void setWaterLevel(float level) { mWaterLevel = level; }
    bool onHealthBarList(const cActorDestroyable* actor) const
    {
        return std::any_of(mHpBarList.begin(), mHpBarList.end(),
                           [actor](const Tovk::weak_ptr<cActorDestroyable>& entry)
                           { return entry.get() == actor; });
    }
};

/// A destroyable that keeps the damage of every blast that reaches it.
class tBlastProbe : public cActorDestroyable
{
public:
    void inExplosionArea(vec3, float, float, float, int damage, bool) override { blasts.push_back(damage); }
    std::vector<int> blasts;
};

class GameplayBases : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("gameplay-bases");
        world = &rig->makeWorldOf<tWorld>();
        world->setVirtualizationOn(false);
        const vec3 car = world->getPlayerVehicle(0)->getPosition();
        home = ground(car.x + 40.0f, car.z - 40.0f);
    }
    void TearDown() override { rig.reset(); }

    /// Frames in play (the world's setup leaves it in its intro, which holds the physics).
    void play(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (world->getPlayState() == ePlayState::PreStart)
                world->setPlayState(ePlayState::Running);
            rig->step();
        }
    }

    vec3 ground(float x, float z) const { return vec3(x, world->getGroundHeight(x, z), z); }

    bool inWorld(const Tovk::cActor* actor) const
    {
        const auto& actors = world->getActors();
        return std::any_of(actors.begin(), actors.end(), [&](const auto& a) { return a.get() == actor; });
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    tWorld* world = nullptr;
    vec3 home;
};

TEST_F(GameplayBases, ScriptRemovalSetsOffABlastOnlyWhenTheActorAsksForIt)
{
    for (const bool explodes : {false, true})
    {
        SCOPED_TRACE(explodes ? "ExplodeOnScriptRemove" : "plain removal");
        auto* removed = new cActorDestroyable();
        removed->setExplodeOnScriptRemove(explodes);
        removed->setPosition(home);
        rig->addActor(removed);
        auto* probe = new tBlastProbe();
        probe->setPosition(vec3(home.x + 3.0f, home.y, home.z));
        rig->addActor(probe);
        play(); // both join the world's destroyable lists

        removed->remove(0, nullptr);
        EXPECT_EQ(removed->getHealth(), 0);
        play();
        EXPECT_FALSE(inWorld(removed));
        // The blast of radius 10 deals 300 to what stands 3 away.
        EXPECT_EQ(probe->blasts, explodes ? std::vector<int>{300} : std::vector<int>{});
        world->releaseActor(probe);
        play();
    }
}

TEST_F(GameplayBases, AFloatingBodySplashesOnceWhenItFallsIntoWater)
{
    // Water 3 deep over the ground at home; a floating crate dropped in from above.
    world->setWaterLevel(home.y + 3.0f);
    auto* crate = new cActorCubicMesh();
    crate->setRenderModelFilename("models/props/crate.r3d");
    crate->setPhysicsFilename("models/Destructibles/crate_box.xml");
    crate->setFloats(true);
    crate->setPosition(vec3(home.x, home.y + 6.0f, home.z));
    rig->addActor(crate);
    ASSERT_NE(crate->getBone(), nullptr);
    crate->getBone()->wake(); // a mesh actor's body starts asleep
    cMeshParticleSystem* particles = world->getMeshParticles();
    ASSERT_NE(particles, nullptr);

    size_t before = particles->getParticles().size();
    int frames = 0;
    while (!crate->hasSplashed() && frames < 120)
    {
        before = particles->getParticles().size();
        play();
        ++frames;
    }
    ASSERT_TRUE(crate->hasSplashed()) << "the crate never reached the water";
    EXPECT_LT(crate->getPosition().y, home.y + 3.0f);
    // Six drops of spray at the water line, in the frame of the splash and in no later one.
    EXPECT_GE(particles->getParticles().size(), before + 6);
    for (int frame = 0; frame < 30; ++frame)
    {
        before = particles->getParticles().size();
        play();
        EXPECT_LT(particles->getParticles().size(), before + 6) << frame;
    }
}

TEST_F(GameplayBases, AMarkedTargetJoinsTheHealthBarPassThatMovesItsFinger)
{
    // In front of the car, where the chase camera sees it.
    cActorVehicle* car = world->getPlayerVehicle(0);
    const btTransform frame = car->getBone()->getMatrix();
    const btVector3 ahead = frame.getOrigin() + frame.getBasis().getColumn(2) * 12.0f;
    auto* target = new cActorTargetable();
    target->setPosition(ground(ahead.x(), ahead.z()));
    rig->addActor(target);
    play();
    EXPECT_FALSE(world->onHealthBarList(target));

    ASSERT_NE(world->getViewPort(), nullptr);
    ASSERT_TRUE(inWorld(target));
    ASSERT_FALSE(world->isEditorMode());
    // The world marks a targetable actor near the car.
    target->setTargetable(true);
    play(2);
    Tovk::cWidget* finger = target->getFingerSprite();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(world->onHealthBarList(target));
    EXPECT_TRUE(finger->getVisible());
    const Tovk::sGuiVec2 at = finger->getPosition();
    // Placed on the screen, 20 right of the target's point: no longer at the corner it was made in.
    EXPECT_GT(at.x, 20.0f);
    EXPECT_LT(at.x, testsupport::GameplayWorldRig::kWindowWidth + 20.0f);
    EXPECT_GT(at.y, -20.0f);
    EXPECT_LT(at.y, testsupport::GameplayWorldRig::kWindowHeight + 20.0f);

    target->setTargetable(false);
    play(2);
    EXPECT_EQ(target->getFingerSprite(), nullptr);
}

} // namespace
