#include "particles/MoteParticles/CMoteParticleLayer.h"

#include "particles/Engine/CRandom.h"
#include "particles/Engine/Geometry/Noise.h"
#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleShape.h"
#include "particles/MoteParticles/IMoteCollisionObject.h"

#include <cmath>

namespace MoteParticles
{

namespace
{

// A death sub-emitter keeps its particle this long even before it has particles of its own.
constexpr float kSubEmitterGrace = 0.1f;
constexpr float kNoiseSpeed = 2.5f;
constexpr float kNoiseAmount = 0.01f;
constexpr float kNoiseOffsetY = 450.0f;
constexpr float kNoiseOffsetZ = 940.0f;
constexpr float kWeightFactor = 25.0f;
constexpr int kMaxCollisionPasses = 16;

} // namespace

void CMoteParticleLayer::PrepareParticles(float t, float dt)
{
    CParticleListItem* item = m_pFirst;
    while (item)
    {
        CParticleListItem* next = item->next;
        if (!AgeParticle(item, t, dt))
            KillParticle(item);
        item = next;
    }
}

bool CMoteParticleLayer::AgeParticle(CParticleListItem* item, float t, float dt)
{
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    CParticle& particle = item->particle;
    const float fps = static_cast<float>(CMoteParticleEmitter::kFramesPerSecond);
    const float age = t * fps - particle.birthFrame;
    // A particle without life has lived it at once.
    const float lifeShare = particle.life > 0.0f ? age / particle.life : 1.0f;
    const float relativeAge = p.HasFlag(CMoteParticleLayerPrototype::FLAG_IMMORTAL) ? 0.0f : lifeShare;
    if (relativeAge >= 1.0f)
    {
        if (particle.alive)
        {
            AttachSubEmitters(particle, CMoteParticleEmitterPrototype::SPAWN_AT_PARENT_DEATH, t);
            particle.alive = false;
        }
        else
        {
            bool busy = false;
            for (int i = 0; i < particle.subEmitterCount && !busy; ++i)
            {
                const SSubEmitter& sub = particle.subEmitters[i];
                busy = sub.emitter && (t - sub.attachTime < kSubEmitterGrace || sub.emitter->HasParticles());
            }
            if (!busy)
                return false;
        }
    }

    const float sizeOverLife = p.m_SizeOverLife.GetValue(relativeAge);
    const float heightOverLife = p.HasFlag(CMoteParticleLayerPrototype::FLAG_SEPARATE_HEIGHT)
                                     ? p.m_HeightOverLife.GetValue(relativeAge)
                                     : sizeOverLife;
    if (!p.m_Color.IsRandomColor())
        p.m_Color.GetValue(lifeShare, particle.color[0], particle.color[1], particle.color[2],
                           particle.color[3]);
    else if (!particle.colorChosen)
    {
        p.m_Color.GetValue(CMoteParticleEmitter::GetRandom().GetFloatRand01(), particle.color[0],
                           particle.color[1], particle.color[2], particle.color[3]);
        particle.colorChosen = true;
    }
    particle.halfWidth = sizeOverLife * particle.baseHalfWidth * particle.particleScale;
    particle.halfHeight = heightOverLife * particle.baseHalfHeight * particle.particleScale;
    particle.velocity = p.m_VelocityOverLife.GetValue(relativeAge) * particle.baseVelocity;
    particle.spin = p.m_SpinOverLife.GetValue(relativeAge) * particle.baseSpin;
    particle.meshSpin = p.m_MeshSpinOverLife.GetValue(relativeAge) * particle.baseMeshSpin;
    particle.visibility = p.m_VisibilityOverLife.GetValue(relativeAge) * particle.baseVisibility;
    particle.motionRandomness =
        p.m_MotionRandomnessOverLife.GetValue(relativeAge) * particle.baseMotionRandomness;
    particle.airInfluence = p.m_AirInfluenceOverLife.GetValue(relativeAge) * particle.baseAirInfluence;
    particle.orbit = p.m_OrbitOverLife.GetValue(relativeAge) * particle.baseOrbit;
    particle.attraction = p.m_AttractionOverLife.GetValue(relativeAge) * particle.baseAttraction;

    CMoteParticleShape* shape = const_cast<CMoteParticleLayerPrototype&>(p).GetShapeSlot();
    particle.currentFrame =
        shape && shape->GetFrameCount() >= 2 ? shape->ComputeFrameNumber(age / fps, particle.startFrame) : 0;

    const float weight = p.m_WeightOverLife.GetValue(relativeAge) * particle.baseWeight;
    const float side = m_bVolume ? -1.0f : 1.0f;
    particle.direction[1] += side * fps * dt * weight * kWeightFactor;

    for (int i = 0; i < particle.subEmitterCount; ++i)
        if (particle.subEmitters[i].emitter)
            particle.subEmitters[i].emitter->Prepare(t - particle.subEmitters[i].attachTime, dt,
                                                     particle.position[0], particle.position[1],
                                                     particle.position[2], 1);
    return true;
}

void CMoteParticleLayer::Move(float t, float dt)
{
    m_bVolume = IsVolume();
    for (CParticleListItem* item = m_pFirst; item; item = item->next)
        MoveParticle(item->particle, t, dt);
}

void CMoteParticleLayer::MoveParticle(CParticle& particle, float t, float dt)
{
    float noise[3] = {0.0f, 0.0f, 0.0f};
    if (particle.motionRandomness != 0.0f)
    {
        namespace Noise = Engine::Geometry::Noise;
        const float w = kNoiseSpeed * t + particle.noisePhase;
        const float e = kNoiseSpeed * dt;
        const float amount = kNoiseAmount * particle.motionRandomness;
        noise[0] = amount * Noise::Noise11Int(w, w + e);
        noise[1] = amount * Noise::Noise11Int(w + kNoiseOffsetY, w + kNoiseOffsetY + e);
        noise[2] = m_bVolume ? amount * Noise::Noise11Int(w + kNoiseOffsetZ, w + kNoiseOffsetZ + e) : 0.0f;
    }
    const float* air = m_pEmitter->GetAirValues();
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = particle.velocity * particle.direction[i] + particle.airInfluence * air[i];
    if (m_pEmitter->GetCollisionObjects().empty())
    {
        for (int i = 0; i < 3; ++i)
            particle.position[i] += (dt + noise[i]) * v[i] * particle.particleScale;
    }
    else
    {
        MoveWithCollisions(particle, v, t, dt);
    }

    const float orbitStep = particle.orbit * dt;
    float* position = particle.position;
    const float* birth = particle.birthEmitterPosition;
    float rx = position[0] - birth[0];
    float ry = position[1] - birth[1];
    if (particle.orbit != 0.0f)
    {
        const float c = std::cos(orbitStep);
        const float s = std::sin(orbitStep);
        const float x = rx * c - ry * s;
        ry = rx * s + ry * c;
        rx = x;
        if (m_pPrototype->m_nOrientationMode != CMoteParticleLayerPrototype::ORIENTATION_FACING_CAMERA)
            particle.angle += orbitStep;
    }
    if (particle.attraction != 0.0f)
    {
        rx *= 1.0f - particle.attraction * dt;
        ry *= 1.0f - particle.attraction * dt;
    }
    position[0] = birth[0] + rx;
    position[1] = birth[1] + ry;
    particle.angle += particle.spin * dt;
    particle.meshAngle += particle.meshSpin * dt;

    for (int i = 0; i < particle.subEmitterCount; ++i)
        if (particle.subEmitters[i].emitter)
            particle.subEmitters[i].emitter->Move(t - particle.subEmitters[i].attachTime, dt);
}

void CMoteParticleLayer::MoveWithCollisions(CParticle& particle, const float motion[3], float t, float dt)
{
    const auto& objects = m_pEmitter->GetCollisionObjects();
    float d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = motion[i] * particle.particleScale;
    float direction[3] = {particle.direction[0], particle.direction[1], particle.direction[2]};
    float timeLeft = dt;
    float passTime = t;
    const IMoteCollisionObject* lastHit = nullptr;
    // Hits that take no time could hand a particle between two objects for ever.
    for (int pass = 0; pass < kMaxCollisionPasses && timeLeft > 0.0f; ++pass)
    {
        const IMoteCollisionObject* hitObject = nullptr;
        float earliest = 0.0f;
        float hitPosition[3], hitMotion[3], hitDirection[3];
        for (IMoteCollisionObject* object : objects)
        {
            if (object == lastHit)
                continue;
            float p[3] = {particle.position[0], particle.position[1], particle.position[2]};
            float m[3] = {d[0], d[1], d[2]};
            float dir[3] = {direction[0], direction[1], direction[2]};
            float hitTime = timeLeft;
            if (!object->Collide(passTime, p, m, dir, timeLeft, particle.halfWidth, hitTime))
                continue;
            if (!hitObject || hitTime < earliest)
            {
                hitObject = object;
                earliest = hitTime;
                for (int i = 0; i < 3; ++i)
                {
                    hitPosition[i] = p[i];
                    hitMotion[i] = m[i];
                    hitDirection[i] = dir[i];
                }
            }
        }
        if (!hitObject)
            break;
        for (int i = 0; i < 3; ++i)
        {
            particle.position[i] = hitPosition[i];
            d[i] = hitMotion[i];
            direction[i] = hitDirection[i];
        }
        lastHit = hitObject;
        timeLeft -= earliest;
        passTime += earliest;
    }
    if (timeLeft > 0.0f)
        for (int i = 0; i < 3; ++i)
            particle.position[i] += timeLeft * d[i];
    for (int i = 0; i < 3; ++i)
        particle.direction[i] = direction[i];
}

} // namespace MoteParticles
