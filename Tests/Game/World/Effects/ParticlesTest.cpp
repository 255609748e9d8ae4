// Mesh debris and mesh explosions in a real renderer and physics world.

#include "EffectsRig.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Game/World/Effects/cMeshExplosionParticleSystem.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using effectstest::tEffectsRig;
using Tovk::vec3;

// The ids must differ from each other and from 99, which the tests use as an id nobody added.
constexpr int kPrism = 3;
constexpr int kMissingPhysics = 4;

// The particles draw the renderer's shared prism, which is loaded by name once it exists.
struct tDebrisRig : tEffectsRig
{
    // The base class is built before the members, so the world exists when the system takes its
    // pointer. Members go in reverse order: the system is destroyed before the prism it draws, and
    // both before the base destructor frees the world.
    explicit tDebrisRig(const char* prefix) : tEffectsRig(prefix), system(world.get())
    {
        prism = Tovk::cRenderPrimitives::prism();
        system.addType(kPrism, "flat_prism", "", 1.0f);
        // No test writes this physics file into the rig's folders, so the type asks for a physics
        // mesh that can't be found, while kPrism asks for none.
        system.addType(kMissingPhysics, "flat_prism", "physics/none.phy", 1.0f);
    }
    Tovk::cRenderResModel prism;
    cMeshParticleSystem system;
};

} // namespace

TEST(MeshParticles, AnUnknownTypeEmitsNothing)
{
    tDebrisRig rig("debris-unknown");
    rig.system.emitParticle(vec3(), vec3(), 99, 1.0f);
    // Both ways of emitting have to turn the unknown id away, so the list is checked after the two
    // calls.
    rig.system.emitParticleColor(vec3(), vec3(), vec3(), vec3(1, 0, 0), 99, 1.0f, false, false, 0.0f);
    EXPECT_TRUE(rig.system.getParticles().empty());
    EXPECT_EQ(rig.system.getTypeByID(99), nullptr);
    EXPECT_EQ(rig.system.getTypeByID(kPrism)->mModel, "flat_prism");
}

TEST(MeshParticles, SimulatedDebrisFallsUnderGravityAndSpinsOnlyWhenGivenASpin)
{
    tDebrisRig rig("debris-fall");
    rig.system.emitParticleColor(vec3(0, 5, 0), vec3(1, 0, 0), vec3(), vec3(0.6f, 0.1f, 0.1f), kPrism, 5.0f,
                                 false, false, 0.0f);
    ASSERT_EQ(rig.system.getParticles().size(), 1u);
    const cMeshParticleEntry& p = *rig.system.getParticles()[0];
    EXPECT_EQ(p.mBody, nullptr);
    EXPECT_FALSE(p.mSpinning);
    rig.system.update(0.1f);
    // v = (1, 0, 0) + (0, -10, 0) * 0.1; x = (0, 5, 0) + v * 0.1.
    EXPECT_NEAR(p.mVelocity.y, -1.0f, 1e-6f);
    EXPECT_NEAR(p.mPosition.x, 0.1f, 1e-6f);
    // The velocity is stepped before the position: y moves by -1 * 0.1 to 4.9. Moving with the old
    // velocity would leave y at 5.
    EXPECT_NEAR(p.mPosition.y, 4.9f, 1e-6f);
    EXPECT_NEAR(p.mAge, 0.1f, 1e-6f);
    EXPECT_EQ(p.mSpinAngle, 0.0f);
}

