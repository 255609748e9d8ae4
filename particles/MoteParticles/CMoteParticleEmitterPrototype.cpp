/*
 * Holds an emitter's description, reads and writes it as a versioned binary record, and answers
 * the emitter interface with what the description says. Deserialize and Serialize walk the same
 * fields in the same order, so a change to one needs the matching change in the other. Layers are
 * read in the middle of the record and get this prototype as their owner. GetRootPrototype follows
 * those owner links back up the tree. CloneEmitter makes a live emitter that refers to this
 * prototype.
 */
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"

#include "particles/Engine/Geometry/Components.h"
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "particles/MoteParticles/MoteArchiveFields.h"
#include "particles/MoteParticles/MoteFileVersions.h"

namespace MoteParticles
{

using Engine::Geometry::LoadComponents;
using Engine::Geometry::StoreComponents;

namespace
{
/// The fewest bytes a layer record can take (every key list empty, every string empty), so that a
/// layer count can be checked against the data before the layers are allocated.
constexpr long kLeastLayerBytes = 300;
/// Old files held the half width; newer ones hold the full width and a separate height.
constexpr float kOldShapeWidthFactor = 2.0f;
} // namespace

CMoteParticleEmitterPrototype::CMoteParticleEmitterPrototype(CMoteParticleLibrary* library, CMoteFile* file,
                                                             CMoteParticleLayerPrototype* owner)
    : m_pLibrary(library), m_pFile(file), m_pOwnerLayer(owner)
{
}

// Defined here because the header only forward declares the layer prototype, and destroying
// m_Layers needs its full definition.
CMoteParticleEmitterPrototype::~CMoteParticleEmitterPrototype() = default;

// The index is not checked here, so callers keep it from 0 to GetLayerCount() - 1.
CMoteParticleLayerPrototype& CMoteParticleEmitterPrototype::GetLayer(int index)
{
    return m_Layers[index];
}

const CMoteParticleLayerPrototype& CMoteParticleEmitterPrototype::GetLayer(int index) const
{
    return m_Layers[index];
}

const CMoteParticleEmitterPrototype& CMoteParticleEmitterPrototype::GetRootPrototype() const
{
    // Climbs two links per round, from emitter to owning layer to that layer's emitter. With A
    // holding B and B holding C through their layers, a call on C goes C, B, A and stops at A,
    // which has no owner layer.
    const CMoteParticleEmitterPrototype* prototype = this;
    while (prototype->m_pOwnerLayer && prototype->m_pOwnerLayer->GetOwnerEmitter())
        prototype = prototype->m_pOwnerLayer->GetOwnerEmitter();
    return *prototype;
}

CMoteEmissionShape::SShape CMoteParticleEmitterPrototype::GetEmissionShape() const
{
    CMoteEmissionShape::SShape shape;
    shape.kind = m_nShapeKind;
    shape.ordered = m_bOrderedPlacement;
    shape.countAlong = m_nCountAlong;
    shape.countAcross = m_nCountAcross;
    shape.reverseDirection = m_bReverseDirection;
    shape.bothDirections = m_bBothDirections;
    return shape;
}

// The emitter is allocated with new and no pointer to it is kept here, so releasing it falls to
// the caller. Without a library it gets a null batch.
IMoteParticleEmitter* CMoteParticleEmitterPrototype::CloneEmitter()
{
    // A clone draws through the same shared buffer as an emitter the file makes.
    return new CMoteParticleEmitter(this, m_pLibrary ? m_pLibrary->GetQuadBatch() : nullptr);
}

bool CMoteParticleEmitterPrototype::IsVolumeEmitter()
{
    // A nested emitter's own volume flag is ignored; the root decides, so a whole tree is either
    // flat or 3D.
    return (GetRootPrototype().m_nFlags & FLAG_VOLUME) != 0;
}

void CMoteParticleEmitterPrototype::SetAirVector(float x, float y, float)
{
    // The stored air vector has no z: the file keeps only x and y.
    m_fAirX = x;
    m_fAirY = y;
}

void CMoteParticleEmitterPrototype::GetAirVector(float& x, float& y, float& z)
{
    x = m_fAirX;
    y = m_fAirY;
    z = 0.0f;
}

void CMoteParticleEmitterPrototype::SetShapeAxisVector(float x, float y, float z)
{
    StoreComponents(m_ShapeAxis, x, y, z);
}

void CMoteParticleEmitterPrototype::GetShapeAxisVector(float& x, float& y, float& z)
{
    LoadComponents(m_ShapeAxis, x, y, z);
}

void CMoteParticleEmitterPrototype::SetTintColor(float r, float g, float b, float a)
{
    StoreComponents(m_Tint, r, g, b, a);
}

void CMoteParticleEmitterPrototype::GetTintColor(float& r, float& g, float& b, float& a)
{
    LoadComponents(m_Tint, r, g, b, a);
}

void CMoteParticleEmitterPrototype::GetColor(float& r, float& g, float& b, float& a)
{
    // SetColor stores nothing on a prototype, so the outputs are zeroed rather than left unset.
    r = g = b = a = 0.0f;
}

void CMoteParticleEmitterPrototype::GetOffset(float& x, float& y, float& z)
{
    x = y = z = 0.0f;
}

bool CMoteParticleEmitterPrototype::HasInfiniteLife()
{
    // One immortal layer is enough; a prototype without layers answers false.
    for (int i = 0; i < m_Layers.GetCount(); ++i)
        if (m_Layers[i].HasFlag(CMoteParticleLayerPrototype::FLAG_IMMORTAL))
            return true;
    return false;
}

// The order of the reads is the file format. A false return can leave the prototype partly filled.
bool CMoteParticleEmitterPrototype::Deserialize(Engine::CArchive& ar, int version, int depth)
{
    // Layers receive the depth as well, so this bounds the recursion on nested data. A depth equal
    // to kMaxEmitterNesting is still read.
    if (depth > kMaxEmitterNesting)
    {
        ar.SetFailed();
        return false;
    }
    ReadParams(ar, version,
               {&m_LifeScale, &m_SizeScale, &m_NumberScale, &m_SpinScale, &m_VelocityScale,
                &m_VisibilityScale, &m_MotionRandomnessScale, &m_EmissionAngle, &m_EmissionRange,
                &m_WeightScale, &m_ParticleScale, &m_ShapeAngle, &m_ShapeWidth});
    if (version >= kVersionShapeHeight)
    {
        m_ShapeHeight.Deserialize(ar, version);
    }
    else
    {
        // Scaling has to come before the copy, so that both sizes end up full: a stored 30 becomes
        // width 60 and height 60. Copying first would leave the height at 30.
        m_ShapeWidth.ScaleKeys(kOldShapeWidthFactor);
        m_ShapeHeight.CopyKeysFrom(&m_ShapeWidth);
    }
    ReadParams(ar, version, {&m_TintStrength, &m_AirInfluenceScale});
    ar >> m_fAirX >> m_fAirY;
    // Read even though no use is made of it, because skipping it would shift each later field.
    m_ReservedScale.Deserialize(ar, version);
    if (!ReadLayers(ar, version, depth))
        return false;

    ar >> m_Name;
    ar >> m_Tint[0] >> m_Tint[1] >> m_Tint[2] >> m_Tint[3];
    m_bOrderedPlacement = ReadBOOL(ar);
    ar >> m_nCountAlong;
    if (version >= kVersionShapeHeight)
        ar >> m_nCountAcross;
    else
        m_nCountAcross = m_nCountAlong;
    m_bReverseDirection = ReadBOOL(ar);
    m_bBothDirections = ReadBOOL(ar);
    ar >> m_nShapeKind >> m_nFlags;
    ReadParams(ar, version, {&m_OrbitScale, &m_AttractionScale, &m_MeshSpinScale});
    // Older records lack these last two fields, so a fresh prototype keeps its defaults: spawn
    // with the parent, radius 100.
    if (version >= kVersionSubEmitterSpawn)
        ar >> m_nSubEmitterSpawn;
    if (version >= kVersionContainerRadius)
        ar >> m_fContainerRadius;
    return !ar.IsFailed();
}

bool CMoteParticleEmitterPrototype::ReadLayers(Engine::CArchive& ar, int version, int depth)
{
    int count = 0;
    ar >> count;
    // The count is checked before memory is requested. At 300 bytes per layer, a count of 1000
    // calls for at least 300,000 bytes of data.
    if (!ar.CheckCount(count, kLeastLayerBytes) || !m_Layers.CreateNoConstruct(count))
    {
        ar.SetFailed();
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        // The slots start raw, so each layer is constructed just before it is read, with this
        // prototype as its owner.
        CMoteParticleLayerPrototype& layer = m_Layers.ConstructAt(i, m_pLibrary, m_pFile, this);
        if (!layer.Deserialize(ar, version, depth))
            return false;
    }
    return true;
}

// Writing for a version before the separate height drops the height and the across count; a reader
// of that version rebuilds them from the width and the along count.
void CMoteParticleEmitterPrototype::Serialize(Engine::CArchive& ar, int version) const
{
    // Files older than the separate height hold the half width, which the reader doubles again.
    CMoteParticleParam width(m_ShapeWidth);
    // Only the local copy is scaled, so the prototype keeps its full width: 60 is written as 30
    // and read back as 60.
    if (version < kVersionShapeHeight)
        width.ScaleKeys(1.0f / kOldShapeWidthFactor);
    WriteParams(ar, version,
                {&m_LifeScale, &m_SizeScale, &m_NumberScale, &m_SpinScale, &m_VelocityScale,
                 &m_VisibilityScale, &m_MotionRandomnessScale, &m_EmissionAngle, &m_EmissionRange,
                 &m_WeightScale, &m_ParticleScale, &m_ShapeAngle, &width});
    if (version >= kVersionShapeHeight)
        m_ShapeHeight.Serialize(ar, version);
    WriteParams(ar, version, {&m_TintStrength, &m_AirInfluenceScale});
    ar << m_fAirX << m_fAirY;
    m_ReservedScale.Serialize(ar, version);
    // ReadLayers expects the count directly before the layer records.
    ar << m_Layers.GetCount();
    for (int i = 0; i < m_Layers.GetCount(); ++i)
        m_Layers[i].Serialize(ar, version);
    ar << m_Name;
    ar << m_Tint[0] << m_Tint[1] << m_Tint[2] << m_Tint[3];
    WriteBOOL(ar, m_bOrderedPlacement);
    ar << m_nCountAlong;
    if (version >= kVersionShapeHeight)
        ar << m_nCountAcross;
    WriteBOOL(ar, m_bReverseDirection);
    WriteBOOL(ar, m_bBothDirections);
    ar << m_nShapeKind << m_nFlags;
    WriteParams(ar, version, {&m_OrbitScale, &m_AttractionScale, &m_MeshSpinScale});
    if (version >= kVersionSubEmitterSpawn)
        ar << m_nSubEmitterSpawn;
    if (version >= kVersionContainerRadius)
        ar << m_fContainerRadius;
}

} // namespace MoteParticles
