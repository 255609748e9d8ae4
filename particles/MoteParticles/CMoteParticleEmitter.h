/*
 * Declares the state of one running emitter and the interface through which its owner drives it.
 * The owner sets placement, colour and matrices, then calls Prepare, Move and Render; the const
 * getters expose the stored state, which layers can reach through the emitter pointer they are
 * built with. The emitter owns its layers alone: prototype, batch, parent and collision objects
 * are plain pointers whose lifetime is managed elsewhere.
 */
#pragma once

#include "particles/MoteParticles/CMoteEmissionShape.h"
#include "particles/MoteParticles/IMoteParticleEmitter.h"

#include <memory>
#include <vector>

namespace Engine
{
class CRandom;
}

namespace Engine
{
class CArchive;
}

namespace MoteParticles
{

class CMoteFile;
class CMoteParticleEmitterPrototype;
class CMoteParticleLayer;
class CMoteParticleLibrary;
class CMoteQuadBatch;

/// A live emitter made from one emitter prototype: one live layer per layer prototype, moved,
/// prepared and drawn by its owner once per frame.
class CMoteParticleEmitter : public IMoteParticleEmitter
{
public:
    static constexpr int kFramesPerSecond = 50; ///< The clock the effect parameters are keyed on.

    /// The values of the emitter parameters at the last Prepare.
    struct SValues
    {
        // The defaults are neutral: scales start at 1 and leave things unchanged, while angles,
        // ranges, tint strength and shape sizes start at 0. They hold until the first Prepare
        // overwrites them.
        float lifeScale = 1.0f;
        float numberScale = 1.0f;
        float visibilityScale = 1.0f;
        float spinScale = 1.0f;
        float meshSpinScale = 1.0f;
        float velocityScale = 1.0f;
        float sizeScale = 1.0f;
        float motionRandomnessScale = 1.0f;
        float emissionAngle = 0.0f;
        float emissionRange = 0.0f;
        float tintStrength = 0.0f;
        float reservedScale = 1.0f;
        float particleScale = 1.0f;
        float weightScale = 1.0f;
        float shapeAngle = 0.0f;
        float shapeWidth = 0.0f;
        float shapeHeight = 0.0f;
        float airInfluenceScale = 1.0f;
        float orbitScale = 1.0f;
        float attractionScale = 1.0f;
    };

    /// `batch` is where the layers draw; a sub-emitter draws where its parent does.
    explicit CMoteParticleEmitter(CMoteParticleEmitterPrototype* prototype, CMoteQuadBatch* batch = nullptr,
                                  CMoteParticleEmitter* parent = nullptr);
    // Defined in the source file because CMoteParticleLayer is only forward declared here, and
    // unique_ptr needs the complete type to delete a layer.
    ~CMoteParticleEmitter() override;
    // Layers are constructed with this emitter's address, so it must stay in one place. Deleting
    // the copy operations also keeps the compiler from generating moves.
    CMoteParticleEmitter(const CMoteParticleEmitter&) = delete;
    CMoteParticleEmitter& operator=(const CMoteParticleEmitter&) = delete;

    // IMoteParticleEmitter
    void Reset() override;
    int Render() override;
    // Sums what each layer reports as drawn; count and random are handed to every layer unchanged.
    int Render(int count, int random) override;
    void Prepare(float t, float dt) override;
    // An emit of 0 stops new emission for this call only; it does not change the stored emitting
    // flag or rate.
    void Prepare(float t, float dt, float x, float y, float z, int emit) override;
    void Move(float t, float dt) override;
    bool IsVolumeEmitter() override;
    const char* GetName() override;
    void SetCameraMatrix(float m[4][4]) override;
    void SetLocalMatrix(const float m[3][4]) override;
    void SetDirectionMatrix(const float m[3][3]) override;
    void SetAirVector(float x, float y, float z) override;
    void GetAirVector(float& x, float& y, float& z) override;
    void SetShapeAxisVector(float x, float y, float z) override;
    void GetShapeAxisVector(float& x, float& y, float& z) override;
    void SetTintColor(float r, float g, float b, float a) override;
    void GetTintColor(float& r, float& g, float& b, float& a) override;
    void SetColor(float r, float g, float b, float a) override;
    void GetColor(float& r, float& g, float& b, float& a) override;
    // Takes effect at the next Prepare, which hands the rate to the layers.
    void SetEmissionRate(float rate) override { m_fEmissionRate = rate; }
    float GetEmissionRate() override { return m_fEmissionRate; }
    bool HasParticles() override;
    int GetNumParticles() override;
    void AddCollisionObject(IMoteCollisionObject* object) override;
    void SetOffset(float x, float y, float z) override;
    void GetOffset(float& x, float& y, float& z) override;
    void SetScale(float scale) override { m_fScale = scale; }
    float GetScale() override { return m_fScale; }
    void SetParticleCreationCallback(MoteParticleCreationCallback callback, void* data) override;
    void SetUserData(void* data) override { m_pUserData = data; }
    void* GetUserData() override { return m_pUserData; }
    float GetContainerRadius() override;
    bool HasInfiniteLife() override;
    SVector GetOffset() override { return {m_Offset[0], m_Offset[1], m_Offset[2]}; }
    int GetFPS() override { return kFramesPerSecond; }