TEST(MeshParticles, PhysicalDebrisWithoutItsPhysicsMeshKeepsItsStartTransform)
{
    tDebrisRig rig("debris-nophysics");
    // No update follows, so the transform read below is the one the node got on emission, in spite
    // of the upward speed.
    rig.system.emitParticle(vec3(2, 3, 4), vec3(0, 10, 0), kMissingPhysics, 5.0f);
    ASSERT_EQ(rig.system.getParticles().size(), 1u);
    const cMeshParticleEntry& p = *rig.system.getParticles()[0];
    EXPECT_EQ(p.mBody, nullptr);
    ASSERT_NE(p.mNode, nullptr);
    float tx, ty, tz, rx, ry, rz, sx, sy, sz;
    p.mNode->getTransform(&tx, &ty, &tz, &rx, &ry, &rz, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(tx, 2.0f);
    EXPECT_FLOAT_EQ(ty, 3.0f);
    EXPECT_FLOAT_EQ(tz, 4.0f);
}

TEST(MeshParticles, ExpiringParticlesGoOnceEachAndNoneIsSkipped)
{
    tDebrisRig rig("debris-expire");
    // Two expiring pieces stand side by side in front of the survivor. A loop that removes an
    // entry and then steps past the one that moved into its place would leave the second piece
    // behind.
    for (float life : {0.1f, 0.1f, 1.0f, 0.1f})
        rig.system.emitParticleColor(vec3(0, 1, 0), vec3(), vec3(), vec3(1, 1, 1), kPrism, life, false, false,
                                     0.0f);
    // The list holds pointers, so this one still names the same piece after its neighbours are
    // removed and it moves from index 2 to 0.
    cMeshParticleEntry* survivor = rig.system.getParticles()[2];
    rig.system.update(0.2f);
    ASSERT_EQ(rig.system.getParticles().size(), 1u);
    EXPECT_EQ(rig.system.getParticles()[0], survivor);
    // The survivor has lived 0.2 of its 1 second, so it goes because of cleanUp and not because of
    // its age.
    rig.system.cleanUp();
    EXPECT_TRUE(rig.system.getParticles().empty());
}

TEST(MeshParticles, ATypeWhoseModelIsLoadedAfterItsFirstPieceDrawsTheNextOnes)
{
    // The plain rig is used because tDebrisRig loads the prism in its constructor, and this test
    // needs the model name to be unknown at first.
    tEffectsRig rig("debris-late");
    cMeshParticleSystem system(rig.world.get());
    system.addType(kPrism, "flat_prism", "", 1.0f);
    const auto emit = [&system] {
        system.emitParticleColor(vec3(0, 1, 0), vec3(), vec3(), vec3(1, 1, 1), kPrism, 5.0f, false, false,
                                 0.0f);
    };
    emit();
    ASSERT_EQ(system.getParticles().size(), 1u);
    EXPECT_EQ(system.getParticles()[0]->mNode, nullptr) << "no such model yet";
    // Loading the prism makes the name known. The type is not added again, so the next emission
    // has to look the model up anew instead of keeping the first failure.
    const Tovk::cRenderResModel prism = Tovk::cRenderPrimitives::prism();
    emit();
    emit();
    ASSERT_EQ(system.getParticles().size(), 3u);
    // Index 0 is left out: it is the piece emitted before the model was there.
    for (size_t i = 1; i < 3; ++i)
    {
        ASSERT_NE(system.getParticles()[i]->mNode, nullptr) << i;
        EXPECT_GT(system.getParticles()[i]->mHeight, 0.0f) << i;
    }
}

TEST(MeshParticles, DebrisSinksByItsHeightOverTheSinkTimeAndNotWithoutOne)
{
    tDebrisRig rig("debris-sink");
    rig.system.emitParticleColor(vec3(0, 1, 0), vec3(), vec3(), vec3(1, 1, 1), kPrism, 3.0f, false, false,
                                 0.0f);
    const cMeshParticleEntry& p = *rig.system.getParticles()[0];
    ASSERT_GT(p.mHeight, 0.0f);
    // Age 2 with a life of 3 would already be inside a sink time of 2, yet with the sink time
    // still 0 nothing may move.
    rig.system.update(2.0f);
    EXPECT_EQ(p.mRenderOffset.y, 0.0f) << "sink time 0";
    rig.system.setSinkTime(2.0f);
    // Age 2.5 is past life - sink time; index 0 sinks at height / 2 per second.
    rig.system.update(0.5f);
    // The offset grows by the length of the step: 0.5 seconds at half the height per second is a
    // quarter of the height. Working it out from the age instead, 1.5 seconds past the start of
    // sinking, would give three quarters.
    EXPECT_NEAR(p.mRenderOffset.y, -p.mHeight / 2.0f * 0.5f, 1e-5f);
}

TEST(MeshParticles, DebrisStandingStillFollowsEveryChangeOfItsPlacement)
{
    tDebrisRig rig("debris-still");
    rig.system.emitParticleColor(vec3(2, 1, 3), vec3(), vec3(), vec3(1, 1, 1), kPrism, 3.0f, false, false,
                                 0.0f);
    rig.system.emitParticleColor(vec3(-4, 1, 0), vec3(), vec3(), vec3(1, 1, 1), kPrism, 3.0f, false, false,
                                 0.0f);
    ASSERT_EQ(rig.system.getParticles().size(), 2u);
    // This reference is not const because the test changes the piece's spin, scale and position by
    // hand between steps.
    cMeshParticleEntry& p = *rig.system.getParticles()[0];
    const cMeshParticleEntry& other = *rig.system.getParticles()[1];
    ASSERT_NE(p.mNode, nullptr);
    ASSERT_NE(other.mNode, nullptr);
    ASSERT_GT(p.mHeight, 0.0f);
    // Without gravity and speed, every step places both with the same values as the step before.
    rig.system.getParticles()[0]->mGravity = vec3();
    rig.system.getParticles()[1]->mGravity = vec3();
    // Reads back what the node was given: the translation, the rotation about y and the scale
    // along x. The other axes are not checked.
    const auto placed = [](const cMeshParticleEntry& entry)
    {
        float t[3], r[3], s[3];
        entry.mNode->getTransform(&t[0], &t[1], &t[2], &r[0], &r[1], &r[2], &s[0], &s[1], &s[2]);
        return std::array<float, 5>{t[0], t[1], t[2], r[1], s[0]};
    };
    const auto expectPlaced =
        [&](const cMeshParticleEntry& entry, vec3 at, float spin, float scale, const char* when)
    {
        const std::array<float, 5> got = placed(entry);
        EXPECT_NEAR(got[0], at.x, 1e-5f) << when;
        EXPECT_NEAR(got[1], at.y, 1e-5f) << when;
        EXPECT_NEAR(got[2], at.z, 1e-5f) << when;
        EXPECT_NEAR(got[3], spin, 1e-4f) << when;
        EXPECT_NEAR(got[4], scale, 1e-5f) << when;
    };

    rig.system.update(0.25f);
    // The second step repeats the placement of the first, so the changes below start from a piece
    // that has already stood still for a step.
    rig.system.update(0.25f);
    expectPlaced(p, vec3(2, 1, 3), 0.0f, 1.0f, "at rest");

    // Spin, scale and position are changed one at a time while the rest stays equal. If update
    // skipped the node after comparing just some of these values, one of the three checks would
    // find the old placement.
    p.mSpinAngle = 0.5f;
    rig.system.update(0.25f);
    expectPlaced(p, vec3(2, 1, 3), 0.5f, 1.0f, "turned");
    p.mScale = 2.0f;
    rig.system.update(0.25f);
    expectPlaced(p, vec3(2, 1, 3), 0.5f, 2.0f, "grown");
    p.mPosition = vec3(5, 1, 3);
    rig.system.update(0.25f);
    expectPlaced(p, vec3(5, 1, 3), 0.5f, 2.0f, "moved");

    // With a sink time of 2 both sink from age 1; a step places the node with the offset the step
    // before left.
    rig.system.setSinkTime(2.0f);
    rig.system.update(0.25f);
    // The offsets are noted before the next step, because that step places the node with them and
    // then lowers them further. Reading them afterwards would give values the node does not show
    // yet.
    const float sunk = p.mRenderOffset.y;
    const float otherSunk = other.mRenderOffset.y;
    ASSERT_LT(sunk, 0.0f);
    ASSERT_LT(otherSunk, 0.0f);
    // With equal offsets, placing one piece with the other's offset would go unnoticed in the
    // checks of the height.
    ASSERT_NE(sunk, otherSunk);
    rig.system.update(0.25f);
    expectPlaced(p, vec3(5, 1 + sunk, 3), 0.5f, 2.0f, "sinking");
    expectPlaced(other, vec3(-4, 1 + otherSunk, 0), 0.0f, 1.0f, "the other one");
}

namespace
{

// Every explosion test reads the tuning file of its own folder.
struct tExplosionRig : tEffectsRig
{
    // These are static members that outlive a test. Clearing the loaded flag makes the next
    // explosion read the tuning file again, so a test must write its file after making the rig and
    // before making its first explosion; otherwise the defaults or the previous tuning would be in
    // force.
    explicit tExplosionRig(const char* prefix) : tEffectsRig(prefix)
    {
        cMeshExplosionParticleSystem::mLoadedTemplates = false;
        cMeshExplosionParticleSystem::mEmitPart = 255;
        cMeshExplosionParticleSystem::mRestartSystems = 0;
    }
};

} // namespace

TEST(MeshExplosion, WithoutTheFileANormalExplosionHasTheDefaultCounts)
{
    tExplosionRig rig("explosion-defaults");
    cMeshExplosionParticleSystem boom(vec3(0, 1, 0), vec3(), eExplosionParticleType::Normal);
    EXPECT_EQ(boom.getSmoke().size(), 20u);
    EXPECT_EQ(boom.getDebris().size(), 30u);
    EXPECT_EQ(boom.getSparks().size(), 5u);
    EXPECT_FALSE(boom.hasShockwave());
    // The default colours times their intensities: glow (1, 0.75, 0) x 1.5, base (1, 1, 1) x 1.
    const sExplosionTemplate& normal = cMeshExplosionParticleSystem::mDesc[1];
    EXPECT_FLOAT_EQ(normal.mGlowColorScaled[0], 1.5f);
    EXPECT_FLOAT_EQ(normal.mGlowColorScaled[1], 1.125f);
    EXPECT_FLOAT_EQ(normal.mGlowColorScaled[2], 0.0f);
    EXPECT_FLOAT_EQ(normal.mBaseColorScaled[0], 1.0f);
}

TEST(MeshExplosion, AKindOutsideTheTableIsShownAsANormalExplosion)
{
    tExplosionRig rig("explosion-unknown-kind");
    // The kinds are one below the table, the first one past its end, and one far outside. Used as
    // an index, any of them would read outside the table.
    for (const int kind : {-1, int(eExplosionParticleType::Count), 99})
    {
        cMeshExplosionParticleSystem boom(vec3(), vec3(), static_cast<eExplosionParticleType::Enum>(kind));
        EXPECT_EQ(boom.getSmoke().size(), 20u) << kind;
        EXPECT_EQ(boom.getDebris().size(), 30u) << kind;
        EXPECT_EQ(boom.getSparks().size(), 5u) << kind;
    }
}

TEST(MeshExplosion, AMissingFileAndAnUnreadableOneGiveTheSameDefaults)
{
    // The values are copied out because the template table is static and the second load
    // overwrites it. The array stands outside the block so that it outlives the first rig, which
    // is gone before the second one is made.
    float missing[eExplosionParticleType::Count][3];
    {
        tExplosionRig rig("explosion-missing");
        cMeshExplosionParticleSystem::loadTemplates();
        for (int kind = 0; kind < eExplosionParticleType::Count; ++kind)
            for (int c = 0; c < 3; ++c)
                missing[kind][c] = cMeshExplosionParticleSystem::mDesc[kind].mGlowColorScaled[c];
    }
    tExplosionRig rig("explosion-unreadable");
    rig.writeData("particles/meshExplosion.json", "{ not json");
    cMeshExplosionParticleSystem::loadTemplates();
    for (int kind = 0; kind < eExplosionParticleType::Count; ++kind)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(missing[kind][c], cMeshExplosionParticleSystem::mDesc[kind].mGlowColorScaled[c])
                << "kind " << kind << " channel " << c;
    // Equal tables could also be equally empty, so one value is pinned: green 0.75 times intensity
    // 1.5 is 1.125.
    EXPECT_FLOAT_EQ(missing[0][1], 1.125f);
}

TEST(MeshExplosion, TheFileTunesKindsUntilAnInvalidOne)
{
    tExplosionRig rig("explosion-file");
    // Kind 9 is not valid and stands between 1 and 2, so kind 2 shows whether reading goes on
    // after it. For kind 1 the glow becomes (1, 0.5, 0) x 2 = (2, 1, 0).
    rig.writeData("particles/meshExplosion.json", R"({
        "1": { "GlowColorLDR": [1, 0.5, 0], "GlowColorIntensity": 2, "DebrisParticleCount": 3 },
        "9": { "DebrisParticleCount": 1 },
        "2": { "DebrisParticleCount": 7 }
    })");
    cMeshExplosionParticleSystem::loadTemplates();
    const sExplosionTemplate& normal = cMeshExplosionParticleSystem::mDesc[1];
    EXPECT_EQ(normal.mDebrisCount, 3);
    EXPECT_EQ(normal.mSmokeCount, 20) << "missing keys keep their defaults";
    EXPECT_FLOAT_EQ(normal.mGlowColorScaled[0], 2.0f);
    EXPECT_FLOAT_EQ(normal.mGlowColorScaled[1], 1.0f);
    EXPECT_EQ(cMeshExplosionParticleSystem::mDesc[2].mDebrisCount, 30) << "read stops at kind 9";
    // The scaled colours are worked out for kind 2 as well, although reading ended before its
    // entry.
    EXPECT_FLOAT_EQ(cMeshExplosionParticleSystem::mDesc[2].mBaseColorScaled[0], 1.0f);
}

