#pragma once
// A layer as the effect file describes it: how its particles are born, how they change over their
// life, how they are drawn, and the sub-emitters its particles carry.

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CStringBase.h"
#include "particles/MoteParticles/CMoteObjectArray.h"
#include "particles/MoteParticles/CMoteParticleColorParam.h"
#include "particles/MoteParticles/CMoteParticleParam.h"

#include <vector>

namespace MoteParticles
{

class CMoteFile;
class CMoteParticleEmitterPrototype;
class CMoteParticleLibrary;
class CMoteParticleShape;

class CMoteParticleLayerPrototype
{
public:
    enum ERotationMode
    {
        ROTATION_EMISSION_ANGLE = 0, ///< The emission angle plus the offset.
        ROTATION_RANDOM = 1,
        ROTATION_FIXED = 2, ///< The offset alone.
    };
    enum EFlags : unsigned
    {
        FLAG_BURST = 1u << 0,
        FLAG_IMMORTAL = 1u << 1,
        FLAG_RANDOM_SPIN_DIRECTION = 1u << 2,
        FLAG_UNUSED = 1u << 3,
        FLAG_RANDOM_ORBIT_DIRECTION = 1u << 4,
        FLAG_SEPARATE_HEIGHT = 1u << 5,
    };
    enum EOrientation
    {
        ORIENTATION_FIXED = 0,
        ORIENTATION_FACING_CAMERA = 1,
        ORIENTATION_LOOK_AT = 2,
    };

    /// One weighted choice of the mesh set, as the file holds it; ids name the file's particle meshes.
    struct SMeshSetEntry
    {
        unsigned meshId = 0;
        int weight = 0;
        float scale = 1.0f;
        bool randomAxis = false;
    };

    CMoteParticleLayerPrototype(CMoteParticleLibrary* library, CMoteFile* file,
                                CMoteParticleEmitterPrototype* owner);
    ~CMoteParticleLayerPrototype();
    CMoteParticleLayerPrototype(const CMoteParticleLayerPrototype&) = delete;
    CMoteParticleLayerPrototype& operator=(const CMoteParticleLayerPrototype&) = delete;

    bool Deserialize(Engine::CArchive& ar, int version, int depth);
    void Serialize(Engine::CArchive& ar, int version) const;

    bool HasFlag(EFlags flag) const { return (m_nFlags & flag) != 0; }
    const Engine::CString& GetName() const { return m_Name; }
    int GetSubEmitterCount() const { return m_SubEmitters.GetCount(); }
    CMoteObjectArray<CMoteParticleEmitterPrototype>& GetSubEmitters() { return m_SubEmitters; }
    CMoteParticleEmitterPrototype& GetSubEmitter(int index);
    const CMoteParticleEmitterPrototype& GetSubEmitter(int index) const;
    CMoteParticleEmitterPrototype* GetOwnerEmitter() const { return m_pOwnerEmitter; }
    CMoteParticleLibrary* GetLibrary() const { return m_pLibrary; }
    CMoteFile* GetFile() const { return m_pFile; }
    /// The file's shape that the layer draws, filled from the shape id after loading; null draws
    /// untextured.
    CMoteParticleShape*& GetShapeSlot() { return m_pShape; }
    CMoteParticleShape* GetShape() const { return m_pShape; }
    int GetMeshTotalWeight() const;

    bool m_bHasShape = false;
    int m_nShapeId = -1;
    Engine::CString m_Name;
    bool m_bAdditive = true;
    int m_nRotationMode = ROTATION_EMISSION_ANGLE;
    int m_nRotationOffset = 0; ///< Degrees.
    bool m_bFlipHorizontally = false;
    bool m_bFlipVertically = false;
    unsigned m_nFlags = 0;
    CMoteParticleColorParam m_Color; ///< Over the particle's life.

    // Birth-time parameters over the emitter's time (frames of 1/50 s), with their variations.
    CMoteParticleParam m_Life; ///< Frames of 1/50 s.
    CMoteParticleParam m_Size;
    CMoteParticleParam m_Spin; ///< Radians per second.
    CMoteParticleParam m_Velocity;
    CMoteParticleParam m_Number; ///< Particles per second.
    CMoteParticleParam m_Visibility;
    CMoteParticleParam m_MotionRandomness;
    CMoteParticleParam m_LifeVariation;
    CMoteParticleParam m_SizeVariation;
    CMoteParticleParam m_NumberVariation;
    CMoteParticleParam m_MotionRandomnessVariation;
    CMoteParticleParam m_VelocityVariation;
    // Over-life parameters over the particle's relative age (0 at birth, 1 at death).
    CMoteParticleParam m_SizeOverLife;
    CMoteParticleParam m_MotionRandomnessOverLife;
    CMoteParticleParam m_VelocityOverLife;
    CMoteParticleParam m_SpinOverLife;
    CMoteParticleParam m_Height;
    CMoteParticleParam m_HeightVariation;
    CMoteParticleParam m_HeightOverLife;
    CMoteParticleParam m_Weight;
    CMoteParticleParam m_WeightOverLife;
    CMoteParticleParam m_WeightVariation;
    CMoteParticleParam m_AirInfluence;
    CMoteParticleParam m_AirInfluenceVariation;
    CMoteParticleParam m_AirInfluenceOverLife;
    CMoteParticleParam m_VisibilityOverLife;
    CMoteParticleParam m_VisibilityVariation;
    float m_fAttachToEmitter = 0.0f; ///< 0 to 1.
    bool m_bNewestFirst = false;
    CMoteParticleParam m_ReservedValue; ///< Read, not used.
    CMoteParticleParam m_ReservedVariation;
    CMoteParticleParam m_ReservedOverLife;
    int m_nOrientationMode = ORIENTATION_FACING_CAMERA;
    float m_fOrientation[3] = {0.0f, 0.0f, 0.0f}; ///< Radians about x, y, z.
    CMoteParticleParam m_ConeMin;                 ///< Radians.
    CMoteParticleParam m_ConeMax;                 ///< Radians.
    CMoteParticleParam m_Orbit;                   ///< Radians per second.
    CMoteParticleParam m_Attraction;              ///< Per second.
    CMoteParticleParam m_OrbitVariation;
    CMoteParticleParam m_AttractionVariation;
    CMoteParticleParam m_OrbitOverLife;
    CMoteParticleParam m_AttractionOverLife;
    CMoteParticleParam m_SpinVariation;
    std::vector<SMeshSetEntry> m_MeshSet;
    bool m_bSourceAlpha = true;
    int m_nBurstCount = 1;
    CMoteParticleParam m_MeshSpin; ///< Radians per second.
    CMoteParticleParam m_MeshSpinVariation;
    CMoteParticleParam m_MeshSpinOverLife;
    float m_fPivot[2] = {0.0f, 0.0f}; ///< In half extents of the quad.

private:
    bool ReadMeshSet(Engine::CArchive& ar);
    bool ReadSubEmitters(Engine::CArchive& ar, int version, int depth);

    CMoteParticleLibrary* m_pLibrary;
    CMoteFile* m_pFile;
    CMoteParticleEmitterPrototype* m_pOwnerEmitter;
    CMoteParticleShape* m_pShape = nullptr;
    CMoteObjectArray<CMoteParticleEmitterPrototype> m_SubEmitters;
};

} // namespace MoteParticles
