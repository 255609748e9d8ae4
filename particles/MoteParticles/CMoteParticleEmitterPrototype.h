#pragma once
// An emitter as the effect file describes it: its shape, its scale parameters over the emitter's
// time and its layers. Live emitters are built from it.

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CStringBase.h"
#include "particles/MoteParticles/CMoteEmissionShape.h"
#include "particles/MoteParticles/CMoteObjectArray.h"
#include "particles/MoteParticles/CMoteParticleParam.h"
#include "particles/MoteParticles/IMoteParticleEmitterPrototype.h"

namespace MoteParticles
{

class CMoteFile;
class CMoteParticleEmitter;
class CMoteParticleLibrary;
class CMoteParticleLayerPrototype;

class CMoteParticleEmitterPrototype : public IMoteParticleEmitterPrototype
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
    ~CMoteParticleEmitterPrototype() override;
    CMoteParticleEmitterPrototype(const CMoteParticleEmitterPrototype&) = delete;
    CMoteParticleEmitterPrototype& operator=(const CMoteParticleEmitterPrototype&) = delete;

    /// Reads the record at nesting `depth` (0 for a file emitter); false when the data is bad.
    bool Deserialize(Engine::CArchive& ar, int version, int depth = 0);
    void Serialize(Engine::CArchive& ar, int version) const;

    const Engine::CString& GetNameText() const { return m_Name; }
    /// The file emitter this prototype hangs under (itself for a file emitter).
    const CMoteParticleEmitterPrototype& GetRootPrototype() const;
    /// The emission shape as this prototype holds it; whether it is a volume is the live emitter's
    /// question (it follows the root).
    CMoteEmissionShape::SShape GetEmissionShape() const;
    /// Particles one emission event makes on this prototype's shape.
    int GetNumEmitParticles() const { return CMoteEmissionShape::GetNumEmitParticles(GetEmissionShape()); }

    // A prototype standing where an emitter is expected: it answers what it is and what the
    // host set on it; everything about running does nothing and answers 0.
    IMoteParticleEmitter* CloneEmitter() override;
    void Reset() override {}
    int Render() override { return 0; }
    int Render(int, int) override { return 0; }
    void Prepare(float, float) override {}
    void Prepare(float, float, float, float, float, int) override {}
    void Move(float, float) override {}
    bool IsVolumeEmitter() override;
    const char* GetName() override { return m_Name.c_str(); }
    void SetCameraMatrix(float[4][4]) override {}
    void SetLocalMatrix(const float[3][4]) override {}
    void SetDirectionMatrix(const float[3][3]) override {}
    void SetAirVector(float x, float y, float z) override;
    void GetAirVector(float& x, float& y, float& z) override;
    void SetShapeAxisVector(float x, float y, float z) override;
    void GetShapeAxisVector(float& x, float& y, float& z) override;
    void SetTintColor(float r, float g, float b, float a) override;
    void GetTintColor(float& r, float& g, float& b, float& a) override;
    void SetColor(float, float, float, float) override {}
    void GetColor(float& r, float& g, float& b, float& a) override;
    void SetEmissionRate(float rate) override { m_fEmissionRate = rate; }
    float GetEmissionRate() override { return m_fEmissionRate; }
    bool HasParticles() override { return false; }
    int GetNumParticles() override { return 0; }
    void AddCollisionObject(IMoteCollisionObject*) override {}
    void SetOffset(float, float, float) override {}
    void GetOffset(float& x, float& y, float& z) override;
    void SetScale(float) override {}
    float GetScale() override { return 0.0f; }
    void SetParticleCreationCallback(MoteParticleCreationCallback, void*) override {}
    void SetUserData(void* data) override { m_pUserData = data; }
    void* GetUserData() override { return m_pUserData; }
    float GetContainerRadius() override { return m_fContainerRadius; }
    bool HasInfiniteLife() override;
    SVector GetOffset() override { return {0.0f, 0.0f, 0.0f}; }
    int GetFPS() override { return 0; }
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
    float m_ShapeAxis[3] = {1.0f, 1.0f, 1.0f};
    float m_fEmissionRate = 1.0f;
    void* m_pUserData = nullptr;
};

} // namespace MoteParticles
