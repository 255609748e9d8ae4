/*
 * Ages and moves the live particles of a layer, one time step at a time. Ageing turns each
 * particle's birth values and the prototype's over-life curves into its current size, speed, spin
 * and colour, and drops particles that are finished; moving then reads those current values, so a
 * step ages before it moves. What is the same for every particle is worked out once per step and
 * handed down in a small struct. Sub-emitters carried by a particle are driven from the same two
 * passes, on a clock that starts when they were attached.
 */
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
// These offsets read the y and z noise far from the x noise, so the three axes do not waver in
// unison.
constexpr float kNoiseOffsetY = 450.0f;
constexpr float kNoiseOffsetZ = 940.0f;
constexpr float kWeightFactor = 25.0f;
constexpr int kMaxCollisionPasses = 16;

} // namespace

/// What the ageing of every particle of a layer in one step shares.
struct CMoteParticleLayer::SAgeStep
{
    float t = 0.0f;
    float dt = 0.0f;
    float frame = 0.0f; ///< t x 50: the emitter's time in frames.
    bool immortal = false;
    bool randomColour = false;
    bool separateHeight = false;
    CMoteParticleShape* animatedShape = nullptr; ///< Null unless the shape has two frames or more.
    float weightStep = 0.0f; ///< s x 50 x dt of the weight rule; s is -1 for volume emitters.
};

/// What the motion of every particle of a layer in one step shares.
struct CMoteParticleLayer::SMoveStep
{
    float t = 0.0f;
    float dt = 0.0f;
    float noiseTime = 0.0f; ///< 2.5 x t: where the noise is read, before each particle's phase.
    float noiseStep = 0.0f; ///< 2.5 x dt: the stretch of noise one step integrates.
    const float* air = nullptr;
    bool collisions = false;
    bool orbitTurnsQuad = false; ///< Quads facing the camera keep their angle while they orbit.
};

void CMoteParticleLayer::PrepareParticles(float t, float dt)
{
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    const float fps = static_cast<float>(CMoteParticleEmitter::kFramesPerSecond);
    SAgeStep step;
    step.t = t;
    step.dt = dt;
    step.frame = t * fps;
    step.immortal = p.HasFlag(CMoteParticleLayerPrototype::FLAG_IMMORTAL);
    step.randomColour = p.m_Color.IsRandomColor();
    step.separateHeight = p.HasFlag(CMoteParticleLayerPrototype::FLAG_SEPARATE_HEIGHT);
    CMoteParticleShape* shape = const_cast<CMoteParticleLayerPrototype&>(p).GetShapeSlot();
    step.animatedShape = shape && shape->GetFrameCount() >= 2 ? shape : nullptr;
    const float side = m_bVolume ? -1.0f : 1.0f;
    step.weightStep = side * fps * dt;

    CParticleListItem* item = m_pFirst;
    while (item)
    {
        // The link is read before ageing, because the item may be killed and its links are not to
        // be relied on afterwards.
        CParticleListItem* next = item->next;
        if (!AgeParticle(item, step))
            KillParticle(item);
        item = next;
    }
}