    // Only stored here; the lookat matrix is rebuilt from it at the next Prepare. The vector need
    // not be normalised.
    void SetLookatDirection(float x, float y, float z);
    /// Live state is never stored: files hold only prototypes.
    void Deserialize(Engine::CArchive&, int) {}

    /// Where particle `index` of an emission event is born on this emitter's shape.
    void CreateParticle(float& x, float& y, float& z, float& dx, float& dy, float& dz, float& angle,
                        int rotationMode, float rotationOffset, int index, float coneMinimum,
                        float coneMaximum);
    /// Particles one emission event of this emitter makes.
    int GetNumEmitParticles() const;

    // Climbs the parent links to the top; an emitter without a parent returns itself.
    CMoteParticleEmitter* GetRoot();
    CMoteParticleEmitter* GetParent() const { return m_pParent; }
    CMoteParticleEmitterPrototype* GetPrototype() const { return m_pPrototype; }
    CMoteQuadBatch* GetQuadBatch() const { return m_pBatch; }
    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
    // No bound check: the index must lie in 0 to GetLayerCount() - 1. The reference lasts as long
    // as the emitter.
    CMoteParticleLayer& GetLayer(int index) { return *m_Layers[static_cast<size_t>(index)]; }
    const SValues& GetValues() const { return m_Values; }
    const float* GetPosition() const { return m_Position; }
    const float* GetColorValues() const { return m_Color; }
    const float* GetTintValues() const { return m_Tint; }
    const float* GetAirValues() const { return m_Air; }
    // This and the matrix getters below return a pointer to the first row of the member itself, so
    // its contents change with later setter or Prepare calls and it dies with the emitter.
    const float (*GetCameraMatrix() const)[3] { return m_Camera; }
    const float (*GetLookatTransform() const)[3] { return m_Lookat; }
    const float (*GetDirectionMatrix() const)[3] { return m_Direction; }
    const float (*GetLocalMatrix() const)[4] { return m_Local; }
    bool IsLocalIdentity() const { return m_bLocalIdentity; }
    const std::vector<IMoteCollisionObject*>& GetCollisionObjects() const { return m_Collision; }
    MoteParticleCreationCallback GetCreationCallback() const { return m_pCreationCallback; }
    void* GetCreationCallbackData() const { return m_pCreationData; }
    /// The shape as the prototype gives it, with the volume flag of the root.
    CMoteEmissionShape::SShape GetEmissionShape();

    /// The generator every particle effect draws its random numbers from.
    static Engine::CRandom& GetRandom();

private:
    void BuildLookatTransform();
    void EvaluateValues(float frame);

    // Not owned, and read throughout the emitter's life for parameters, shape, name and flags, so
    // the prototype must outlive it.
    CMoteParticleEmitterPrototype* m_pPrototype;
    // Has no initialiser because the constructor copies it from the prototype.
    float m_Tint[4];
    // Opaque white by default. The fourth value is alpha, which Render() tests before drawing.
    float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fScale = 1.0f;
    float m_Offset[3] = {0.0f, 0.0f, 0.0f};
    SValues m_Values;
    float m_ShapeAxis[3] = {1.0f, 0.0f, 0.0f};
    float m_Lookat[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // All zeros means no direction was given, and Prepare then falls back to +X.
    float m_LookatDirection[3] = {0.0f, 0.0f, 0.0f};
    float m_Direction[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Written by the Prepare overload that takes a position; no setter touches it.
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    // The constructor takes x and y from the prototype and sets z to 0.
    float m_Air[3];
    float m_Camera[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float m_fEmissionRate = 1.0f;
    bool m_bEmitting = true;
    // Declared before m_pParent and therefore initialised before it; the constructor must not read
    // m_pParent to fill this one.
    CMoteQuadBatch* m_pBatch;
    std::vector<IMoteCollisionObject*> m_Collision;
    // Null for a root emitter. A sub-emitter follows this link whenever it needs the volume flag,
    // so the parent has to outlive it.
    CMoteParticleEmitter* m_pParent;
    MoteParticleCreationCallback m_pCreationCallback = nullptr;
    void* m_pCreationData = nullptr;
    void* m_pUserData = nullptr;
    float m_Local[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // Must always agree with m_Local: both start as identity, and SetLocalMatrix updates them
    // together. Writing the matrix anywhere else would leave this flag stale.
    bool m_bLocalIdentity = true;
    // One entry per layer prototype, in the same order, filled once by the constructor. Each layer
    // is a separate allocation, so its address stays fixed.
    std::vector<std::unique_ptr<CMoteParticleLayer>> m_Layers;
};

} // namespace MoteParticles