TEST(MeshExplosion, ContinuousSmokeComesAtItsFrequencyWhileEmitting)
{
    tExplosionRig rig("explosion-continuous");
    rig.writeData("particles/meshExplosion.json", R"({
        "2": { "SmokeContinuousEmit": true, "SmokeContinuousEmittingFreq": 10, "DebrisParticleCount": 0,
               "SparkParticleCount": 0 }
    })");
    cMeshExplosionParticleSystem smoke(vec3(), vec3(), eExplosionParticleType::Smoke);
    // With continuous emission the constructor makes no puffs; they come from update alone.
    EXPECT_TRUE(smoke.getSmoke().empty());
    EXPECT_TRUE(smoke.update(0.25f));
    EXPECT_EQ(smoke.getSmoke().size(), 2u) << "2.5 puffs due: two now";
    // 0.5 puffs carried over plus 0.25 * 10 = 2.5 make 3, which brings the total from 2 to 5.
    // Dropping the fraction at each step would give 4.
    smoke.update(0.25f);
    EXPECT_EQ(smoke.getSmoke().size(), 5u) << "the half left over joins the next frame's";
    smoke.mEmitting = false;
    smoke.update(0.25f);
    EXPECT_EQ(smoke.getSmoke().size(), 5u);
}

TEST(MeshExplosion, ASparkLeavesAtMostOneTrailPuffPerUpdate)
{
    tExplosionRig rig("explosion-sparks");
    cMeshExplosionParticleSystem boom(vec3(), vec3(), eExplosionParticleType::Small);
    ASSERT_EQ(boom.getSparks().size(), 5u);
    // One long step of a second, in which many puffs fall due for each spark. The count below
    // reaches 10 while five sparks leave five puffs, so the count follows the time and not the
    // puffs made.
    boom.update(1.0f);
    EXPECT_EQ(boom.getTrails().size(), 5u);
    EXPECT_EQ(boom.getSparks()[0].mCount, 10) << "a third of the life at 30 a second";
}

