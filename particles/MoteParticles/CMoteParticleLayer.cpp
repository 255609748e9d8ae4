/*
 * Runs one layer of a live emitter: it decides how many particles are born in a step, fills them
 * in, links them into a list and releases them. Prepare drives a step: it samples the prototype's
 * curves once, turns the rate into whole emission events, calls EmitParticle for each particle and
 * then passes the list to PrepareParticles. Particle records come from a free list shared by all
 * layers of the process, and KillParticle puts them back there. Particles can own sub-emitters,
 * which are deleted with them, and counts and camera changes are passed down to those.
 */
#include "particles/MoteParticles/CMoteParticleLayer.h"

#include "particles/Engine/CAllocPlex.h"
#include "particles/Engine/CRandom.h"
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleShape.h"
#include "particles/MoteParticles/CMoteParticleVariation.h"

#include <cstdlib>
#include <cstring>

namespace MoteParticles
{

namespace
{

constexpr int kRecordsPerBlock = 64;
constexpr float kNoisePhaseStep = 0.1432f;
constexpr unsigned kNoisePhaseMask = 0x7FFF;

// The records of every layer of the process, reused through one free list.
Engine::CAllocPlex* gRecordBlocks = nullptr;
// Free records are chained through their next field, the same one that links living particles. No
// lock guards the chain, so two threads must not create or kill particles at the same time.
CMoteParticleLayer::CParticleListItem* gFreeRecords = nullptr;

} // namespace

// The layer's curves sampled at one frame. They are evaluated once per step and shared by all
// particles born in it; the emitter's scales and the random variation are applied later, per
// particle.
struct CMoteParticleLayer::SBirthValues
{
    float life, lifeVariation;
    float number, numberVariation;
    float visibility, visibilityVariation;
    float spin, spinVariation;
    float meshSpin, meshSpinVariation;
    float velocity, velocityVariation;
    float size, sizeVariation;
    float height, heightVariation;
    float weight, weightVariation;
    float motionRandomness, motionRandomnessVariation;
    float airInfluence, airInfluenceVariation;
    float orbit, orbitVariation;
    float attraction, attractionVariation;
    // The cone limits have no variation partner; they go to CreateParticle as they are.
    float coneMinimum, coneMaximum;
};

CMoteParticleLayer::CMoteParticleLayer(CMoteParticleLayerPrototype* prototype, CMoteParticleEmitter* emitter)
    : m_pPrototype(prototype), m_pEmitter(emitter)
{
    // The pivot is copied, so a later change to the prototype's pivot does not reach a layer that
    // already exists.
    m_Pivot[0] = prototype->m_fPivot[0];
    m_Pivot[1] = prototype->m_fPivot[1];
    // Ids that no particle mesh of the file carries leave the entry without a mesh.
    CMoteFile* file = prototype->GetFile();
    for (const CMoteParticleLayerPrototype::SMeshSetEntry& entry : prototype->m_MeshSet)
    {
        // Ids are resolved once here, so a birth chooses among mesh pointers without searching the
        // file.
        CMoteParticleMesh* mesh = file ? file->GetMeshes().FindMesh(entry.meshId) : nullptr;
        m_MeshSet.AddEntry({mesh, entry.weight, entry.scale, entry.randomAxis});
    }
}

CMoteParticleLayer::~CMoteParticleLayer()
{
    // Returns the records to the shared list and deletes the sub-emitters the particles own.
    Reset();
}

// Takes a record from the shared free list, adding a block of 64 when the list is empty. The
// record comes back with old or raw contents, so the caller must set both links and the particle.
// Null means that no block could be had.
CMoteParticleLayer::CParticleListItem* CMoteParticleLayer::AllocRecord()
{
    if (!gFreeRecords)
    {
        Engine::CAllocPlex* block =
            Engine::CAllocPlex::Create(gRecordBlocks, kRecordsPerBlock, sizeof(CParticleListItem));
        if (!block)
            return nullptr;
        CParticleListItem* items = static_cast<CParticleListItem*>(block->data());
        // Pushing from the last item to the first leaves items[0] at the head, so a new block is
        // handed out in ascending order.
        for (int i = kRecordsPerBlock - 1; i >= 0; --i)
        {
            items[i].next = gFreeRecords;
            gFreeRecords = &items[i];
        }
    }
    CParticleListItem* item = gFreeRecords;
    gFreeRecords = item->next;
    return item;
}

void CMoteParticleLayer::FreeRecord(CParticleListItem* item)
{
    item->next = gFreeRecords;
    gFreeRecords = item;
}

// Drops the blocks of all layers at once. Every layer must have been reset before this, since a
// particle still in a list would point into released memory. Clearing both globals lets the next
// AllocRecord start afresh.
void CMoteParticleLayer::FreeParticleRecords()
{
    if (gRecordBlocks)
        gRecordBlocks->FreeDataChain();
    gRecordBlocks = nullptr;
    gFreeRecords = nullptr;
}

// Unlinks the particle, deletes its sub-emitters and recycles the record. FreeRecord overwrites
// item->next, so a loop over the list must fetch the next item before calling this.
void CMoteParticleLayer::KillParticle(CParticleListItem* item)
{
    // A missing neighbour means the item is at that end of the list, so the end pointer moves
    // instead. For the only particle both branches apply, and m_pFirst and m_pLast both become
    // null.
    if (item->prev)
        item->prev->next = item->next;
    else
        m_pFirst = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        m_pLast = item->prev;
    CParticle& particle = item->particle;
    // An entry may be null after RemoveSubEmitter; delete accepts that.
    for (int i = 0; i < particle.subEmitterCount; ++i)
        delete particle.subEmitters[i].emitter;
    // The array was grown with realloc, so it must go back through free, not delete.
    std::free(particle.subEmitters);
    particle.subEmitters = nullptr;
    particle.subEmitterCount = 0;
    --m_nCount;
    FreeRecord(item);
}

void CMoteParticleLayer::Reset()
{
    // KillParticle advances m_pFirst each time, so the loop ends with an empty list.
    while (m_pFirst)
        KillParticle(m_pFirst);
    // Clearing this lets a burst layer fire again after a reset.
    m_bBurstDone = false;
    m_nCount = 0;
    m_fAccumulator = 0.0f;
}

int CMoteParticleLayer::GetNumParticles() const
{
    // The walk over the particles is skipped when the prototype has no sub-emitters. Otherwise
    // each sub-emitter adds its own count: 10 particles with one sub-emitter of 5 particles each
    // give 60.
    return m_nCount + (m_pPrototype->GetSubEmitterCount() > 0 ? GetNumSubEmitterParticles() : 0);
}

int CMoteParticleLayer::GetNumSubEmitterParticles() const
{
    int count = 0;
    for (const CParticleListItem* item = m_pFirst; item; item = item->next)
        for (int i = 0; i < item->particle.subEmitterCount; ++i)
            if (item->particle.subEmitters[i].emitter)
                count += item->particle.subEmitters[i].emitter->GetNumParticles();
    return count;
}

void CMoteParticleLayer::SetCameraMatrix(float m[4][4])
{
    for (CParticleListItem* item = m_pFirst; item; item = item->next)
        for (int i = 0; i < item->particle.subEmitterCount; ++i)
            if (item->particle.subEmitters[i].emitter)
                item->particle.subEmitters[i].emitter->SetCameraMatrix(m);
}

// Deletes the live sub-emitters made from this prototype on the layer's own particles. The slot is
// set to null instead of being closed up, so subEmitterCount stays the same and code that walks
// the array must test for null.
void CMoteParticleLayer::RemoveSubEmitter(CMoteParticleEmitterPrototype* prototype)
{
    for (CParticleListItem* item = m_pFirst; item; item = item->next)
        for (int i = 0; i < item->particle.subEmitterCount; ++i)
        {
            SSubEmitter& sub = item->particle.subEmitters[i];
            if (sub.emitter && sub.emitter->GetPrototype() == prototype)
            {
                delete sub.emitter;
                sub.emitter = nullptr;
            }
        }
}

bool CMoteParticleLayer::IsVolume() const
{
    return m_pEmitter->IsVolumeEmitter();
}

// Advances the layer by one step at emitter time t. Births come before PrepareParticles, so new
// particles are already in the list when it runs, and it also runs in steps that emit nothing.
void CMoteParticleLayer::Prepare(float t, float dt, float rate)
{
    // Settled first because EmitParticle reads the cached value when it decides whether to turn
    // the direction.
    m_bVolume = IsVolume();
    if (m_bVolume)
        UpdateOrientation();
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    const bool burst = p.HasFlag(CMoteParticleLayerPrototype::FLAG_BURST);
    // A finished burst skips even the sampling of the curves.
    if (!(burst && m_bBurstDone))
    {
        // The curves are keyed in frames, so the emitter time is converted before sampling.
        const SBirthValues values = EvaluateBirthValues(t * CMoteParticleEmitter::kFramesPerSecond);
        // Called before the rate and life are tested, because it also moves the state on: it marks
        // a burst as done and takes whole events out of the accumulator. Events refused below are
        // therefore lost and not saved up for later.
        const int events = CountEmissionEvents(values, dt, rate);
        // A life of zero with a variation may still yield a living particle, so only zero without
        // variation counts as lifeless.
        const bool lifeless =
            values.life * m_pEmitter->GetValues().lifeScale == 0.0f && values.lifeVariation == 0.0f;
        if (rate > 0.0f && !lifeless && events > 0)
        {
            Engine::CRandom& random = CMoteParticleEmitter::GetRandom();
            // One sign per step, so that the particles of one step turn together.
            float spinSign = 1.0f;
            float orbitSign = 1.0f;
            // The random number is drawn only when the flag is set and the value is not zero, as
            // the sign would otherwise make no difference.
            if (p.HasFlag(CMoteParticleLayerPrototype::FLAG_RANDOM_SPIN_DIRECTION) && values.spin != 0.0f &&
                random.GetBoolRand())
                spinSign = -1.0f;
            if (p.HasFlag(CMoteParticleLayerPrototype::FLAG_RANDOM_ORBIT_DIRECTION) && values.orbit != 0.0f &&
                random.GetBoolRand())
                orbitSign = -1.0f;
            // Each event fills the shape once: 3 events on a shape of 4 particles make 12, with i
            // running from 0 to 3 in each event as the place on the shape.
            const int perEvent = m_pEmitter->GetNumEmitParticles();
            for (int event = 0; event < events; ++event)
                for (int i = 0; i < perEvent; ++i)
                    EmitParticle(values, t, i, spinSign, orbitSign);
        }
    }
    PrepareParticles(t, dt);
}

CMoteParticleLayer::SBirthValues CMoteParticleLayer::EvaluateBirthValues(float frame) const
{
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    SBirthValues v;
    v.life = p.m_Life.GetValue(frame);
    v.lifeVariation = p.m_LifeVariation.GetValue(frame);
    v.number = p.m_Number.GetValue(frame);
    v.numberVariation = p.m_NumberVariation.GetValue(frame);
    v.visibility = p.m_Visibility.GetValue(frame);
    v.visibilityVariation = p.m_VisibilityVariation.GetValue(frame);
    v.spin = p.m_Spin.GetValue(frame);
    v.spinVariation = p.m_SpinVariation.GetValue(frame);
    v.meshSpin = p.m_MeshSpin.GetValue(frame);
    v.meshSpinVariation = p.m_MeshSpinVariation.GetValue(frame);
    v.velocity = p.m_Velocity.GetValue(frame);
    v.velocityVariation = p.m_VelocityVariation.GetValue(frame);
    v.size = p.m_Size.GetValue(frame);
    v.sizeVariation = p.m_SizeVariation.GetValue(frame);
    v.height = p.m_Height.GetValue(frame);
    v.heightVariation = p.m_HeightVariation.GetValue(frame);
    v.weight = p.m_Weight.GetValue(frame);
    v.weightVariation = p.m_WeightVariation.GetValue(frame);
    v.motionRandomness = p.m_MotionRandomness.GetValue(frame);
    v.motionRandomnessVariation = p.m_MotionRandomnessVariation.GetValue(frame);
    v.airInfluence = p.m_AirInfluence.GetValue(frame);
    v.airInfluenceVariation = p.m_AirInfluenceVariation.GetValue(frame);
    v.orbit = p.m_Orbit.GetValue(frame);
    v.orbitVariation = p.m_OrbitVariation.GetValue(frame);
    v.attraction = p.m_Attraction.GetValue(frame);
    v.attractionVariation = p.m_AttractionVariation.GetValue(frame);
    v.coneMinimum = p.m_ConeMin.GetValue(frame);
    v.coneMaximum = p.m_ConeMax.GetValue(frame);
    return v;
}

// Returns the emission events due in this step. It changes the burst flag or the accumulator, so
// it must be called once per step.
int CMoteParticleLayer::CountEmissionEvents(const SBirthValues& values, float dt, float rate)
{
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    if (p.HasFlag(CMoteParticleLayerPrototype::FLAG_BURST))
    {
        // The burst is used up even when nothing may be born now.
        m_bBurstDone = true;
        return p.m_nBurstCount;
    }
    float number = values.number * m_pEmitter->GetValues().numberScale;
    if (values.numberVariation != 0.0f)
        number = CMoteParticleVariation::ApplyVariationPositiveInternal(CMoteParticleEmitter::GetRandom(),
                                                                        number, values.numberVariation);
    // The fraction is carried over, so slow rates still emit. With dt 0.02, rate 1 and number 120
    // a step adds 2.4: the first gives 2 events and keeps 0.4, the second reaches 2.8 and gives 2,
    // the third reaches 3.2 and gives 3.
    m_fAccumulator += dt * rate * number;
    const int events = static_cast<int>(m_fAccumulator);
    m_fAccumulator -= static_cast<float>(events);
    return events;
}

// Creates one particle; index is its place within the event. If no record can be had, the birth is
// dropped without an error.
void CMoteParticleLayer::EmitParticle(const SBirthValues& values, float t, int index, float spinSign,
                                      float orbitSign)
{
    CParticleListItem* item = AllocRecord();
    if (!item)
        return;
    // New particles go in at the head, so the list runs from newest to oldest and m_pLast is the
    // oldest.
    item->prev = nullptr;
    item->next = m_pFirst;
    if (m_pFirst)
        m_pFirst->prev = item;
    else
        m_pLast = item;
    m_pFirst = item;
    ++m_nCount;

    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    const CMoteParticleEmitter::SValues& scales = m_pEmitter->GetValues();
    Engine::CRandom& random = CMoteParticleEmitter::GetRandom();
    CParticle& particle = item->particle;
    // A recycled record still holds its former particle. Zeroing gives the null array and zero
    // count that AttachSubEmitters and KillParticle start from; the list links lie outside the
    // particle and survive.
    std::memset(&particle, 0, sizeof(particle));
    particle.layer = this;

    CMoteCreatedParticle created;
    m_pEmitter->CreateParticle(created.x, created.y, created.z, created.dx, created.dy, created.dz,
                               created.angle, p.m_nRotationMode, static_cast<float>(p.m_nRotationOffset),
                               index, values.coneMinimum, values.coneMaximum);
    const float* emitterPosition = m_pEmitter->GetPosition();
    created.emitterX = emitterPosition[0];
    created.emitterY = emitterPosition[1];
    created.emitterZ = emitterPosition[2];
    // The callback gets a pointer to the values and may change them, so the particle is filled
    // from created only after the call.
    if (m_pEmitter->GetCreationCallback())
        m_pEmitter->GetCreationCallback()(&created, m_pEmitter->GetCreationCallbackData());

    particle.position[0] = created.x;
    particle.position[1] = created.y;
    particle.position[2] = created.z;
    particle.alive = true;
    // Measured from the emitter's real position, whereas birthEmitterPosition takes the one in
    // created. With the emitter at x 10 and a particle at 12 the offset is 2; if the callback
    // moves the particle to 15, it is 5.
    particle.relativePosition[0] = created.x - emitterPosition[0];
    particle.relativePosition[1] = created.y - emitterPosition[1];
    particle.relativePosition[2] = created.z - emitterPosition[2];
    particle.birthEmitterPosition[0] = created.emitterX;
    particle.birthEmitterPosition[1] = created.emitterY;
    particle.birthEmitterPosition[2] = created.emitterZ;
    const float d[3] = {created.dx, created.dy, created.dz};
    if (m_bVolume)
    {
        const float(*m)[3] = m_pEmitter->GetDirectionMatrix();
        // The direction is a row vector multiplied by the matrix, so (1, 0, 0) becomes the first
        // row of m.
        for (int c = 0; c < 3; ++c)
            particle.direction[c] = d[0] * m[0][c] + d[1] * m[1][c] + d[2] * m[2][c];
    }
    else
    {
        std::memcpy(particle.direction, d, sizeof(d));
    }
    particle.angle = created.angle;
    particle.particleScale = scales.particleScale;
    // The mask keeps 15 bits, so the phase lies between 0 and 32767 * 0.1432, about 4692.2, and
    // particles born together start at different phases.
    particle.noisePhase = static_cast<float>(random.GetDWordRand() & kNoisePhaseMask) * kNoisePhaseStep;
    // The tint is copied at birth, so a later change on the emitter leaves this copy as it is.
    std::memcpy(particle.tint, m_pEmitter->GetTintValues(), sizeof(particle.tint));
    particle.tintStrength = scales.tintStrength;

    auto positive = [&random](float value, float variation)
    {
        return variation != 0.0f
                   ? CMoteParticleVariation::ApplyVariationPositiveInternal(random, value, variation)
                   : value;
    };
    // With a random-direction flag set, the value can already be negative through its sign, so the
    // signed variation is used; without the flag the positive one is. A variation of zero returns
    // the value and draws no random number.
    auto signedOrPositive = [&random](bool signedRule, float value, float variation)
    {
        if (variation == 0.0f)
            return value;
        return signedRule ? CMoteParticleVariation::ApplyVariationInternal(random, value, variation)
                          : CMoteParticleVariation::ApplyVariationPositiveInternal(random, value, variation);
    };
    // The emitter's scale is applied before the variation here and in the values below. Each
    // varied value draws from the same random source, so changing the order of these lines changes
    // which particle values a given random sequence produces.
    particle.life = positive(values.life * scales.lifeScale, values.lifeVariation);
    particle.birthFrame = t * CMoteParticleEmitter::kFramesPerSecond;
    particle.baseSpin = signedOrPositive(p.HasFlag(CMoteParticleLayerPrototype::FLAG_RANDOM_SPIN_DIRECTION),
                                         values.spin * scales.spinScale * spinSign, values.spinVariation);
    particle.baseVisibility = values.visibility * scales.visibilityScale;
    if (values.visibilityVariation != 0.0f)
        particle.baseVisibility = CMoteParticleVariation::ApplyVisibilityVariation(
            random, particle.baseVisibility, values.visibilityVariation);
    particle.baseMeshSpin = positive(values.meshSpin * scales.meshSpinScale, values.meshSpinVariation);
    particle.baseHalfWidth = positive(values.size * scales.sizeScale, values.sizeVariation);
    particle.baseVelocity = positive(values.velocity * scales.velocityScale, values.velocityVariation);
    particle.baseMotionRandomness =
        positive(values.motionRandomness * scales.motionRandomnessScale, values.motionRandomnessVariation);
    particle.baseWeight = positive(values.weight * scales.weightScale, values.weightVariation);
    particle.baseAirInfluence =
        positive(values.airInfluence * scales.airInfluenceScale, values.airInfluenceVariation);
    particle.baseAttraction =
        positive(values.attraction * scales.attractionScale, values.attractionVariation);
    // Without a separate height the half width is reused after its variation, so both sides stay
    // equal. A second draw would make them differ, and baseHalfWidth must be set before this.
    particle.baseHalfHeight = p.HasFlag(CMoteParticleLayerPrototype::FLAG_SEPARATE_HEIGHT)
                                  ? positive(values.height * scales.sizeScale, values.heightVariation)
                                  : particle.baseHalfWidth;
    particle.baseOrbit =
        signedOrPositive(p.HasFlag(CMoteParticleLayerPrototype::FLAG_RANDOM_ORBIT_DIRECTION),
                         values.orbit * scales.orbitScale * orbitSign, values.orbitVariation);

    particle.mesh = m_MeshSet.ChooseMesh(random, particle.meshAxis, particle.meshAngle, particle.meshScale);
    CMoteParticleShape* shape = const_cast<CMoteParticleLayerPrototype&>(p).GetShapeSlot();
    // The frame count is tested before the modulo, which would otherwise divide by zero. With 4
    // frames the start is 0, 1, 2 or 3; without a shape or the random start it is 0.
    particle.startFrame =
        shape && shape->mRandomStartFrame && shape->GetFrameCount() > 0
            ? static_cast<int>(random.GetDWordRand() % static_cast<unsigned>(shape->GetFrameCount()))
            : 0;
    AttachSubEmitters(particle, CMoteParticleEmitterPrototype::SPAWN_WITH_PARENT, t);
}

// Gives the particle a live emitter for each sub-emitter prototype whose spawn setting equals
// spawn. The particle owns them until KillParticle or RemoveSubEmitter deletes them.
void CMoteParticleLayer::AttachSubEmitters(CParticle& particle, int spawn, float t)
{
    CMoteParticleLayerPrototype& p = *m_pPrototype;
    for (int i = 0; i < p.GetSubEmitterCount(); ++i)
    {
        CMoteParticleEmitterPrototype& sub = p.GetSubEmitter(i);
        if (sub.m_nSubEmitterSpawn != spawn)
            continue;
        // Grows the array by one entry at a time; the first call passes null, which realloc treats
        // as a plain allocation. The result goes into a separate pointer, so on failure the
        // entries attached so far stay reachable and are still released with the particle.
        void* grown =
            std::realloc(particle.subEmitters, sizeof(SSubEmitter) * (particle.subEmitterCount + 1));
        if (!grown)
            return;
        particle.subEmitters = static_cast<SSubEmitter*>(grown);
        // Stores the time of attachment beside the emitter. The new emitter gets no quad batch of
        // its own, but is given this layer's emitter as its last argument.
        particle.subEmitters[particle.subEmitterCount++] = {
            t, new CMoteParticleEmitter(&sub, nullptr, m_pEmitter)};
    }
}

} // namespace MoteParticles
