/*
 * Reads a layer description from an archive and writes it back. Both directions walk the same
 * fixed sequence of fields, with no tags between them, so a change to one needs the same change in
 * the other. Two groups of curves depend on the file version; on reading an older version they are
 * filled in from other curves or with a constant. Layers hold emitters, so reading and writing
 * recurse through the sub-emitters.
 */
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"

#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/MoteArchiveFields.h"
#include "particles/MoteParticles/MoteFileVersions.h"

#include <limits>

namespace MoteParticles
{

namespace
{
/// The fewest bytes an emitter record can take (every key list empty, every string empty).
constexpr long kLeastEmitterBytes = 200;
// Mesh id, weight, scale and the random-axis flag, at four bytes each.
constexpr long kMeshSetEntryBytes = 16;
} // namespace

CMoteParticleLayerPrototype::CMoteParticleLayerPrototype(CMoteParticleLibrary* library, CMoteFile* file,
                                                         CMoteParticleEmitterPrototype* owner)
    : m_pLibrary(library), m_pFile(file), m_pOwnerEmitter(owner)
{
}

// Defined here because the header only declares the sub-emitter type, and destroying the array
// needs the full one.
CMoteParticleLayerPrototype::~CMoteParticleLayerPrototype() = default;

CMoteParticleEmitterPrototype& CMoteParticleLayerPrototype::GetSubEmitter(int index)
{
    return m_SubEmitters[index];
}

const CMoteParticleEmitterPrototype& CMoteParticleLayerPrototype::GetSubEmitter(int index) const
{
    return m_SubEmitters[index];
}

// The int sum cannot overflow for a set that ReadMeshSet accepted, as it checks the running total
// in the same order.
int CMoteParticleLayerPrototype::GetMeshTotalWeight() const
{
    int total = 0;
    for (const SMeshSetEntry& entry : m_MeshSet)
        total += entry.weight;
    return total;
}

// Returns false on failure, with the layer left partly filled. Most reads are not checked one by
// one; a failure among them shows in the archive state returned at the end. The depth is handed to
// the sub-emitters raised by one.
bool CMoteParticleLayerPrototype::Deserialize(Engine::CArchive& ar, int version, int depth)
{
    m_bHasShape = ReadBOOL(ar);
    // The id is in the file only when the flag is set; otherwise the field keeps its value, -1 in
    // a new layer.
    if (m_bHasShape)
        ar >> m_nShapeId;
    ar >> m_Name;
    m_bAdditive = ReadBOOL(ar);
    ar >> m_nRotationMode >> m_nRotationOffset;
    m_bFlipHorizontally = ReadBOOL(ar);
    m_bFlipVertically = ReadBOOL(ar);
    ar >> m_nFlags;
    m_Color.Deserialize(ar, version);
    ReadParams(ar, version,
               {&m_Life, &m_Size, &m_Spin, &m_Velocity, &m_Number, &m_Visibility, &m_MotionRandomness,
                &m_LifeVariation, &m_SizeVariation, &m_NumberVariation, &m_MotionRandomnessVariation,
                &m_VelocityVariation, &m_SizeOverLife, &m_MotionRandomnessOverLife, &m_VelocityOverLife,
                &m_SpinOverLife});
    if (version >= kVersionSeparateHeight)
    {
        ReadParams(ar, version, {&m_Height, &m_HeightVariation, &m_HeightOverLife});
    }
    else
    {
        // Without height curves of its own, the quad takes its height from the size. The copies
        // must come after the size curves have been read above.
        m_Height.CopyKeysFrom(&m_Size);
        m_HeightVariation.CopyKeysFrom(&m_SizeVariation);
        m_HeightOverLife.CopyKeysFrom(&m_SizeOverLife);
    }
    ReadParams(ar, version,
               {&m_Weight, &m_WeightOverLife, &m_WeightVariation, &m_AirInfluence, &m_AirInfluenceVariation,
                &m_AirInfluenceOverLife, &m_VisibilityOverLife});
    if (version >= kVersionVisibilityVariation)
        m_VisibilityVariation.Deserialize(ar, version);
    else
        m_VisibilityVariation.CreateOneKey(0.0f);
    ar >> m_fAttachToEmitter;
    m_bNewestFirst = ReadBOOL(ar);
    // The reserved curves have to be read even so, or every later field would be taken from the
    // wrong place.
    ReadParams(ar, version, {&m_ReservedValue, &m_ReservedVariation, &m_ReservedOverLife});
    // Stops at once, since after a broken record the position of the next field is unknown.
    if (!ReadSubEmitters(ar, version, depth))
        return false;
    ar >> m_nOrientationMode >> m_fOrientation[0] >> m_fOrientation[1] >> m_fOrientation[2];
    ReadParams(ar, version,
               {&m_ConeMin, &m_ConeMax, &m_Orbit, &m_Attraction, &m_OrbitVariation, &m_AttractionVariation,
                &m_OrbitOverLife, &m_AttractionOverLife, &m_SpinVariation});
    if (!ReadMeshSet(ar))
        return false;
    m_bSourceAlpha = ReadBOOL(ar);
    ar >> m_nBurstCount;
    ReadParams(ar, version, {&m_MeshSpin, &m_MeshSpinVariation, &m_MeshSpinOverLife});
    ar >> m_fPivot[0] >> m_fPivot[1];
    return !ar.IsFailed();
}

bool CMoteParticleLayerPrototype::ReadSubEmitters(Engine::CArchive& ar, int version, int depth)
{
    int count = 0;
    ar >> count;
    if (!ar.CheckCount(count, kLeastEmitterBytes) || !m_SubEmitters.CreateNoConstruct(count))
    {
        // Running out of room is not a read error in itself, so the archive is marked failed for
        // callers that look only there.
        ar.SetFailed();
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        // The array is made without constructing its elements, because each needs the library, the
        // file and this layer as its owner; it is constructed just before it is read.
        CMoteParticleEmitterPrototype& sub = m_SubEmitters.ConstructAt(i, m_pLibrary, m_pFile, this);
        if (!sub.Deserialize(ar, version, depth + 1))
            return false;
    }
    return true;
}

bool CMoteParticleLayerPrototype::ReadMeshSet(Engine::CArchive& ar)
{
    m_MeshSet.clear();
    int count = 0;
    ar >> count;
    if (!ar.CheckCount(count, kMeshSetEntryBytes))
        return false;
    m_MeshSet.resize(static_cast<size_t>(count));
    // The weights add up to the set's total, an int: a file whose sum leaves that range is damaged.
    long long totalWeight = 0;
    // The total is checked after each entry, not only at the end. Weights of 2000000000, 500000000
    // and -1000000000 are refused at the second, although the full sum would fit, because an int
    // adding them in turn would overflow there.
    for (SMeshSetEntry& entry : m_MeshSet)
    {
        ar >> entry.meshId >> entry.weight >> entry.scale;
        entry.randomAxis = ReadBOOL(ar);
        totalWeight += entry.weight;
        if (totalWeight > std::numeric_limits<int>::max() || totalWeight < std::numeric_limits<int>::min())
        {
            ar.SetFailed();
            return false;
        }
    }
    return !ar.IsFailed();
}

void CMoteParticleLayerPrototype::Serialize(Engine::CArchive& ar, int version) const
{
    WriteBOOL(ar, m_bHasShape);
    if (m_bHasShape)
        ar << m_nShapeId;
    ar << m_Name;
    WriteBOOL(ar, m_bAdditive);
    ar << m_nRotationMode << m_nRotationOffset;
    WriteBOOL(ar, m_bFlipHorizontally);
    WriteBOOL(ar, m_bFlipVertically);
    ar << m_nFlags;
    m_Color.Serialize(ar, version);
    WriteParams(ar, version,
                {&m_Life, &m_Size, &m_Spin, &m_Velocity, &m_Number, &m_Visibility, &m_MotionRandomness,
                 &m_LifeVariation, &m_SizeVariation, &m_NumberVariation, &m_MotionRandomnessVariation,
                 &m_VelocityVariation, &m_SizeOverLife, &m_MotionRandomnessOverLife, &m_VelocityOverLife,
                 &m_SpinOverLife});
    // Writing an older version leaves the height curves out, so heights that differ from the sizes
    // are lost: reading it back copies the size curves.
    if (version >= kVersionSeparateHeight)
        WriteParams(ar, version, {&m_Height, &m_HeightVariation, &m_HeightOverLife});
    WriteParams(ar, version,
                {&m_Weight, &m_WeightOverLife, &m_WeightVariation, &m_AirInfluence, &m_AirInfluenceVariation,
                 &m_AirInfluenceOverLife, &m_VisibilityOverLife});
    // Left out for older versions too; reading back then gives a variation of zero.
    if (version >= kVersionVisibilityVariation)
        m_VisibilityVariation.Serialize(ar, version);
    ar << m_fAttachToEmitter;
    WriteBOOL(ar, m_bNewestFirst);
    WriteParams(ar, version, {&m_ReservedValue, &m_ReservedVariation, &m_ReservedOverLife});
    // The count goes before the records, as ReadSubEmitters needs it to make room.
    ar << m_SubEmitters.GetCount();
    for (int i = 0; i < m_SubEmitters.GetCount(); ++i)
        m_SubEmitters[i].Serialize(ar, version);
    ar << m_nOrientationMode << m_fOrientation[0] << m_fOrientation[1] << m_fOrientation[2];
    WriteParams(ar, version,
                {&m_ConeMin, &m_ConeMax, &m_Orbit, &m_Attraction, &m_OrbitVariation, &m_AttractionVariation,
                 &m_OrbitOverLife, &m_AttractionOverLife, &m_SpinVariation});
    // Cast to int because ReadMeshSet reads the count as one; a size_t could have another width.
    ar << static_cast<int>(m_MeshSet.size());
    for (const SMeshSetEntry& entry : m_MeshSet)
    {
        ar << entry.meshId << entry.weight << entry.scale;
        WriteBOOL(ar, entry.randomAxis);
    }
    WriteBOOL(ar, m_bSourceAlpha);
    ar << m_nBurstCount;
    WriteParams(ar, version, {&m_MeshSpin, &m_MeshSpinVariation, &m_MeshSpinOverLife});
    ar << m_fPivot[0] << m_fPivot[1];
}

} // namespace MoteParticles