TEST(MeshExplosion, FinishesWhenTheLastCubeOutlivesItsLife)
{
    tExplosionRig rig("explosion-finish");
    rig.writeData("particles/meshExplosion.json", R"({
        "0": { "SmokeParticleCount": 0, "DebrisParticleCount": 1, "DebrisLife": 0.5, "SparkParticleCount": 0 }
    })");
    cMeshExplosionParticleSystem boom(vec3(), vec3(), eExplosionParticleType::Small);
    // The age is compared with the life of 0.5 before the step is added. The first call takes it
    // from 0 to 0.3, the second finds 0.3 and goes to 0.6, and the third finds 0.6 and reports the
    // end.
    EXPECT_TRUE(boom.update(0.3f));
    EXPECT_TRUE(boom.update(0.3f)) << "age 0.3 was still within the life";
    EXPECT_FALSE(boom.update(0.3f));
    cMeshExplosionParticleSystem::mRestartSystems = 1;
    cMeshExplosionParticleSystem fresh(vec3(), vec3(), eExplosionParticleType::Small);
    // At 0.1 seconds none of its cubes has outlived 0.5, so the false comes from the restart flag.
    EXPECT_FALSE(fresh.update(0.1f)) << "a restart reports every effect finished";
    cMeshExplosionParticleSystem::mRestartSystems = 0;
}