// Returns false when the particle is to be removed. A particle that reaches the end of its life is
// not removed in that step: it first gets its death sub-emitters, then lingers for as long as one
// of its sub-emitters is busy.
bool CMoteParticleLayer::AgeParticle(CParticleListItem* item, const SAgeStep& step)
{
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    CParticle& particle = item->particle;
    const float fps = static_cast<float>(CMoteParticleEmitter::kFramesPerSecond);
    const float t = step.t;
    // In frames: born at frame 100 with a life of 50, a particle at t = 2.5 s is at frame 125, so
    // its age is 25 and its share of life 0.5.
    const float age = step.frame - particle.birthFrame;
    // A particle without life has lived it at once.
    const float lifeShare = particle.life > 0.0f ? age / particle.life : 1.0f;
    // An immortal particle stays at 0, so it never dies and its curves keep their starting values;
    // a colour that is not random still follows lifeShare.
    const float relativeAge = step.immortal ? 0.0f : lifeShare;
    if (relativeAge >= 1.0f)
    {
        // The alive flag makes the death sub-emitters attach once only; later steps come to the
        // other branch.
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
                // A new sub-emitter has no particles yet, so without the grace time it would be
                // lost at once. Attached at 2.00, it holds the particle at 2.05 regardless, but at
                // 2.15 only if it has particles.
                busy = sub.emitter && (t - sub.attachTime < kSubEmitterGrace || sub.emitter->HasParticles());
            }
            if (!busy)
                return false;
        }
    }

    const float sizeOverLife = p.m_SizeOverLife.GetValue(relativeAge);
    const float heightOverLife =
        step.separateHeight ? p.m_HeightOverLife.GetValue(relativeAge) : sizeOverLife;
    // A random colour is one point of the colour ramp, picked the first time the particle is aged
    // and then kept; otherwise the ramp is read afresh in each step.
    if (!step.randomColour)
        p.m_Color.GetValue(lifeShare, particle.color[0], particle.color[1], particle.color[2],
                           particle.color[3]);
    else if (!particle.colorChosen)
    {
        p.m_Color.GetValue(CMoteParticleEmitter::GetRandom().GetFloatRand01(), particle.color[0],
                           particle.color[1], particle.color[2], particle.color[3]);
        particle.colorChosen = true;
    }
    // These values are rebuilt from the birth values in each step, so the curve factors never pile
    // up from one step to the next.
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

    particle.currentFrame =
        step.animatedShape ? step.animatedShape->ComputeFrameNumber(age / fps, particle.startFrame) : 0;

    // Unlike the values above, the direction accumulates, so it does not stay a unit vector and
    // the pull grows with time. At dt = 0.02 the weight step is 50 x 0.02 = 1, and a weight of
    // 0.01 adds 0.25 to y, or takes it away for volume emitters.
    const float weight = p.m_WeightOverLife.GetValue(relativeAge) * particle.baseWeight;
    particle.direction[1] += step.weightStep * weight * kWeightFactor;

    // Sub-emitters attached at death a few lines up are included. They get the position from
    // before this step's move, and their own time: attached at 3.0, one sees 0.5 when t is 3.5.
    for (int i = 0; i < particle.subEmitterCount; ++i)
        if (particle.subEmitters[i].emitter)
            particle.subEmitters[i].emitter->Prepare(t - particle.subEmitters[i].attachTime, step.dt,
                                                     particle.position[0], particle.position[1],
                                                     particle.position[2], 1);
    return true;
}

void CMoteParticleLayer::Move(float t, float dt)
{
    m_bVolume = IsVolume();
    SMoveStep step;
    step.t = t;
    step.dt = dt;
    step.noiseTime = kNoiseSpeed * t;
    step.noiseStep = kNoiseSpeed * dt;
    step.air = m_pEmitter->GetAirValues();
    step.collisions = !m_pEmitter->GetCollisionObjects().empty();
    step.orbitTurnsQuad =
        m_pPrototype->m_nOrientationMode != CMoteParticleLayerPrototype::ORIENTATION_FACING_CAMERA;
    for (CParticleListItem* item = m_pFirst; item; item = item->next)
        MoveParticle(item->particle, step);
}

