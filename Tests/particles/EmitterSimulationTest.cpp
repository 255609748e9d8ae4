// Live emitters over several steps: how many particles are born, how they age and die, how
// sub-emitters keep a dead particle, and how particles move.
#include "EmitterTestFixture.h"
#include "particles/Engine/CArchive.h"
#include "particles/Engine/CMemoryFile.h"
#include "particles/Engine/CRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace MoteTest;

TEST(EmitterSimulation, RateCarriesTheFractionToTheNextStep)
{
    auto prototype = MakePrototype();
    CMoteParticleEmitter emitter(prototype.get());
    // 10 a second at dt 0.25: 2.5 a step, born as 2, 3, 2, 3.
    const int expectedTotals[] = {2, 5, 7, 10};
    for (int step = 0; step < 4; ++step)
    {
        const float t = 0.25f * static_cast<float>(step + 1);
        emitter.Move(t, 0.25f);
        emitter.Prepare(t, 0.25f, 0, 0, 0, 1);
        EXPECT_EQ(emitter.GetNumParticles(), expectedTotals[step]) << step;
    }
    // Not emitting, or a rate of 0, gives nothing more; the emission rate multiplies.
    emitter.Prepare(1.25f, 0.25f, 0, 0, 0, 0);
    EXPECT_EQ(emitter.GetNumParticles(), 10);
    emitter.SetEmissionRate(2.0f);
    emitter.Prepare(1.5f, 0.25f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetNumParticles(), 15);
}

TEST(EmitterSimulation, BurstOnceOnAnOrderedLineAndAgainAfterReset)
{
    auto prototype = MakePrototype();
    prototype->m_bOrderedPlacement = true;
    prototype->m_nCountAlong = 3;
    prototype->m_nShapeKind = CMoteParticleEmitterPrototype::SHAPE_LINE;
    prototype->m_ShapeWidth.CreateOneKey(2.0f);
    CMoteParticleLayerPrototype& layer = prototype->GetLayer(0);
    layer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    layer.m_nBurstCount = 5;
    EXPECT_EQ(prototype->GetNumEmitParticles(), 3);
    CMoteParticleEmitter emitter(prototype.get());
    emitter.Prepare(0.0f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetNumParticles(), 15);
    emitter.Prepare(0.02f, 0.02f, 0, 0, 0, 1);
    emitter.Prepare(0.04f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetNumParticles(), 15);
    // Each event places its three particles at x = -1, 0, 1.
    int atEachPlace[3] = {0, 0, 0};
    for (auto* item = emitter.GetLayer(0).GetFirst(); item; item = item->next)
        ++atEachPlace[static_cast<int>(std::lround(item->particle.position[0])) + 1];
    EXPECT_EQ(atEachPlace[0], 5);
    EXPECT_EQ(atEachPlace[1], 5);
    EXPECT_EQ(atEachPlace[2], 5);
    emitter.Reset();
    EXPECT_FALSE(emitter.HasParticles());
    emitter.Prepare(0.06f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetNumParticles(), 15);
}

namespace
{
/// The lives of one burst of six particles from a fixed seed, each varied by half: they show
/// every draw the step takes from the shared generator before them.
std::vector<float> BurstLives(bool randomOrbitDirection, float orbit)
{
    auto prototype = MakePrototype();
    CMoteParticleLayerPrototype& layer = prototype->GetLayer(0);
    layer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    if (randomOrbitDirection)
        layer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_RANDOM_ORBIT_DIRECTION;
    layer.m_nBurstCount = 6;
    layer.m_LifeVariation.CreateOneKey(0.5f);
    layer.m_Orbit.CreateOneKey(orbit);
    CMoteParticleEmitter::GetRandom() = Engine::CRandom(4242u);
    CMoteParticleEmitter emitter(prototype.get());
    emitter.Prepare(0.0f, 0.02f, 0, 0, 0, 1);
    std::vector<float> lives;
    for (auto* item = emitter.GetLayer(0).GetFirst(); item; item = item->next)
        lives.push_back(item->particle.life);
    return lives;
}
} // namespace

TEST(EmitterSimulation, RandomOrbitDirectionDrawsASignOnlyForAnOrbit)
{
    const std::vector<float> plain = BurstLives(false, 0.0f);
    ASSERT_EQ(plain.size(), 6u);
    EXPECT_EQ(BurstLives(true, 0.0f), plain) << "no orbit, no sign drawn";
    EXPECT_EQ(BurstLives(false, 0.5f), plain);
    EXPECT_NE(BurstLives(true, 0.5f), plain) << "an orbit takes its sign from the generator first";
}