TEST(MeshExplosion, APuffShowsItsCoolingColourEveryFrameAndCoolsAgainWhenReused)
{
    tExplosionRig rig("explosion-cooling");
    // The cube is the shared prism's geometry under the cube model's name, so that the cubes have nodes.
    const Tovk::cRenderResModel prism = Tovk::cRenderPrimitives::prism();
    // The model must be loaded before the explosion is made, and the prism before the model, whose
    // geometry it borrows by name.
    Tovk::cRenderResModel cube(cMeshExplosionParticleSystem::kCubeModel, 0);
    Tovk::sRenderResModelMeshDesc mesh("cube", "flat_color.material", 0, 60, 0, 11,
                                       Tovk::eRenderPrimitiveType::Triangles);
    cube.load("flat_prism_geom", &mesh, 1);
    rig.writeData("particles/meshExplosion.json", R"({
        "2": { "SmokeContinuousEmit": true, "SmokeContinuousEmittingFreq": 10, "SmokeParticleCount": 0,
               "SmokeLife": 1, "DebrisParticleCount": 0, "SparkParticleCount": 0 }
    })");
    cMeshExplosionParticleSystem smoke(vec3(), vec3(), eExplosionParticleType::Smoke);
    const sExplosionTemplate& d = cMeshExplosionParticleSystem::mDesc[eExplosionParticleType::Smoke];
    const vec3 base(d.mBaseColorScaled[0], d.mBaseColorScaled[1], d.mBaseColorScaled[2]);
    const vec3 glow(d.mGlowColorScaled[0], d.mGlowColorScaled[1], d.mGlowColorScaled[2]);
    // If the two colours were equal, cooling could not be told from standing still.
    ASSERT_NE(base, glow);
    constexpr int kShaderParams = 208;
    // Reads the colour from the renderer's node rather than from the puff, so it also catches a
    // colour that was worked out but not passed on. A failed ASSERT leaves just this lambda, and
    // the test goes on.
    const auto expectShown = [&](vec3 colour, const char* when)
    {
        ASSERT_EQ(smoke.getSmoke().size(), 1u) << when;
        const int node = smoke.getSmoke()[0].mNode->getHandle();
        EXPECT_FLOAT_EQ(r3dGetNodeParamF(node, kShaderParams, 0), colour.x) << when;
        EXPECT_FLOAT_EQ(r3dGetNodeParamF(node, kShaderParams, 1), colour.y) << when;
        EXPECT_FLOAT_EQ(r3dGetNodeParamF(node, kShaderParams, 2), colour.z) << when;
        EXPECT_FLOAT_EQ(r3dGetNodeParamF(node, kShaderParams, 3), 1.0f) << when;
    };

    // A puff cools from its glow to its base colour over the first fifth of its life of one second and
    // keeps that colour; the next puff reuses its cube and cools again.
    smoke.update(0.1f);
    // One step of 0.1 at 10 a second gives a single puff of age 0.1, half way through the 0.2
    // seconds of cooling.
    expectShown(Tovk::Lerp(base, glow, 0.5f), "half cooled");
    // Emission is turned off so that the list stays at one puff while this one ages.
    smoke.mEmitting = false;
    smoke.update(0.1f);
    expectShown(base, "cooled");
    for (int i = 0; i < 5; ++i)
        smoke.update(0.1f);
    expectShown(base, "still cooled");
    // The puff is at 0.7 by now; this step takes it to 1.05, past its life, and the next step is
    // the first to find it expired.
    smoke.update(0.35f);
    smoke.update(0.1f);
    ASSERT_GT(smoke.getSmoke()[0].mAge, 1.0f);
    smoke.mEmitting = true;
    smoke.update(0.1f);
    // The new puff is aged in the same update that emits it, hence 0.1 and not 0.
    EXPECT_NEAR(smoke.getSmoke()[0].mAge, 0.1f, 1e-6f);
    // The list still holds one entry, so the old cube was taken over. Had it kept the mark of
    // having cooled, it would show the base colour here.
    expectShown(Tovk::Lerp(base, glow, 0.5f), "reused");
    smoke.mEmitting = false;
    smoke.update(0.1f);
    expectShown(base, "cooled again");
}
