/*
 * Runs one live emitter by passing frame calls on to its layers, which are built with a pointer
 * back to it. Prepare fixes the position, the lookat matrix and the sampled parameter values for a
 * moment in time, then prepares the layers. CreateParticle places births from those stored values,
 * so it reflects the last Prepare and not the current time. Most setters only store state for
 * later use. The parent chain supplies a sub-emitter's quad batch and its volume flag.
 */
#include "particles/MoteParticles/CMoteParticleEmitter.h"

#include "particles/Engine/CRandom.h"
#include "particles/Engine/Geometry/Components.h"
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/CMoteParticleLayer.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"

#include <cmath>
#include <cstring>

namespace MoteParticles
{

using Engine::Geometry::LoadComponents;
using Engine::Geometry::StoreComponents;

namespace
{

constexpr size_t kFirstCollisionCapacity = 4;
// Below this length a lookat direction counts as unset; dividing by it would give a meaningless
// pitch.
constexpr float kShortestLookat = 0.0001f;

} // namespace

// A batch passed in wins over the parent's; the parent's is borrowed only when none is given. The
// test uses the parameter and not m_pParent, because m_pBatch is declared earlier and so is
// initialised first. The prototype is dereferenced at once and must not be null.
CMoteParticleEmitter::CMoteParticleEmitter(CMoteParticleEmitterPrototype* prototype, CMoteQuadBatch* batch,
                                           CMoteParticleEmitter* parent)
    : m_pPrototype(prototype), m_pBatch(parent && !batch ? parent->GetQuadBatch() : batch), m_pParent(parent)
{
    // Tint and air start as copies, so later setter calls change this emitter alone and leave the
    // prototype as loaded.
    std::memcpy(m_Tint, prototype->m_Tint, sizeof(m_Tint));
    m_Air[0] = prototype->m_fAirX;
    m_Air[1] = prototype->m_fAirY;
    m_Air[2] = 0.0f;
    m_Collision.reserve(kFirstCollisionCapacity);
    m_Layers.reserve(static_cast<size_t>(prototype->GetLayerCount()));
    // Layer i is always built from layer prototype i. This comes last, so each layer's constructor
    // receives an emitter whose tint and air are already filled in.
    for (int i = 0; i < prototype->GetLayerCount(); ++i)
        m_Layers.push_back(std::make_unique<CMoteParticleLayer>(&prototype->GetLayer(i), this));
}

CMoteParticleEmitter::~CMoteParticleEmitter()
{
    // Layers go while the emitter's other members still exist, since each was given a pointer to
    // this emitter.
    m_Layers.clear();
}

Engine::CRandom& CMoteParticleEmitter::GetRandom()
{
    // Built on the first call and shared by all emitters, so the numbers one emitter draws depend
    // on what the others drew before it.
    static Engine::CRandom random;
    return random;
}

void CMoteParticleEmitter::Reset()
{
    for (auto& layer : m_Layers)
        layer->Reset();
}

int CMoteParticleEmitter::Render()
{
    // Only an alpha of exactly 0 skips the draw; 0.001 still goes through every layer. The
    // overload with arguments has no such test and draws regardless of colour.
    if (m_Color[3] == 0.0f)
        return 0;
    return Render(-1, 0);
}

int CMoteParticleEmitter::Render(int count, int random)
{
    int drawn = 0;
    for (auto& layer : m_Layers)
        drawn += layer->Render(count, random);
    return drawn;
}

void CMoteParticleEmitter::Prepare(float t, float dt)
{
    // Reuses the stored position, so an emitter placed once through the longer overload stays
    // there until that overload is called with another place.
    Prepare(t, dt, m_Position[0], m_Position[1], m_Position[2], m_bEmitting ? 1 : 0);
}

void CMoteParticleEmitter::Prepare(float t, float dt, float x, float y, float z, int emit)
{
    m_Position[0] = x;
    m_Position[1] = y;
    m_Position[2] = z;
    BuildLookatTransform();
    // The time is in seconds and the parameters are keyed in frames: t = 2 samples them at frame
    // 100. This must precede the layer loop, or layers reading GetValues would see the previous
    // frame's values.
    EvaluateValues(t * kFramesPerSecond);
    // With emission off the layers are still prepared, just at rate 0, so existing particles are
    // not cut off from their per-frame work.
    const float rate = emit ? m_fEmissionRate : 0.0f;
    for (auto& layer : m_Layers)
        layer->Prepare(t, dt, rate);
}

void CMoteParticleEmitter::Move(float t, float dt)
{
    // Neither the position nor the sampled values change here; layers that read them get those of
    // the last Prepare.
    for (auto& layer : m_Layers)
        layer->Move(t, dt);
}

void CMoteParticleEmitter::BuildLookatTransform()
{
    float d[3] = {m_LookatDirection[0], m_LookatDirection[1], m_LookatDirection[2]};
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length < kShortestLookat)
    {
        // The stored direction starts as all zeros, so an emitter that was never given one looks
        // along +X. Setting the length to 1 keeps the asin argument within range.
        d[0] = 1.0f;
        d[1] = d[2] = 0.0f;
        length = 1.0f;
    }
    // Yaw is measured from +Y towards +X, pitch is the rise towards +Z.
    const float yaw = std::atan2(d[0], d[1]);
    const float pitch = std::asin(d[2] / length);
    const float sy = std::sin(yaw), cy = std::cos(yaw);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    // The rows are orthonormal: a horizontal side vector, an up vector and the negated unit
    // direction. For the direction (1, 0, 0), yaw is 90 degrees and pitch 0, giving the rows (0,
    // -1, 0), (0, 0, 1) and (-1, 0, 0).
    const float rows[3][3] = {{cy, -sy, 0.0f}, {-sy * sp, -cy * sp, cp}, {-sy * cp, -cy * cp, -sp}};
    std::memcpy(m_Lookat, rows, sizeof(m_Lookat));
}