TEST(EmitterSimulation, ParticleAgesOverItsLifeAndIsRemovedAfterIt)
{
    auto prototype = MakePrototype();
    CMoteParticleLayerPrototype& layer = prototype->GetLayer(0);
    layer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    layer.m_Life.CreateOneKey(50.0f);
    // Size over life from 1 to 3: the relative age shows in the drawn half width.
    CMoteParticleParam& sizeOverLife = layer.m_SizeOverLife;
    sizeOverLife.CreateKeyList(2);
    sizeOverLife.GetKey(0) = {0.0f, 1.0f};
    sizeOverLife.GetKey(1) = {1.0f, 3.0f};
    CMoteParticleEmitter emitter(prototype.get());
    emitter.Prepare(1.0f, 0.02f, 0, 0, 0, 1);
    ASSERT_EQ(emitter.GetNumParticles(), 1);
    const auto& particle = emitter.GetLayer(0).GetFirst()->particle;
    EXPECT_FLOAT_EQ(particle.halfWidth, 1.0f);
    emitter.Prepare(1.5f, 0.02f, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(particle.halfWidth, 2.0f);
    EXPECT_TRUE(particle.alive);
    emitter.Prepare(2.0f, 0.02f, 0, 0, 0, 1);
    EXPECT_FALSE(particle.alive); // no longer drawn, still held for this step
    EXPECT_EQ(emitter.GetNumParticles(), 1);
    emitter.Prepare(2.02f, 0.02f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetNumParticles(), 0);
    EXPECT_FALSE(emitter.HasParticles());
}

TEST(EmitterSimulation, MotionVelocityAirOrbitAndWeight)
{
    auto prototype = MakePrototype();
    prototype->m_fAirY = 3.0f;
    CMoteParticleLayerPrototype& layer = prototype->GetLayer(0);
    layer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    layer.m_Velocity.CreateOneKey(2.0f);
    layer.m_AirInfluence.CreateOneKey(1.0f);
    CMoteParticleEmitter emitter(prototype.get());
    emitter.Prepare(0.0f, 0.5f, 0, 0, 0, 1);
    auto& particle = emitter.GetLayer(0).GetFirst()->particle;
    // Emission angle 0 on a point: direction (1, 0, 0); air (0, 3, 0).
    emitter.Move(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(particle.position[0], 1.0f);
    EXPECT_FLOAT_EQ(particle.position[1], 1.5f);
    EXPECT_EQ(particle.position[2], 0.0f);

    // A quarter turn of orbit about the birth place in one second, which also turns the quad.
    auto orbiting = MakePrototype();
    CMoteParticleLayerPrototype& orbitLayer = orbiting->GetLayer(0);
    orbitLayer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    orbitLayer.m_Orbit.CreateOneKey(1.5707964f);
    orbitLayer.m_Weight.CreateOneKey(0.001f);
    CMoteParticleEmitter orbit(orbiting.get());
    orbit.Prepare(0.0f, 1.0f, 5, 0, 0, 1);
    auto& p = orbit.GetLayer(0).GetFirst()->particle;
    p.position[0] = 6.0f; // one unit east of the birth place
    const float angleBefore = p.angle;
    // Weight bends the direction: 50 x dt x 0.001 x 25 = 1.25 per second for a 2D emitter.
    EXPECT_FLOAT_EQ(p.direction[1], 50.0f * 1.0f * 0.001f * 25.0f);
    orbit.Move(1.0f, 1.0f);
    EXPECT_NEAR(p.position[0], 5.0f, 1e-5f);
    EXPECT_NEAR(p.position[1], 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.angle, angleBefore + 1.5707964f);
}

TEST(EmitterSimulation, CreationCallbackChangesTheBirthPlace)
{
    auto prototype = MakePrototype();
    prototype->GetLayer(0).m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    CMoteParticleEmitter emitter(prototype.get());
    int calls = 0;
    emitter.SetParticleCreationCallback(
        [](CMoteCreatedParticle* created, void* data)
        {
            created->x = 7.0f;
            created->emitterX = 4.0f;
            ++*static_cast<int*>(data);
        },
        &calls);
    emitter.Prepare(0.0f, 0.02f, 1, 2, 3, 1);
    const auto& particle = emitter.GetLayer(0).GetFirst()->particle;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(particle.position[0], 7.0f);
    EXPECT_EQ(particle.position[1], 2.0f);
    EXPECT_EQ(particle.birthEmitterPosition[0], 4.0f);
    EXPECT_EQ(particle.relativePosition[0], 6.0f); // against the emitter's own position
}

namespace
{

std::vector<unsigned char> Bytes(const CMoteParticleEmitterPrototype& prototype, int version)
{
    Engine::CMemoryFile file;
    Engine::CArchive writer(file);
    prototype.Serialize(writer, version);
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetSize());
}

/// `parent` with `sub` as the one sub-emitter of its first layer, through the file records: the
/// sub-emitter count sits right before the orientation mode, which is given a value to find it by.
std::unique_ptr<CMoteParticleEmitterPrototype> WithSubEmitter(CMoteParticleEmitterPrototype& parent,
                                                              const CMoteParticleEmitterPrototype& sub)
{
    constexpr int kVersion = 0x28000;
    constexpr int kMarker = 0x5A5A5A5A;
    parent.GetLayer(0).m_nOrientationMode = kMarker;
    std::vector<unsigned char> bytes = Bytes(parent, kVersion);
    const unsigned char pattern[8] = {0, 0, 0, 0, 0x5A, 0x5A, 0x5A, 0x5A};
    auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 8);
    EXPECT_NE(at, bytes.end());
    *at = 1;
    const std::vector<unsigned char> subBytes = Bytes(sub, kVersion);
    bytes.insert(at + 4, subBytes.begin(), subBytes.end());
    Engine::CMemoryFile file(bytes.data(), static_cast<long>(bytes.size()));
    Engine::CArchive reader(file);
    auto loaded = std::make_unique<CMoteParticleEmitterPrototype>(nullptr, nullptr, nullptr);
    EXPECT_TRUE(loaded->Deserialize(reader, kVersion));
    loaded->GetLayer(0).m_nOrientationMode = CMoteParticleLayerPrototype::ORIENTATION_FIXED;
    return loaded;
}

} // namespace

