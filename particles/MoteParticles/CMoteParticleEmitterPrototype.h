#pragma once
// An emitter as the effect file describes it: its shape, its scale parameters over the emitter's
// time and its layers. Live emitters are built from it.

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CStringBase.h"
#include "particles/MoteParticles/CMoteObjectArray.h"
#include "particles/MoteParticles/CMoteParticleParam.h"

namespace MoteParticles
{

class CMoteFile;
class CMoteParticleLibrary;
class CMoteParticleLayerPrototype;

class CMoteParticleEmitterPrototype
{
public:
    enum EShapeKind
    {
        SHAPE_POINT = 0,
        SHAPE_LINE = 1,
        SHAPE_ELLIPSE_OUTLINE = 2,
        SHAPE_FILLED_ELLIPSE = 3,
        SHAPE_RECTANGLE = 4,
    };
    enum EFlags : unsigned
    {
        FLAG_VOLUME = 1u << 0, ///< Emits in 3D.
        FLAG_UNUSED = 1u << 1,
    };
    enum ESubEmitterSpawn
    {
        SPAWN_WITH_PARENT = 0,
        SPAWN_AT_PARENT_DEATH = 1,
    };
    static constexpr float kDefaultContainerRadius = 100.0f;

    CMoteParticleEmitterPrototype(CMoteParticleLibrary* library, CMoteFile* file,
                                  CMoteParticleLayerPrototype* owner);
    ~CMoteParticleEmitterPrototype();
    CMoteParticleEmitterPrototype(const CMoteParticleEmitterPrototype&) = delete;
    CMoteParticleEmitterPrototype& operator=(const CMoteParticleEmitterPrototype&) = delete;

    /// Reads the record at nesting `depth` (0 for a file emitter); false when the data is bad.
    bool Deserialize(Engine::CArchive& ar, int version, int depth = 0);
    void Serialize(Engine::CArchive& ar, int version) const;

    const Engine::CString& GetName() const { return m_Name; }
    float GetContainerRadius() const { return m_fContainerRadius; }
    bool IsVolumeEmitter() const { return (m_nFlags & FLAG_VOLUME) != 0; }
    int GetLayerCount() const { return m_Layers.GetCount(); }
    CMoteParticleLayerPrototype& GetLayer(int index);
    const CMoteParticleLayerPrototype& GetLayer(int index) const;
    CMoteObjectArray<CMoteParticleLayerPrototype>& GetLayers() { return m_Layers; }
    CMoteParticleLayerPrototype* GetOwnerLayer() const { return m_pOwnerLayer; }
    CMoteParticleLibrary* GetLibrary() const { return m_pLibrary; }
    CMoteFile* GetFile() const { return m_pFile; }

    // Parameters over the emitter's time (frames of 1/50 s); see the catalogue in the layer.
    CMoteParticleParam m_LifeScale;
    CMoteParticleParam m_SizeScale;
    CMoteParticleParam m_NumberScale;
    CMoteParticleParam m_SpinScale;
    CMoteParticleParam m_VelocityScale;
    CMoteParticleParam m_VisibilityScale;
    CMoteParticleParam m_MotionRandomnessScale;
    CMoteParticleParam m_EmissionAngle; ///< Radians.
    CMoteParticleParam m_EmissionRange; ///< Radians; the angle spreads by half of it either way.
    CMoteParticleParam m_WeightScale;
    CMoteParticleParam m_ParticleScale; ///< Stored in each particle at birth.
    CMoteParticleParam m_ShapeAngle;    ///< Radians.
    CMoteParticleParam m_ShapeWidth;
    CMoteParticleParam m_ShapeHeight;
    CMoteParticleParam m_TintStrength; ///< Share of the tint in a particle's colour.
    CMoteParticleParam m_AirInfluenceScale;
    float m_fAirX = 0.0f; ///< The air vector; its z is 0.
    float m_fAirY = 0.0f;
    CMoteParticleParam m_ReservedScale; ///< Read, not used.
    Engine::CString m_Name;
    float m_Tint[4] = {0.5f, 0.5f, 0.5f, 1.0f}; ///< Red, green, blue, alpha.
    bool m_bOrderedPlacement = false;
    int m_nCountAlong = 1;
    int m_nCountAcross = 1;
    bool m_bReverseDirection = false;
    bool m_bBothDirections = true;
    int m_nShapeKind = SHAPE_POINT;
    unsigned m_nFlags = 0;
    CMoteParticleParam m_OrbitScale;
    CMoteParticleParam m_AttractionScale;
    CMoteParticleParam m_MeshSpinScale;
    int m_nSubEmitterSpawn = SPAWN_WITH_PARENT;
    float m_fContainerRadius = kDefaultContainerRadius;

private:
    bool ReadLayers(Engine::CArchive& ar, int version, int depth);

    CMoteParticleLibrary* m_pLibrary;
    CMoteFile* m_pFile;
    CMoteParticleLayerPrototype* m_pOwnerLayer; ///< Null for a file emitter.
    CMoteObjectArray<CMoteParticleLayerPrototype> m_Layers;
};

} // namespace MoteParticles