void CMoteParticleEmitter::EvaluateValues(float frame)
{
    // Every value is taken at the same frame, so the layers work from one consistent snapshot. A
    // new parameter needs both a field in SValues and a line here, or it keeps its default
    // forever.
    const CMoteParticleEmitterPrototype& p = *m_pPrototype;
    SValues& v = m_Values;
    v.lifeScale = p.m_LifeScale.GetValue(frame);
    v.numberScale = p.m_NumberScale.GetValue(frame);
    v.visibilityScale = p.m_VisibilityScale.GetValue(frame);
    v.spinScale = p.m_SpinScale.GetValue(frame);
    v.meshSpinScale = p.m_MeshSpinScale.GetValue(frame);
    v.velocityScale = p.m_VelocityScale.GetValue(frame);
    v.sizeScale = p.m_SizeScale.GetValue(frame);
    v.motionRandomnessScale = p.m_MotionRandomnessScale.GetValue(frame);
    v.emissionAngle = p.m_EmissionAngle.GetValue(frame);
    v.emissionRange = p.m_EmissionRange.GetValue(frame);
    v.tintStrength = p.m_TintStrength.GetValue(frame);
    v.reservedScale = p.m_ReservedScale.GetValue(frame);
    v.particleScale = p.m_ParticleScale.GetValue(frame);
    v.weightScale = p.m_WeightScale.GetValue(frame);
    v.shapeAngle = p.m_ShapeAngle.GetValue(frame);
    v.shapeWidth = p.m_ShapeWidth.GetValue(frame);
    v.shapeHeight = p.m_ShapeHeight.GetValue(frame);
    v.airInfluenceScale = p.m_AirInfluenceScale.GetValue(frame);
    v.orbitScale = p.m_OrbitScale.GetValue(frame);
    v.attractionScale = p.m_AttractionScale.GetValue(frame);
}

CMoteParticleEmitter* CMoteParticleEmitter::GetRoot()
{
    CMoteParticleEmitter* root = this;
    while (root->m_pParent)
        root = root->m_pParent;
    return root;
}

bool CMoteParticleEmitter::IsVolumeEmitter()
{
    // The root prototype decides for the whole tree; a sub-emitter's own setting is not consulted.
    return GetRoot()->m_pPrototype->IsVolumeEmitter();
}

const char* CMoteParticleEmitter::GetName()
{
    return m_pPrototype->GetNameText().c_str();
}

CMoteEmissionShape::SShape CMoteParticleEmitter::GetEmissionShape()
{
    // Works on a copy, so replacing the volume flag does not alter the prototype that other
    // emitters may share.
    CMoteEmissionShape::SShape shape = m_pPrototype->GetEmissionShape();
    shape.volume = IsVolumeEmitter();
    return shape;
}

int CMoteParticleEmitter::GetNumEmitParticles() const
{
    return m_pPrototype->GetNumEmitParticles();
}