TEST(EmitterSimulation, DeathSubEmitterKeepsItsParticleUntilItIsDone)
{
    auto parent = MakePrototype();
    parent->GetLayer(0).m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    parent->GetLayer(0).m_Life.CreateOneKey(50.0f);
    // Spawned at the parent particle's death, bursting one particle of two seconds.
    auto death = MakePrototype();
    death->m_nSubEmitterSpawn = CMoteParticleEmitterPrototype::SPAWN_AT_PARENT_DEATH;
    death->GetLayer(0).m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    death->GetLayer(0).m_Life.CreateOneKey(100.0f);
    auto prototype = WithSubEmitter(*parent, *death);
    ASSERT_EQ(prototype->GetLayer(0).GetSubEmitterCount(), 1);

    CMoteParticleEmitter emitter(prototype.get());
    emitter.Prepare(0.0f, 0.1f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetNumParticles(), 1);
    emitter.Prepare(1.0f, 0.1f, 0, 0, 0, 1); // dies; its sub-emitter bursts at once
    EXPECT_EQ(emitter.GetLayer(0).GetParticleCount(), 1);
    EXPECT_EQ(emitter.GetNumParticles(), 2);
    EXPECT_EQ(emitter.Render(), 0); // no quad batch: nothing is drawn, nothing breaks
    emitter.Prepare(1.5f, 0.1f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetLayer(0).GetParticleCount(), 1);
    emitter.Prepare(3.0f, 0.1f, 0, 0, 0, 1); // the sub-emitter's particle has lived its two seconds
    emitter.Prepare(3.1f, 0.1f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetLayer(0).GetParticleCount(), 1);
    emitter.Prepare(3.2f, 0.1f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetNumParticles(), 0);
    EXPECT_FALSE(emitter.HasParticles());
}

TEST(EmitterSimulation, ParticleWithoutSubEmittersGoesAtTheNextStep)
{
    auto parent = MakePrototype();
    parent->GetLayer(0).m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    parent->GetLayer(0).m_Life.CreateOneKey(50.0f);
    // A death sub-emitter whose own layer never emits still holds its particle for 0.1 s.
    auto death = MakePrototype();
    death->m_nSubEmitterSpawn = CMoteParticleEmitterPrototype::SPAWN_AT_PARENT_DEATH;
    death->GetLayer(0).m_Number.CreateOneKey(0.0f);
    auto prototype = WithSubEmitter(*parent, *death);
    CMoteParticleEmitter emitter(prototype.get());
    emitter.Prepare(0.0f, 0.05f, 0, 0, 0, 1);
    emitter.Prepare(1.0f, 0.05f, 0, 0, 0, 1);
    emitter.Prepare(1.05f, 0.05f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetLayer(0).GetParticleCount(), 1);
    emitter.Prepare(1.15f, 0.05f, 0, 0, 0, 1);
    EXPECT_EQ(emitter.GetLayer(0).GetParticleCount(), 0);
}
