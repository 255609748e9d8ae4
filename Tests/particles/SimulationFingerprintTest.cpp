// Whole effects run for a few hundred frames from a fixed seed, reduced to one fingerprint of every
// particle's state and every vertex byte the layers hand the device. The simulation and the quad
// filling may be rearranged for speed, but they must keep giving these particles bit for bit.
#include "EmitterTestFixture.h"
#include "particles/Engine/CRandom.h"
#include "particles/Engine/Geometry/Noise.h"
#include "particles/MoteParticles/CMoteParticleShape.h"
#include "particles/MoteParticles/IMoteCollisionObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace MoteTest;

namespace
{

constexpr unsigned kSeed = 20240611u;
constexpr int kFrames = 300;
constexpr float kStep = 1.0f / 60.0f;

/// 64-bit FNV-1a over raw bytes, so that any changed bit of any value shows.
struct Fingerprint
{
    uint64_t value = 0xCBF29CE484222325ull;

    void Add(const void* data, size_t size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 0x100000001B3ull;
    }
    template <typename T> void Add(const T& item) { Add(&item, sizeof(item)); }
};

/// A device that folds every uploaded vertex byte and every draw into a fingerprint.
class FingerprintDevice : public RecordingDevice
{
public:
    Fingerprint print;

    int CopyBufferSubData(const void* data, unsigned offset, unsigned size, int discard) override
    {
        print.Add(offset);
        print.Add(discard);
        print.Add(data, size);
        return 0;
    }
    int RenderQuads2(MoteGraphics::IVertexBuffer2*, unsigned firstVertex, unsigned firstQuad,
                     unsigned quads) override
    {
        print.Add(firstVertex);
        print.Add(firstQuad);
        print.Add(quads);
        return 0;
    }
};

void AddParticles(Fingerprint& print, CMoteParticleEmitter& emitter)
{
    for (int l = 0; l < emitter.GetLayerCount(); ++l)
    {
        CMoteParticleLayer& layer = emitter.GetLayer(l);
        print.Add(layer.GetParticleCount());
        for (auto* item = layer.GetFirst(); item; item = item->next)
        {
            const CMoteParticleLayer::CParticle& p = item->particle;
            print.Add(p.position);
            print.Add(p.direction);
            print.Add(p.angle);
            print.Add(p.meshAngle);
            print.Add(p.color);
            print.Add(p.halfWidth);
            print.Add(p.halfHeight);
            print.Add(p.visibility);
            print.Add(p.velocity);
            print.Add(p.spin);
            print.Add(p.orbit);
            print.Add(p.attraction);
            print.Add(p.motionRandomness);
            print.Add(p.airInfluence);
            print.Add(p.currentFrame);
            print.Add(p.alive);
        }
    }
}

void MakeKeys(CMoteParticleParam& param, std::initializer_list<CMoteParticleParam::SKey> keys, bool smooth)
{
    param.CreateKeyList(static_cast<int>(keys.size()));
    int i = 0;
    for (const CMoteParticleParam::SKey& key : keys)
        param.GetKey(i++) = key;
    param.SetSmooth(smooth);
}

/// Drifting, fading smoke on a flat emitter: noise, weight, air, orbit, attraction and spin, a
/// three-key colour run twice over the life, an animated shape of four frames, a tint half taken,
/// an emitter that circles, is scaled, offset and placed by a local matrix.
void SetUpFlatSmoke(CMoteParticleEmitterPrototype& p, CMoteParticleShape& shape)
{
    p.m_EmissionRange.CreateOneKey(2.5f);
    p.m_TintStrength.CreateOneKey(0.5f);
    p.m_fAirX = 0.4f;
    p.m_fAirY = -0.2f;
    CMoteParticleLayerPrototype& l = p.GetLayer(0);
    l.m_Number.CreateOneKey(400.0f);
    l.m_Life.CreateOneKey(90.0f);
    l.m_LifeVariation.CreateOneKey(0.4f);
    l.m_Velocity.CreateOneKey(3.0f);
    l.m_VelocityVariation.CreateOneKey(0.5f);
    l.m_MotionRandomness.CreateOneKey(4.0f);
    l.m_Spin.CreateOneKey(1.5f);
    l.m_SpinVariation.CreateOneKey(0.3f);
    l.m_Orbit.CreateOneKey(0.7f);
    l.m_Attraction.CreateOneKey(0.2f);
    l.m_Weight.CreateOneKey(0.05f);
    l.m_AirInfluence.CreateOneKey(1.0f);
    l.m_SizeVariation.CreateOneKey(0.25f);
    l.m_nFlags |= CMoteParticleLayerPrototype::FLAG_RANDOM_SPIN_DIRECTION |
                  CMoteParticleLayerPrototype::FLAG_RANDOM_ORBIT_DIRECTION |
                  CMoteParticleLayerPrototype::FLAG_SEPARATE_HEIGHT;
    l.m_Height.CreateOneKey(0.6f);
    MakeKeys(l.m_SizeOverLife, {{0.0f, 0.3f}, {0.4f, 1.2f}, {1.0f, 2.0f}}, true);
    MakeKeys(l.m_HeightOverLife, {{0.0f, 1.0f}, {1.0f, 0.5f}}, false);
    MakeKeys(l.m_VisibilityOverLife, {{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}}, false);
    MakeKeys(l.m_VelocityOverLife, {{0.0f, 1.0f}, {1.0f, 0.2f}}, true);
    l.m_Color.SetKeys(
        {{0.0f, 1.0f, 0.8f, 0.2f, 1.0f}, {0.5f, 0.6f, 0.3f, 0.9f, 0.8f}, {1.0f, 0.1f, 0.1f, 0.1f, 0.0f}});
    l.m_Color.SetRepeat(2);
    l.m_fAttachToEmitter = 0.3f;
    l.m_fPivot[0] = 0.25f;
    l.m_fPivot[1] = -0.5f;
    l.m_bAdditive = false;
    l.m_bSourceAlpha = false;
    l.m_nRotationMode = CMoteParticleLayerPrototype::ROTATION_RANDOM;

    shape.SetFrameCount(4);
    shape.mFrameRate = 12.0f;
    shape.mRandomStartFrame = true;
    for (int f = 0; f < 4; ++f)
    {
        CMoteParticleShapeFrame& frame = shape.GetFrame(f);
        frame.mWidth = 1.0f + 0.25f * static_cast<float>(f);
        frame.mHeight = 1.5f - 0.125f * static_cast<float>(f);
        frame.mLeftU = 0.25f * static_cast<float>(f);
        frame.mRightU = frame.mLeftU + 0.25f;
    }
    l.GetShapeSlot() = &shape;
    l.m_bFlipHorizontally = true;
}

/// Sparks of a volume emitter in two layers: one faces a turned camera through its own
/// orientation and takes one random colour each, the other looks along the look-at direction,
/// newest first.
void SetUpVolumeSparks(CMoteParticleEmitterPrototype& p)
{
    p.m_nFlags |= CMoteParticleEmitterPrototype::FLAG_VOLUME;
    p.m_EmissionRange.CreateOneKey(1.2f);
    p.m_fAirX = 0.0f;
    p.m_fAirY = 0.5f;
    for (int i = 0; i < 2; ++i)
    {
        CMoteParticleLayerPrototype& l = p.GetLayer(i);
        l.m_Number.CreateOneKey(i == 0 ? 250.0f : 120.0f);
        l.m_Life.CreateOneKey(60.0f + 30.0f * static_cast<float>(i));
        l.m_Velocity.CreateOneKey(6.0f);
        l.m_VelocityVariation.CreateOneKey(0.6f);
        l.m_MotionRandomness.CreateOneKey(2.0f);
        l.m_MotionRandomnessVariation.CreateOneKey(0.5f);
        l.m_Weight.CreateOneKey(0.2f);
        l.m_Spin.CreateOneKey(3.0f);
        l.m_AirInfluence.CreateOneKey(0.5f);
        l.m_VisibilityVariation.CreateOneKey(0.3f);
        MakeKeys(l.m_VisibilityOverLife, {{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}}, true);
        MakeKeys(l.m_SizeOverLife, {{0.0f, 0.5f}, {1.0f, 0.1f}}, false);
        l.m_Color.SetKeys({{0.0f, 1.0f, 1.0f, 0.6f, 1.0f}, {1.0f, 1.0f, 0.2f, 0.0f, 0.5f}});
    }
    CMoteParticleLayerPrototype& facing = p.GetLayer(0);
    facing.m_nOrientationMode = CMoteParticleLayerPrototype::ORIENTATION_FACING_CAMERA;
    facing.m_fOrientation[0] = 0.3f;
    facing.m_fOrientation[1] = -0.2f;
    facing.m_fOrientation[2] = 0.9f;
    facing.m_Color.SetRandomColor(true);
    CMoteParticleLayerPrototype& looking = p.GetLayer(1);
    looking.m_nOrientationMode = CMoteParticleLayerPrototype::ORIENTATION_LOOK_AT;
    looking.m_bAdditive = false;
    looking.m_bNewestFirst = true;
    looking.m_Attraction.CreateOneKey(0.5f);
}

/// A floor at y = -2 and a wall at x = 5 that throw particles back, losing half their speed.
class BouncingWalls : public IMoteCollisionObject
{
public:
    BouncingWalls(int axis, float place) : mAxis(axis), mPlace(place) {}