// The order matters: the particle first travels along its direction and the air, then the result
// is turned about its birth centre and drawn towards it, and last its sub-emitters move.
void CMoteParticleLayer::MoveParticle(CParticle& particle, const SMoveStep& step)
{
    // One scalar per axis rather than little arrays: the compiler stores such arrays element by
    // element and reloads them in pairs, and every such reload waits for the stores to drain.
    const float t = step.t;
    const float dt = step.dt;
    float noiseX = 0.0f, noiseY = 0.0f, noiseZ = 0.0f;
    if (particle.motionRandomness != 0.0f)
    {
        namespace Noise = Engine::Geometry::Noise;
        // The phase shifts each particle along the noise, so that particles with different phases
        // waver differently.
        const float w = step.noiseTime + particle.noisePhase;
        const float e = step.noiseStep;
        const float amount = kNoiseAmount * particle.motionRandomness;
        noiseX = amount * Noise::Noise11Int(w, w + e);
        noiseY = amount * Noise::Noise11Int(w + kNoiseOffsetY, w + kNoiseOffsetY + e);
        noiseZ = m_bVolume ? amount * Noise::Noise11Int(w + kNoiseOffsetZ, w + kNoiseOffsetZ + e) : 0.0f;
    }
    const float* air = step.air;
    const float vx = particle.velocity * particle.direction[0] + particle.airInfluence * air[0];
    const float vy = particle.velocity * particle.direction[1] + particle.airInfluence * air[1];
    const float vz = particle.velocity * particle.direction[2] + particle.airInfluence * air[2];
    if (!step.collisions)
    {
        // Noise alters the time travelled on each axis, not the position itself, so a particle
        // without speed does not jitter. With dt = 0.02, noiseX = 0.005, vx = 100 and a scale of
        // 1, x advances by 2.5 instead of 2.
        particle.position[0] += (dt + noiseX) * vx * particle.particleScale;
        particle.position[1] += (dt + noiseY) * vy * particle.particleScale;
        particle.position[2] += (dt + noiseZ) * vz * particle.particleScale;
    }
    else
    {
        // The noise does not enter this path, and the particle's scale is left to
        // MoveWithCollisions, so it must not be applied here too.
        const float v[3] = {vx, vy, vz};
        MoveWithCollisions(particle, v, t, dt);
    }

    const float orbitStep = particle.orbit * dt;
    float* position = particle.position;
    const float* birth = particle.birthEmitterPosition;
    // Orbit and attraction work in the x-y plane around where the emitter stood at the particle's
    // birth; z is untouched.
    float rx = position[0] - birth[0];
    float ry = position[1] - birth[1];
    if (particle.orbit != 0.0f)
    {
        const float c = std::cos(orbitStep);
        const float s = std::sin(orbitStep);
        // Held apart because the next line still needs the old rx.
        const float x = rx * c - ry * s;
        ry = rx * s + ry * c;
        rx = x;
        if (step.orbitTurnsQuad)
            particle.angle += orbitStep;
    }
    if (particle.attraction != 0.0f)
    {
        // Shrinks the distance by a share per step: an attraction of 0.5 at dt = 0.02 leaves 0.99
        // of it. A negative attraction pushes outwards.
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

// Splits the step at each hit. A pass asks every object but the last one hit, jumps to the
// earliest hit, takes over the motion and direction that object gave, and goes on with the time
// that is left.
void CMoteParticleLayer::MoveWithCollisions(CParticle& particle, const float motion[3], float t, float dt)
{
    const auto& objects = m_pEmitter->GetCollisionObjects();
    float d[3];
    // The motion is per second with the scale included, so hit times and the remaining time stay
    // in seconds.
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
        float hitPosition[3] = {}, hitMotion[3] = {}, hitDirection[3] = {};
        for (IMoteCollisionObject* object : objects)
        {
            // The particle now stands where it met this object and could hit it again at once; it
            // is asked again after a hit on another object.
            if (object == lastHit)
                continue;
            // Collide gets fresh copies for each object, so what a later hit writes into them
            // cannot leak into the next test. On equal times the object earlier in the list wins.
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
        // Hit times count from the start of the pass: with dt = 0.02 and a hit at 0.015, 0.005 is
        // left and the next pass starts at t + 0.015.
        timeLeft -= earliest;
        passTime += earliest;
    }
    // Covers the whole step when nothing was hit, and otherwise the stretch after the last hit.
    if (timeLeft > 0.0f)
        for (int i = 0; i < 3; ++i)
            particle.position[i] += timeLeft * d[i];
    // Only the direction outlasts the step. The changed motion is dropped, and the next move
    // builds a new one from velocity, direction and air.
    for (int i = 0; i < 3; ++i)
        particle.direction[i] = direction[i];
}

} // namespace MoteParticles
