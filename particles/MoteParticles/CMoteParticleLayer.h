#pragma once

#include "particles/MoteParticles/CMoteParticleLayerMeshSet.h"

#include <vector>

namespace Engine
{
class CArchive;
}

namespace MoteParticles
{

class CMoteParticleEmitter;
class CMoteParticleEmitterPrototype;
class CMoteParticleLayerPrototype;
class CMoteParticleMesh;
class CMoteParticleShape;

/// The live particles of one layer of a live emitter: born in Prepare, moved in Move, drawn as
/// quads through the library's quad batch.
class CMoteParticleLayer
{
public:
    /// One sub-emitter a particle carries.
    struct SSubEmitter
    {
        float attachTime = 0.0f;
        CMoteParticleEmitter* emitter = nullptr; ///< Owned; null once removed.
    };

    struct CParticle
    {
        CMoteParticleLayer* layer;
        float position[3];
        float direction[3]; ///< Unit at birth; weight bends it.
        float angle;        ///< Quad rotation, radians.
        float velocity, spin, meshSpin;
        float meshAngle;
        float particleScale;
        float motionRandomness, airInfluence, orbit, attraction;
        float noisePhase;
        float halfWidth, halfHeight;
        float birthEmitterPosition[3];
        float baseVisibility, birthFrame, baseVelocity, baseSpin, baseMeshSpin, baseMotionRandomness;
        float baseHalfWidth, baseHalfHeight, baseWeight, baseAirInfluence, baseOrbit, baseAttraction;
        float life; ///< Frames.
        float relativePosition[3];
        float visibility;
        float color[4];
        float tint[4];
        float tintStrength;
        CMoteParticleMesh* mesh;
        float meshAxis[3];
        float meshScale;
        bool alive;
        bool colorChosen;
        int currentFrame;
        int startFrame;
        int subEmitterCount;
        SSubEmitter* subEmitters; ///< realloc-grown.
    };

    struct CParticleListItem
    {
        CParticle particle;
        CParticleListItem* prev; ///< Newer.
        CParticleListItem* next; ///< Older.
    };

    CMoteParticleLayer(CMoteParticleLayerPrototype* prototype, CMoteParticleEmitter* emitter);
    ~CMoteParticleLayer();
    CMoteParticleLayer(const CMoteParticleLayer&) = delete;
    CMoteParticleLayer& operator=(const CMoteParticleLayer&) = delete;

    void Prepare(float t, float dt, float rate);
    void Move(float t, float dt);
    void Reset();
    int Render();
    int Render(int count, int random);
    void RenderMesh(CMoteParticleMesh*) {}
    /// Live state is never stored: files hold only prototypes.
    void Deserialize(Engine::CArchive&, int) {}

    int GetNumParticles() const;
    int GetNumSubEmitterParticles() const;
    void SetCameraMatrix(float m[4][4]);
    void RemoveSubEmitter(CMoteParticleEmitterPrototype* prototype);
    void KillParticle(CParticleListItem* item);
    void UpdateParticleRenderingData(int frame);

    CMoteParticleLayerPrototype* GetPrototype() const { return m_pPrototype; }
    CMoteParticleEmitter* GetEmitter() const { return m_pEmitter; }
    int GetParticleCount() const { return m_nCount; }
    CParticleListItem* GetFirst() const { return m_pFirst; }
    CParticleListItem* GetLast() const { return m_pLast; }
    /// For drawing several emitters' layers as one list.
    void SetListLinks(CParticleListItem* first, CParticleListItem* last)
    {
        m_pFirst = first;
        m_pLast = last;
    }

    /// Frees every block of the particle records once no library is left.
    static void FreeParticleRecords();

private:
    struct SBirthValues;

    // Birth (CMoteParticleLayerBirth.cpp).
    SBirthValues EvaluateBirthValues(float frame) const;
    int CountEmissionEvents(const SBirthValues& values, float dt, float rate);
    void EmitParticle(const SBirthValues& values, float t, int index, float spinSign, float orbitSign);
    void AttachSubEmitters(CParticle& particle, int spawn, float t);
    // Ageing and motion (CMoteParticleLayerMotion.cpp).
    struct SAgeStep;
    struct SMoveStep;
    void PrepareParticles(float t, float dt);
    bool AgeParticle(CParticleListItem* item, const SAgeStep& step);
    void MoveParticle(CParticle& particle, const SMoveStep& step);
    void MoveWithCollisions(CParticle& particle, const float motion[3], float t, float dt);
    // Drawing (CMoteParticleLayerRender.cpp).
    void UpdateOrientation();
    template <bool WithW> int RenderInternal(int count, int random);
    template <bool WithW> void RenderParticle(const CParticle& particle, unsigned char* vertices) const;
    bool IsVolume() const;

    static CParticleListItem* AllocRecord();
    static void FreeRecord(CParticleListItem* item);

    CMoteParticleLayerPrototype* m_pPrototype;
    CMoteParticleEmitter* m_pEmitter;
    bool m_bBurstDone = false;
    bool m_bOwnOrientation = false;
    float m_fAccumulator = 0.0f; ///< The fraction of a particle carried to the next step.
    float m_Orientation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float m_Axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; ///< Side, up, normal.
    int m_nCount = 0;
    CParticleListItem* m_pFirst = nullptr;         ///< Newest.
    CParticleListItem* m_pLast = nullptr;          ///< Oldest.
    float m_TexRect[4] = {0.0f, 0.0f, 1.0f, 1.0f}; ///< Left u, top v, right u, bottom v.
    float m_fFrameWidth = 64.0f;
    float m_fFrameHeight = 64.0f;
    float m_Pivot[2] = {0.0f, 0.0f};
    CMoteParticleLayerMeshSet m_MeshSet;
    bool m_bVolume = false; ///< Of the root emitter, taken at the start of each Prepare and Move.
    // What every quad of a run shares, taken when the rendering data is refreshed.
    bool m_bRenderRgba = true;
    bool m_bRenderFlat = true;
    float m_RenderOffset[3] = {0.0f, 0.0f, 0.0f};
    float m_fRenderScale = 1.0f;
    CMoteParticleEmitter* m_pRenderRoot = nullptr;
};

} // namespace MoteParticles