    int Collide(float, float position[3], float motion[3], float direction[3], float timeLeft,
                float halfWidth, float& hitTime) override
    {
        const float towards = mAxis == 0 ? 1.0f : -1.0f;
        const float gap = towards * (mPlace - position[mAxis]) - 0.01f * halfWidth;
        const float speed = towards * motion[mAxis];
        if (speed <= 0.0f || gap > speed * timeLeft)
            return 0;
        hitTime = gap > 0.0f ? gap / speed : 0.0f;
        for (int i = 0; i < 3; ++i)
            position[i] += hitTime * motion[i];
        motion[mAxis] *= -0.5f;
        direction[mAxis] = -direction[mAxis];
        return 1;
    }

private:
    int mAxis;
    float mPlace;
};

enum class eEffect
{
    FlatSmoke,
    VolumeSparks,
};

struct SEffectRun
{
    eEffect effect;
    unsigned libraryFlags; ///< CMoteQuadBatch::kFlagWithoutW draws 24-byte vertices.
    bool walls;
};

uint64_t RunEffect(const SEffectRun& run)
{
    const bool volume = run.effect == eEffect::VolumeSparks;
    // Both generators start afresh: the effects' own and the one that fills the noise tables.
    CMoteParticleEmitter::GetRandom() = Engine::CRandom(kSeed);
    srand48(kSeed);
    Engine::Geometry::Noise::Init();

    FingerprintDevice device;
    CMoteQuadBatch batch;
    batch.Init(&device, run.libraryFlags);
    CMoteParticleShape shape;
    auto prototype = MakePrototype(volume ? 2 : 1);
    if (volume)
        SetUpVolumeSparks(*prototype);
    else
        SetUpFlatSmoke(*prototype, shape);
    CMoteParticleEmitter emitter(prototype.get(), &batch);
    BouncingWalls floor(1, -2.0f), wall(0, 5.0f);
    if (run.walls)
    {
        emitter.AddCollisionObject(&floor);
        emitter.AddCollisionObject(&wall);
    }
    if (volume)
    {
        float camera[4][4] = {{0.8f, 0.6f, 0, 0}, {-0.6f, 0.8f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        emitter.SetCameraMatrix(camera);
        const float direction[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
        emitter.SetDirectionMatrix(direction);
        emitter.SetLookatDirection(0.3f, 1.0f, 0.5f);
    }
    else
    {
        emitter.SetTintColor(0.2f, 0.4f, 1.0f, 0.9f);
        emitter.SetColor(1.0f, 0.9f, 0.8f, 0.7f);
        emitter.SetScale(1.5f);
        emitter.SetOffset(2.0f, -1.0f, 0.5f);
        const float local[3][4] = {
            {0.0f, -1.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, -2.0f}};
        emitter.SetLocalMatrix(local);
    }

    Fingerprint particles;
    float t = 0.0f;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        t += kStep;
        const float x = 4.0f * std::cos(0.8f * t), y = 4.0f * std::sin(0.8f * t);
        emitter.Move(t, kStep);
        emitter.Prepare(t, kStep, x, y, volume ? 0.5f * t : 0.0f, 1);
        // Runs begin at different places of the shared buffer, wrapping in some frames.
        batch.mVertexCursor = 4 * ((frame * 37) % CMoteQuadBatch::kMaxQuads);
        emitter.Render();
        AddParticles(particles, emitter);
    }
    EXPECT_GT(emitter.GetNumParticles(), 100);
    particles.Add(device.print.value);
    return particles.value;
}

} // namespace

TEST(SimulationFingerprint, EffectsGiveTheSameParticlesBitForBit)
{
    // Recorded from the plain particle-by-particle simulation the library started with.
    struct Case
    {
        const char* name;
        SEffectRun run;
        uint64_t expected;
    } cases[] = {
        {"flat smoke", {eEffect::FlatSmoke, 0, false}, 0xA68DCF47C08F49FDull},
        {"volume sparks", {eEffect::VolumeSparks, 0, false}, 0x7109D03DE8944A4Full},
        {"flat smoke in short vertices",
         {eEffect::FlatSmoke, CMoteQuadBatch::kFlagWithoutW, false},
         0x54FEF5B092A279E8ull},
        {"volume sparks between walls", {eEffect::VolumeSparks, 0, true}, 0xDE48FD12EF8A6A16ull},
        {"flat smoke between walls", {eEffect::FlatSmoke, 0, true}, 0xB2989656C024C4E9ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunEffect(c.run), c.expected) << c.name;
}
