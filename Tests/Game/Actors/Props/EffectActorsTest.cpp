// Effect and decoration actors in the world of a drive: the mesh explosion that goes or stays when
// its effect ends, the spinning part of an animated mesh, the sound emitter and the decal projector
// that show nothing in play, and the particle effect's switches.

#include "Game/Actors/Props/cActorAnimatedMesh.h"
#include "Game/Actors/Props/cActorDecalProjector.h"
#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"
#include "Game/Actors/Props/cActorParticleSystem.h"
#include "Game/Actors/Props/cActorSoundSource.h"

#include "Core/object/weak_ptr.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Tovk::vec3;

namespace
{
constexpr float kFrame = 0.0625f;

class tAnimatedMesh : public cActorAnimatedMesh
{
public:
    using cActorAnimatedMesh::mSpinAngle;
};

class EffectActors : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("effects");
        world = &rig->makeWorld();
        world->setPlayState(ePlayState::Running);
        cActorVehicle* vehicle = world->getPlayerVehicle(0);
        // In front of the player's car, where the camera sees it and nothing turns virtual.
        near = vehicle ? vehicle->getPhysicsPosition() + vec3(0.0f, 1.0f, 0.0f) : vec3(0.0f, 1.0f, 0.0f);
    }
    void TearDown() override { rig.reset(); }

    static bool inWorld(const Tovk::weak_ptr<Tovk::cActor>& actor)
    {
        return actor.get() && actor->getWorldState() == Tovk::eActorWorldState::InWorld;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
    vec3 near;
};

TEST_F(EffectActors, AMeshExplosionGoesWhenItsEffectEndsUnlessToldToStay)
{
    for (bool remove : {true, false})
    {
        SCOPED_TRACE(remove ? "removed" : "stays");
        auto* blast = new cActorMeshExplosionParticleSystem();
        blast->setExplosionType(eExplosionParticleType::Small);
        blast->setRemoveOnFinish(remove);
        blast->setEmitting(false);
        blast->setPosition(near);
        rig->addActor(blast);
        ASSERT_NE(blast->getEffect(), nullptr);
        Tovk::weak_ptr<Tovk::cActor> alive(blast);
        rig->steps(200, 0.1f); // 20 s: long past any explosion
        EXPECT_EQ(inWorld(alive), !remove);
        if (inWorld(alive))
            world->releaseActor(blast);
        rig->step();
    }
}

TEST_F(EffectActors, AnAnimatedMeshSpinsItsPartAndStartsOverPastAFullTurn)
{
    auto* mesh = new tAnimatedMesh();
    mesh->setRenderModelFilename("models/gameobjects/gate_hunt_cp.r3d");
    mesh->setSubMesh("gate");
    mesh->setRotateSpeed(1.0f);
    mesh->setAxisId(1);
    mesh->setVirtualizationEnabled(false);
    mesh->setPosition(near);
    rig->addActor(mesh);
    ASSERT_GE(mesh->getSubMeshId(), 0);
    EXPECT_GE(mesh->getSpinAngle(), 0.0f);
    EXPECT_LT(mesh->getSpinAngle(), 2.5f);

    mesh->mSpinAngle = 6.25f;
    rig->step(kFrame); // 6.3125 is past 2 pi: back to 0, not wrapped to 0.0293
    EXPECT_FLOAT_EQ(mesh->getSpinAngle(), 0.0f);
    rig->step(kFrame);
    EXPECT_FLOAT_EQ(mesh->getSpinAngle(), kFrame);

    // The part's local transform turns by minus the angle about y.
    const float* relative = nullptr;
    mesh->getNode()->getMeshTransformMatrices(mesh->getSubMeshId(), &relative, nullptr);
    ASSERT_NE(relative, nullptr);
    EXPECT_NEAR(relative[0], std::cos(kFrame), 1e-5f);
    EXPECT_NEAR(relative[8], std::sin(-kFrame), 1e-5f);
}

TEST_F(EffectActors, TwoAnimatedMeshesStartOutOfPhase)
{
    tAnimatedMesh a;
    tAnimatedMesh b;
    EXPECT_NE(a.getSpinAngle(), b.getSpinAngle());
}

TEST_F(EffectActors, SetAnimationStartAlsoSetsTheClipTime)
{
    cActorAnimatedMesh mesh;
    mesh.setAnimationStart(10.0f);
    EXPECT_FLOAT_EQ(mesh.getAnimTime(), 10.0f);
    EXPECT_EQ(mesh.getAnimation(), 0); // no clip without a file
}

TEST_F(EffectActors, TheSoundEmitterAndTheDecalProjectorShowNothingInPlay)
{
    auto* sound = new cActorSoundSource();
    sound->setRenderModelFilename("models/props/crate.r3d");
    sound->setPosition(near);
    rig->addActor(sound);
    EXPECT_EQ(sound->getNode(), nullptr);
    EXPECT_EQ(sound->getBone(), nullptr);
    sound->activate(0, nullptr); // no file: nothing plays
    sound->setSoundFile("sounds/activity.wav");
    sound->set2D(false);
    sound->activate(0, nullptr);

    auto* decal = new cActorDecalProjector();
    decal->setPosition(near);
    rig->addActor(decal);
    EXPECT_EQ(decal->getRenderModelFilename(), "editor/models/group.r3d");
    EXPECT_EQ(decal->getDecalId(), -1); // no template the lightmapper knows
    rig->steps(2);
}

TEST_F(EffectActors, AParticleEffectIsSwitchedByItsActions)
{
    auto* effect = new cActorParticleSystem();
    EXPECT_TRUE(effect->getRemoveOnFinish());
    effect->setEffectFilename("particles/enginesmoke.mote");
    effect->setPosition(near);
    rig->addActor(effect);
    effect->disableEmitting(0, nullptr);
    EXPECT_FALSE(effect->getEmitting());
    effect->enableEmitting(0, nullptr);
    EXPECT_TRUE(effect->getEmitting());
    EXPECT_EQ(effect->getVirtualization().getRadius(), cActorParticleSystem::kVirtualRadius);
}

} // namespace