void CMoteParticleEmitter::CreateParticle(float& x, float& y, float& z, float& dx, float& dy, float& dz,
                                          float& angle, int rotationMode, float rotationOffset, int index,
                                          float coneMinimum, float coneMaximum)
{
    CMoteEmissionShape::SFrame frame;
    frame.emissionAngle = m_Values.emissionAngle;
    frame.emissionRange = m_Values.emissionRange;
    frame.shapeAngle = m_Values.shapeAngle;
    frame.shapeWidth = m_Values.shapeWidth;
    frame.shapeHeight = m_Values.shapeHeight;
    std::memcpy(frame.position, m_Position, sizeof(frame.position));
    std::memcpy(frame.axis, m_ShapeAxis, sizeof(frame.axis));
    CMoteEmissionShape::SLayerInput layer;
    layer.rotationMode = rotationMode;
    layer.rotationOffset = rotationOffset;
    layer.coneMinimum = coneMinimum;
    layer.coneMaximum = coneMaximum;
    // The birth place combines three sources: the prototype's shape, this emitter's sampled frame
    // and the calling layer's rotation and cone settings. Random numbers come from the shared
    // generator.
    const CMoteEmissionShape::SBirthPlace place =
        CMoteEmissionShape::CreateParticle(GetEmissionShape(), frame, layer, index, GetRandom());
    x = place.position[0];
    y = place.position[1];
    z = place.position[2];
    dx = place.direction[0];
    dy = place.direction[1];
    dz = place.direction[2];
    angle = place.angle;
}

void CMoteParticleEmitter::SetCameraMatrix(float m[4][4])
{
    // Only the upper-left 3x3 part is kept here; the layers receive the full matrix.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_Camera[r][c] = m[r][c];
    for (auto& layer : m_Layers)
        layer->SetCameraMatrix(m);
}

void CMoteParticleEmitter::SetLocalMatrix(const float m[3][4])
{
    static const float kIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    std::memcpy(m_Local, m, sizeof(m_Local));
    // The comparison is by bytes, so a matrix holding -0.0 counts as non-identity even though it
    // is numerically equal.
    m_bLocalIdentity = std::memcmp(m_Local, kIdentity, sizeof(m_Local)) == 0;
}

void CMoteParticleEmitter::SetDirectionMatrix(const float m[3][3])
{
    std::memcpy(m_Direction, m, sizeof(m_Direction));
}

void CMoteParticleEmitter::SetAirVector(float x, float y, float z)
{
    StoreComponents(m_Air, x, y, z);
}

void CMoteParticleEmitter::GetAirVector(float& x, float& y, float& z)
{
    LoadComponents(m_Air, x, y, z);
}

void CMoteParticleEmitter::SetShapeAxisVector(float x, float y, float z)
{
    StoreComponents(m_ShapeAxis, x, y, z);
}

void CMoteParticleEmitter::GetShapeAxisVector(float& x, float& y, float& z)
{
    LoadComponents(m_ShapeAxis, x, y, z);
}

void CMoteParticleEmitter::SetTintColor(float r, float g, float b, float a)
{
    StoreComponents(m_Tint, r, g, b, a);
}

void CMoteParticleEmitter::GetTintColor(float& r, float& g, float& b, float& a)
{
    LoadComponents(m_Tint, r, g, b, a);
}

void CMoteParticleEmitter::SetColor(float r, float g, float b, float a)
{
    StoreComponents(m_Color, r, g, b, a);
}

void CMoteParticleEmitter::GetColor(float& r, float& g, float& b, float& a)
{
    LoadComponents(m_Color, r, g, b, a);
}

bool CMoteParticleEmitter::HasParticles()
{
    for (auto& layer : m_Layers)
        if (layer->GetParticleCount() > 0)
            return true;
    return false;
}

int CMoteParticleEmitter::GetNumParticles()
{
    int count = 0;
    for (auto& layer : m_Layers)
        count += layer->GetNumParticles();
    return count;
}

void CMoteParticleEmitter::AddCollisionObject(IMoteCollisionObject* object)
{
    // The pointer is stored as given, with no duplicate test, and the emitter never deletes it.
    // Adding an object twice lists it twice.
    m_Collision.push_back(object);
}

void CMoteParticleEmitter::SetOffset(float x, float y, float z)
{
    StoreComponents(m_Offset, x, y, z);
}

void CMoteParticleEmitter::GetOffset(float& x, float& y, float& z)
{
    LoadComponents(m_Offset, x, y, z);
}

void CMoteParticleEmitter::SetParticleCreationCallback(MoteParticleCreationCallback callback, void* data)
{
    // Callback and data belong together and are replaced as a pair.
    m_pCreationCallback = callback;
    m_pCreationData = data;
}

float CMoteParticleEmitter::GetContainerRadius()
{
    return m_pPrototype->GetContainerRadius();
}

bool CMoteParticleEmitter::HasInfiniteLife()
{
    // Looks at the prototype's flags and not at live particles, so the answer is the same before
    // the first Prepare. One immortal layer is enough.
    for (int i = 0; i < m_pPrototype->GetLayerCount(); ++i)
        if (m_pPrototype->GetLayer(i).HasFlag(CMoteParticleLayerPrototype::FLAG_IMMORTAL))
            return true;
    return false;
}

void CMoteParticleEmitter::SetLookatDirection(float x, float y, float z)
{
    StoreComponents(m_LookatDirection, x, y, z);
}

} // namespace MoteParticles
